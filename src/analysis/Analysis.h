#pragma once
// The whole analysis of one angle, as the batch tool and the window show it.

#include "analysis/Derivative.h"
#include "analysis/Envelope.h"
#include "analysis/Fit.h"
#include "analysis/Oscillation.h"
#include "analysis/Period.h"
#include "analysis/Spectrum.h"
#include "analysis/Statistics.h"
#include "analysis/Turns.h"

#include <optional>

struct TAnalysisOptions {
  bool bDerivatives = true;
  bool bSpectrum = true;
  std::optional<TFitModel> Fit;
  TDerivativeOptions Derivative; // its default window uses the measured period
  // Set by a caller that no longer wants the result: the fit stops, and what is left undone
  // stays empty.
  const std::atomic<bool>* pCancel = nullptr;
};

struct TAngleAnalysis {
  // The turns put back before anything else was computed (its values are
  // not kept).
  TUnwrapped Turns;
  TStatistics Statistics;
  TOscillation Oscillation;
  TPeriodResult Period;
  TEnvelopeResult Envelope;
  TDerivativeResult Derivative; // empty unless asked for
  TSpectrumResult Spectrum;     // empty unless asked for
  std::optional<TFitResult> Fit;
};

bool Cancelled(const TAnalysisOptions& Options);

// Every result is computed on the angle with its turns restored (UnwrapTurns).
TAngleAnalysis AnalyseAngle(const TSeries& S, const TAnalysisOptions& Options = {});
