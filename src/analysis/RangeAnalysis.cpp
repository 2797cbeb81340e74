/*
 * Runs the same range selection, check and angle analysis for each of the two angles, copying each
 * result into its own part of the report. An angle whose selection or check fails keeps its reason
 * and is skipped, while the other is still analysed.
 */
#include "analysis/RangeAnalysis.h"

#include "analysis/Analysis.h"
#include "analysis/TimeRange.h"

#include <algorithm>

TAnalysisReport AnalyseRange(std::span<const double> aAngle1, std::span<const double> aAngle2,
                             double dTimeStep, double dStartTime, const TAnalysisRange& Range,
                             std::optional<TFitModel> Fit, int nFitAngles, bool bSpectrum,
                             const std::atomic<bool>* pCancel) {
  TAnalysisReport r;
  r.Range = Range;
  r.FitModel = Fit;
  r.nFitAngles = nFitAngles;
  r.bSpectrum = bSpectrum;
  const std::span<const double> angles[2] = {aAngle1, aAngle2};
  TAnalysisOptions options;
  // Only the recorded angles are analysed here, not their derivatives.
  options.bDerivatives = false;
  options.bSpectrum = bSpectrum;
  options.pCancel = pCancel;
  for (int k = 0; k < 2; ++k) {
    // Checked before each angle, so after a cancel angle 2 may stay untouched.
    if (Cancelled(options)) break;
    TSeries all;
    all.Values = angles[k];
    all.dTimeStep = dTimeStep;
    all.dStartTime = dStartTime;
    TSeries s = all;
    TAngleReport& a = r.Angle[k];
    if (!Range.bWhole)
      a.WhyNot = SelectTimeRange(all, std::min(Range.dFrom, Range.dTo),
                                 std::max(Range.dFrom, Range.dTo), s);
    // The count comes from angle 1 alone, and is 0 when its range selection fails.
    if (k == 0) r.nPoints = a.WhyNot.Empty() ? s.Size() : 0;
    if (a.WhyNot.Empty()) a.WhyNot = CheckSeries(s, 2, false);
    if (!a.WhyNot.Empty()) continue;
    // Bit k of nFitAngles selects angle k + 1: faAngle2 (2) fits only angle 2, faBoth (3) fits
    // both.
    options.Fit = (nFitAngles & (1 << k)) ? Fit : std::nullopt;
    TAngleAnalysis analysis = AnalyseAngle(s, options);
    a.Turns = std::move(analysis.Turns);
    a.Statistics = std::move(analysis.Statistics);
    a.Period = std::move(analysis.Period);
    a.Envelope = std::move(analysis.Envelope);
    a.Fit = std::move(analysis.Fit);
    if (bSpectrum) a.Spectrum = std::move(analysis.Spectrum);
  }
  return r;
}
