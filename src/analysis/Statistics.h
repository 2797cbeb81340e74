#pragma once
// Statistics of a range of samples.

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

// Weighted least-squares straight line y = a + b x (weights may be empty for
// equal weights). The uncertainties come from the covariance scaled by the
// residual variance; with two points they are unknown.
struct TLineFit {
  bool bOk = false;
  double a = NO_VALUE, b = NO_VALUE;
  double ua = NO_VALUE, ub = NO_VALUE;
  double dResidualRms = NO_VALUE; // unweighted rms of y - (a + b x)
  double dChi2 = NO_VALUE;        // weighted sum of squared residuals
  std::size_t nDof = 0;
};
TLineFit FitLine(std::span<const double> x, std::span<const double> y,
                 std::span<const double> w = {});
