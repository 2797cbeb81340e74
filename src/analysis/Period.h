#pragma once
// Period and frequency of an oscillation from its rising crossings of the rest
// level.

#include "analysis/Oscillation.h"

#include <vector>

struct TPeriodResult : TAnalysisResult {
  TQuantity Period;    // s
  TQuantity Frequency; // Hz
  double dRestLevel = NO_VALUE;
  int nFullPeriods = 0;
  std::vector<double> aRisingCrossings; // the times the line was fitted to, s
};

// A straight line fitted to the times of the rising crossings against their
// count gives T and u(T) (the larger of the scatter of the times and their
// own uncertainty). Fewer than two full periods give no result.
TPeriodResult MeasurePeriod(const TSeries& S);
TPeriodResult MeasurePeriod(const TSeries& S, const TOscillation& Oscillation);
