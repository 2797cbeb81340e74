/*
 * Analyses a calculated quantity's column over a time range. It selects the range, drops the ends
 * without a value, and refuses the range when any sample inside it lacks one. It sets the sample
 * uncertainty from the values' noise, then computes the statistics. Unless cancelled, it runs
 * oscillation, period, envelope and curve fit in turn, each fed by the ones before. The fit's
 * degree-based parameter units are then rewritten into the quantity's unit.
 */
#include "analysis/QuantityAnalysis.h"

#include "analysis/Envelope.h"
#include "analysis/Noise.h"
#include "analysis/Oscillation.h"
#include "analysis/Period.h"
#include "analysis/TimeRange.h"

#include <algorithm>
#include <cmath>

std::string QuantityParameterUnit(const std::string& szAngleUnit, const std::string& szUnit) {
  // A unit not starting with "deg" is kept. Otherwise "deg" is replaced: ("deg", "J") gives "J",
  // ("deg/s", "J") gives "J/s", ("deg/s", "") gives "1/s".
  if (szAngleUnit.rfind("deg", 0) != 0) return szAngleUnit;
  const std::string rest = szAngleUnit.substr(3); // "", "/s", "/s^2"
  if (rest.empty()) return szUnit;
  if (szUnit.empty()) return "1" + rest;
  return szUnit + rest;
}

TQuantityReport AnalyseQuantityRange(const std::string& szName, const std::string& szUnit,
                                     std::span<const double> aValues, double dTimeStep,
                                     const TAnalysisRange& Range, std::optional<TFitModel> Fit,
                                     const std::atomic<bool>* pCancel) {
  TQuantityReport r;
  r.szName = szName;
  r.szUnit = szUnit;
  TSeries all;
  all.Values = aValues;
  all.dTimeStep = dTimeStep;
  TSeries s = all;
  // The range's ends may come in either order, so they are sorted first.
  if (!Range.bWhole)
    r.WhyNot =
        SelectTimeRange(all, std::min(Range.dFrom, Range.dTo), std::max(Range.dFrom, Range.dTo), s);
  if (!r.WhyNot.Empty()) return r;
  // The ends without a value (the derivative's edges, a division by zero there) are left out.
  std::size_t first = 0, last = s.Size();
  // For example, NaN, NaN, 1, 2, NaN gives first 2 and last 4; any NaN left between them is a gap.
  while (first < last && !std::isfinite(s.Values[first]))
    ++first;
  while (last > first && !std::isfinite(s.Values[last - 1]))
    --last;
  const std::size_t nGaps = std::size_t(std::count_if(s.Values.begin() + std::ptrdiff_t(first),
                                                      s.Values.begin() + std::ptrdiff_t(last),
                                                      [](double v) { return !std::isfinite(v); }));
  if (first == last) {
    r.WhyNot = TMessage(QT_TRANSLATE_NOOP("Analysis", "The formula gives no value in the range"));
    return r;
  }
  if (nGaps > 0) {
    r.WhyNot = TMessage(QT_TRANSLATE_NOOP("Analysis", "The formula gives no value at %1 samples "
                                                      "inside the range (a division by zero?)"))
                   .Arg(nGaps);
    return r;
  }
  // The start moves to the first sample kept: start 0, step 0.01, first 2 gives 0.02.
  s.dStartTime += double(first) * s.dTimeStep;
  s.Values = s.Values.subspan(first, last - first);
  r.dFrom = s.dStartTime;
  r.dTo = s.EndTime();
  // The values' own noise stands for a sample's uncertainty, a tiny fraction of their size when
  // they have none (a formula of t alone), so that the fit's chi2 stays a number.
  const double noise = NoiseLevel(s);
  double scale = 0;
  for (double v : s.Values)
    scale = std::max(scale, std::abs(v));
  // A column without noise, such as a constant 5, gets 5e-12; values below 1 in size get 1e-12.
  s.dSampleUncertainty = noise > 0 ? noise : std::max(scale, 1.0) * 1e-12;
  r.WhyNot = CheckSeries(s, 2, false);
  if (!r.WhyNot.Empty()) return r;
  r.Statistics = ComputeStatistics(s);
  // Cancellation is checked before the costly fit chain; FitCurve receives pCancel as well.
  if (Fit && !(pCancel && pCancel->load())) {
    const TOscillation oscillation = FindOscillation(s);
    const TPeriodResult period = MeasurePeriod(s, oscillation);
    const TEnvelopeResult envelope = MeasureEnvelope(s, oscillation, period);
    TFitResult f = FitCurve(s, *Fit, oscillation, period, envelope, pCancel);
    for (TFitParameter& p : f.aParameters)
      p.szUnit = QuantityParameterUnit(p.szUnit, szUnit);
    r.Fit = std::move(f);
  }
  return r;
}
