#pragma once
// Statistics of a range of samples.

#include "analysis/LineFit.h"
#include "analysis/Result.h"
#include "analysis/Series.h"

#include <cstddef>

struct TStatistics : TAnalysisResult {
  std::size_t N = 0;
  TQuantity Mean;            // with the standard uncertainty of the mean, s/sqrt(N)
  double dStdDev = NO_VALUE; // sample standard deviation (N - 1)
  double dMinimum = NO_VALUE;
  double dMaximum = NO_VALUE;
  double dIntegral = NO_VALUE; // trapezoid rule, unit of the values times seconds
  TQuantity Slope;             // least-squares straight line, unit per second
  TQuantity Intercept;         // that line's value at the start of the range
};

TStatistics ComputeStatistics(const TSeries& S);
