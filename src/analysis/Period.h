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

struct TPeriodResult : TAnalysisResult {
  TQuantity Period;    // s, the mean over the range
  TQuantity Frequency; // Hz
  double dRestLevel = NO_VALUE;
  int nFullPeriods = 0;               // whole periods between the first and last crossings
  std::vector<double> aCrossingTimes; // the times the line was fitted to, s
  std::vector<int> aHalfPeriods;      // the number of each, in half periods from the first
  // Each half period whose two crossings were both found, with the amplitude of its swing.
  std::vector<THalfPeriod> aSwings;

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
