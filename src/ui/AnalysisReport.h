#pragma once
// What the analysis panel says about a range of the two angles: period and frequency with
// their uncertainties, amplitude, tau and Q, the damping law and the statistics of the range.
// Computed by the analysis library; this unit only picks the range and words the results.

#include "analysis/Analysis.h"

#include <optional>
#include <span>
#include <string>

struct TAnalysisRange {
  bool bWhole = true; // the whole run (the vertical markers are off)
  double dFrom = 0;   // s, when not the whole run
  double dTo = 0;
};

struct TAngleReport {
  TMessage WhyNot; // why nothing could be measured on the range, else empty
  TUnwrapped Turns; // the turns put back before the analysis
  TStatistics Statistics;
  TPeriodResult Period;
  TEnvelopeResult Envelope;
  std::optional<TFitResult> Fit; // when a fit was asked for and the range could be analysed
};

struct TAnalysisReport {
  TAnalysisRange Range;
  std::size_t nPoints = 0; // samples in the range
  TAngleReport Angle[2];
  std::optional<TFitModel> FitModel; // the fit asked for
  std::string szText;                // the panel's text, as "Copy results" puts it on the clipboard
};

// aAngle1, aAngle2: one value per sample, sample k at dStartTime + k * dTimeStep.
// szDecimal: the decimal separator of the numbers in the text. Fit: a curve fitted to each
// angle over the range as well (its words are the caller's).
TAnalysisReport AnalyseRange(std::span<const double> aAngle1, std::span<const double> aAngle2,
                             double dTimeStep, double dStartTime, const TAnalysisRange& Range,
                             const std::string& szDecimal = ".",
                             std::optional<TFitModel> Fit = std::nullopt);

// "1.5012 ± 0.0004": the uncertainty to two significant digits, the value to the same place.
std::string ValueWithUncertainty(const TQuantity& q, const std::string& szDecimal = ".");
