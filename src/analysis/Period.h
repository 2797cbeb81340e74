#pragma once
// Period and frequency of an oscillation from its crossings of the rest level,
// rising and falling.

#include "analysis/Oscillation.h"

#include <vector>

// One half period, between two successive crossings of the rest level: the period it stands
// for (twice its duration), that period's uncertainty, and the amplitude of its swing, the
// one the period at zero amplitude is extrapolated from.
struct THalfPeriod {
  double dTime = NO_VALUE;        // its middle, s
  double dPeriod = NO_VALUE;      // s
  double dUncertainty = NO_VALUE; // of dPeriod, s
  double dAmplitude = NO_VALUE;   // rad
};

// The period against the square of the swing's amplitude A (in rad): T = T0 +
// s L(A), L the pendulum's lengthening below, A^2 to first order, so that s is
// the slope of T against A^2 at zero amplitude and a pendulum's large swings
// follow the curve exactly. Fitted to the crossing times themselves, each the
// sum of the half periods before it, with the errors of the crossings and of
// the amplitudes: the durations of successive half periods share a crossing,
// so they are not independent.
struct TAmplitudeLine : TAnalysisResult {
  TQuantity Intercept;           // T0, s
  TQuantity Slope;               // s, s/rad^2
  double dCovariance = NO_VALUE; // of Intercept and Slope, s^2/rad^2
  double dChi2 = NO_VALUE;       // of the crossing times about the fit
  int nDof = 0;
  int nCrossings = 0; // fitted
};

// 16 (2 K(sin(A/2))/pi - 1) = A^2 + 11 A^4/192 + ...: the lengthening of a
// pendulum's period at the amplitude A (rad, below pi), K the complete
// elliptic integral of the first kind, in units of its first term.
double PendulumLengthening(double dAmplitude);

struct TPeriodResult : TAnalysisResult {
  TQuantity Period;    // s, the mean over the range
  TQuantity Frequency; // Hz
  double dRestLevel = NO_VALUE;
  int nFullPeriods = 0;               // whole periods between the first and last crossings
  std::vector<double> aCrossingTimes; // the times the line was fitted to, s
  std::vector<int> aHalfPeriods;      // the number of each, in half periods from the first
  // Each half period whose two crossings were both found, with the amplitude of its swing.
  std::vector<THalfPeriod> aSwings;
  // The swings' periods against their amplitudes squared; no result with
  // fewer than eight crossings or without the swings' amplitudes.
  TAmplitudeLine AmplitudeLine;

  // A period that changes over the range beyond the scatter of the crossing
  // times (a large swing slowing less as it decays, a slip, a drifting rest
  // level): Trend says so, and Start and End are the periods over the first
  // and the last crossings. Without a trend they are unknown and Trend empty.
  TMessage Trend;
  TQuantity StartPeriod, EndPeriod;
  // The period that the crossing times extrapolate to at zero amplitude, when
  // the period measurably depends on the amplitude of the half periods (a
  // pendulum's large swings); otherwise unknown, with the reason.
  TQuantity ZeroAmplitudePeriod;

  bool Changes() const { return !Trend.Empty(); }
};

// Each crossing is numbered in half periods from the first by rounding its
// distance to the one before in the local period (so that crossings lost in
// the noise near the rest level do not shift the count); a straight line
// through the times against their number, each weighted by its own
// uncertainty, gives T and u(T). A term alternating with the direction of
// the crossing absorbs an error of the rest level. The line's residuals are
// tested for a trend, and the half periods' durations against their
// amplitudes. Fewer than two full periods give no result.
TPeriodResult MeasurePeriod(const TSeries& S);
TPeriodResult MeasurePeriod(const TSeries& S, const TOscillation& Oscillation);
