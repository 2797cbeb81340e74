#pragma once
// The whole analysis of one angle, as the batch tool and the window show it.

#include "analysis/Derivative.h"
#include "analysis/Envelope.h"
#include "analysis/Fit.h"
#include "analysis/Oscillation.h"
#include "analysis/Period.h"
#include "analysis/Spectrum.h"
#include "analysis/Statistics.h"

#include <optional>

struct TAnalysisOptions {
  bool bDerivatives = true;
  bool bSpectrum = true;
  std::optional<TFitModel> Fit;
  TDerivativeOptions Derivative; // its default window uses the measured period
};

struct TAngleAnalysis {
  TStatistics Statistics;
  TOscillation Oscillation;
  TPeriodResult Period;
  TEnvelopeResult Envelope;
  TDerivativeResult Derivative; // empty unless asked for
  TSpectrumResult Spectrum;     // empty unless asked for
  std::optional<TFitResult> Fit;
};

TAngleAnalysis AnalyseAngle(const TSeries& S, const TAnalysisOptions& Options = {});
