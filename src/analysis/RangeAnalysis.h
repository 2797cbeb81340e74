#pragma once
// The analysis of the range between the vertical markers (or the whole run) for both angles:
// period and frequency with their uncertainties, the envelope (amplitude, tau, Q, damping law),
// the statistics of the range, and a fitted curve when one is asked for.

#include "analysis/Envelope.h"
#include "analysis/Fit.h"
#include "analysis/Period.h"
#include "analysis/Spectrum.h"
#include "analysis/Statistics.h"
#include "analysis/Turns.h"

#include <optional>
#include <span>

struct TAnalysisRange {
  bool bWhole = true; // the whole run (the vertical markers are off)
  double dFrom = 0;   // s, when not the whole run; either order
  double dTo = 0;
};

struct TAngleReport {
  TMessage WhyNot; // why nothing could be measured on the range, else empty
  TUnwrapped Turns; // the turns put back before the analysis
  TStatistics Statistics;
  TPeriodResult Period;
  TEnvelopeResult Envelope;
  std::optional<TFitResult> Fit; // when a fit was asked for and the range could be analysed
  std::optional<TSpectrumResult> Spectrum; // likewise, when the spectrum was asked for
};

// Which angles a fit applies to.
enum TFitAngles { faAngle1 = 1, faAngle2 = 2, faBoth = 3 };

struct TAnalysisReport {
  TAnalysisRange Range;
  std::size_t nPoints = 0; // samples in the range (of angle 1; 0 when it holds none)
  TAngleReport Angle[2];
  std::optional<TFitModel> FitModel; // the fit asked for
  int nFitAngles = faBoth;           // and the angles it applies to
  bool bSpectrum = false;            // whether the spectrum was asked for
};

// aAngle1, aAngle2: one value per sample, sample k at dStartTime + k * dTimeStep. A range
// needs at least two samples of an angle for that angle to be analysed. Once *pCancel is
// set the analysis ends early with a report of no use (the caller no longer wants it).
TAnalysisReport AnalyseRange(std::span<const double> aAngle1, std::span<const double> aAngle2,
                             double dTimeStep, double dStartTime, const TAnalysisRange& Range,
                             std::optional<TFitModel> Fit = std::nullopt, int nFitAngles = faBoth,
                             bool bSpectrum = false, const std::atomic<bool>* pCancel = nullptr);
