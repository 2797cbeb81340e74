#pragma once
// The one weighted least-squares straight line y = a + b x, which the
// statistics of a range, the crossing times of an oscillation, the damping
// laws and the fits through a series' points all use.

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <cmath>
#include <cstddef>
#include <span>

struct TLineFit {
  bool bOk = false; // two points at distinct x at the least
  double a = NO_VALUE, b = NO_VALUE;
  // From the covariance scaled by the residual variance chi2/(n - 2); with
  // two points they are unknown.
  double ua = NO_VALUE, ub = NO_VALUE;
  double dResidualRms = NO_VALUE; // unweighted rms of y - (a + b x)
  double dChi2 = NO_VALUE;        // weighted sum of squared residuals
  std::size_t nDof = 0;
  // The weights' own part: their sum, the weighted means of x and y and the
  // weighted sum of the squares of x about its mean. The uncertainties for
  // any variance s2 of a point of unit weight follow from them (s2 = 1 when
  // the weights are 1/u^2 of each point's own u). The means are known as soon
  // as the weights' sum is positive, even when all x are equal.
  double dSumW = 0, dMeanX = NO_VALUE, dMeanY = NO_VALUE, dSxx = NO_VALUE;

  double UaFor(double s2) const { return std::sqrt(s2 * (1 / dSumW + dMeanX * dMeanX / dSxx)); }
  double UbFor(double s2) const { return std::sqrt(s2 / dSxx); }
  double CovarianceFor(double s2) const { return -s2 * dMeanX / dSxx; }
};

// The line through the n points (x(i), y(i)) weighted by w(i), with x, y and
// w anything callable on an index: arrays, evenly spaced times or a window's
// weights are read where they are, without copies.
template <class X, class Y, class W>
TLineFit FitLineOf(std::size_t n, const X& x, const Y& y, const W& w) {
  TLineFit fit;
  if (n < 2) return fit;
  // Centred sums, so that large x (a range late in a run) lose no digits.
  double sw = 0, sx = 0, sy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sw += w(i);
    sx += w(i) * x(i);
    sy += w(i) * y(i);
  }
  if (!(sw > 0)) return fit;
  const double mx = sx / sw, my = sy / sw;
  fit.dSumW = sw;
  fit.dMeanX = mx;
  fit.dMeanY = my;
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = x(i) - mx;
    sxx += w(i) * dx * dx;
    sxy += w(i) * dx * (y(i) - my);
  }
  fit.dSxx = sxx;
  if (!(sxx > 0)) return fit;
  fit.b = sxy / sxx;
  fit.a = my - fit.b * mx;
  double chi2 = 0, ss = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = y(i) - fit.a - fit.b * x(i);
    chi2 += w(i) * r * r;
    ss += r * r;
  }
  fit.dChi2 = chi2;
  fit.dResidualRms = std::sqrt(ss / double(n));
  fit.nDof = n - 2;
  fit.bOk = true;
  if (fit.nDof > 0) {
    const double s2 = chi2 / double(fit.nDof);
    fit.ub = fit.UbFor(s2);
    fit.ua = fit.UaFor(s2);
  }
  return fit;
}

// The same on arrays; weights may be empty for equal weights.
TLineFit FitLine(std::span<const double> x, std::span<const double> y,
                 std::span<const double> w = {});
