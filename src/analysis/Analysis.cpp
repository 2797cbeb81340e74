#include "analysis/Analysis.h"

bool Cancelled(const TAnalysisOptions& Options) {
  return Options.pCancel && Options.pCancel->load(std::memory_order_relaxed);
}

TAngleAnalysis AnalyseAngle(const TSeries& Recorded, const TAnalysisOptions& Options) {
  TAngleAnalysis a;
  a.Turns = UnwrapTurns(Recorded.Values, ANGLE_QUANTUM_DEG);
  const std::vector<double> unwrapped = std::move(a.Turns.aValues);
  a.Turns.aValues.clear();
  TSeries S = Recorded;
  if (a.Turns.Changed()) S.Values = unwrapped;
  a.Statistics = ComputeStatistics(S);
  // A caller that no longer wants the result waits only for the step in progress.
  if (Cancelled(Options)) return a;
  a.Oscillation = FindOscillation(S);
  if (Cancelled(Options)) return a;
  a.Period = MeasurePeriod(S, a.Oscillation);
  a.Envelope = MeasureEnvelope(S, a.Oscillation, a.Period);
  if (Cancelled(Options)) return a;
  if (Options.bDerivatives) {
    TDerivativeOptions d = Options.Derivative;
    // The period Differentiate would measure itself, so the window is the
    // same as in an export of the derived columns.
    if (std::isnan(d.dPeriod)) d.dPeriod = a.Oscillation.dRoughPeriod;
    a.Derivative = Differentiate(S, d);
  }
  if (Options.bSpectrum) a.Spectrum = ComputeSpectrum(S);
  if (Options.Fit && !Cancelled(Options))
    a.Fit = FitCurve(S, *Options.Fit, a.Oscillation, a.Period, a.Envelope, Options.pCancel);
  return a;
}
