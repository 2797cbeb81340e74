#include "analysis/Oscillation.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

double Quantile(std::vector<double> v, double p) {
  if (v.empty()) return NO_VALUE;
  const auto k = std::size_t(std::clamp(p, 0.0, 1.0) * double(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
  return v[k];
}

double Median(std::vector<double> v) {
  if (v.empty()) return NO_VALUE;
  const std::size_t h = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(h), v.end());
  if (v.size() % 2) return v[h];
  const double upper = v[h];
  return 0.5 * (upper + *std::max_element(v.begin(), v.begin() + std::ptrdiff_t(h)));
}

// The scatter of the samples about a smooth curve, from their second
// differences (which a slow motion leaves near zero): median absolute value
// scaled to a standard deviation of one sample.
double NoiseLevel(const TSeries& S) {
  const std::size_t n = S.Size();
  if (n < 3) return 0;
  std::vector<double> d2(n - 2);
  for (std::size_t i = 1; i + 1 < n; ++i)
    d2[i - 1] = std::abs(S.Values[i + 1] - 2 * S.Values[i] + S.Values[i - 1]);
  return 1.4826 * Median(std::move(d2)) / std::sqrt(6.0);
}

struct TPass {
  std::vector<TCrossing> aCrossings;
  std::vector<std::size_t> aBrackets; // sample index just before each crossing
  std::vector<TExtreme> aExtremes;
};

class TFinder {
public:
  TFinder(const TSeries& S, double dHysteresis, double dNoise)
      : S(S), h(dHysteresis), sigma(dNoise) {}

  TPass Run(double c, int nLineHalf, int nParabolaHalf) const {
    TPass p;
    const std::size_t n = S.Size();
    int state = 0;
    std::size_t lastAtOrAbove = 0, lastAtOrBelow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double y = S.Values[i];
      if (y >= c) lastAtOrAbove = i;
      if (y <= c) lastAtOrBelow = i;
      if (y > c + h) {
        if (state == -1) AddCrossing(p, c, lastAtOrBelow, true, nLineHalf);
        state = 1;
      } else if (y < c - h) {
        if (state == 1) AddCrossing(p, c, lastAtOrAbove, false, nLineHalf);
        state = -1;
      }
    }
    // The extreme of each half period; before the first and after the last
    // crossing only when the motion turned there, not at the range's end.
    const std::size_t nc = p.aBrackets.size();
    for (std::size_t k = 0; k <= nc; ++k) {
      const std::size_t lo = k == 0 ? 0 : p.aBrackets[k - 1] + 1;
      const std::size_t hi = k == nc ? n - 1 : p.aBrackets[k];
      if (nc == 0 || lo > hi) continue;
      const bool bMax = k < nc ? !p.aCrossings[k].bRising : p.aCrossings[nc - 1].bRising;
      std::size_t best = lo;
      for (std::size_t i = lo; i <= hi; ++i)
        if (bMax ? S.Values[i] > S.Values[best] : S.Values[i] < S.Values[best]) best = i;
      if (k == 0 || k == nc) {
        const double peak = S.Values[best];
        const std::size_t end = k == 0 ? 0 : n - 1;
        const double depth = bMax ? peak - S.Values[end] : S.Values[end] - peak;
        if (best == end || depth <= h || (bMax ? peak - c : c - peak) <= h) continue;
      }
      p.aExtremes.push_back(RefineExtreme(best, bMax, nParabolaHalf));
    }
    return p;
  }

private:
  void AddCrossing(TPass& p, double c, std::size_t k, bool bRising, int nHalf) const {
    const std::size_t n = S.Size();
    // A least-squares line through the samples around the crossing, which
    // averages the rounding of the counts better than the two that bracket it.
    const std::size_t first = k + 1 >= std::size_t(nHalf) ? k + 1 - std::size_t(nHalf) : 0;
    const std::size_t last = std::min(n - 1, k + std::size_t(nHalf));
    double sx = 0, sy = 0, m = double(last - first + 1);
    for (std::size_t i = first; i <= last; ++i) {
      sx += double(i);
      sy += S.Values[i];
    }
    const double mx = sx / m, my = sy / m;
    double sxx = 0, sxy = 0;
    for (std::size_t i = first; i <= last; ++i) {
      sxx += (double(i) - mx) * (double(i) - mx);
      sxy += (double(i) - mx) * (S.Values[i] - my);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    double x;
    if (slope != 0 && (slope > 0) == bRising &&
        std::abs((c - my) / slope + mx - double(k)) <= 1.5) {
      x = mx + (c - my) / slope;
    } else {
      // The line disagrees with the bracket (a turn close by): interpolate.
      const double y0 = S.Values[k], y1 = S.Values[std::min(n - 1, k + 1)];
      x = double(k) + (y1 != y0 ? std::clamp((c - y0) / (y1 - y0), 0.0, 1.0) : 0.5);
    }
    TCrossing cr;
    cr.dTime = S.dStartTime + x * S.dTimeStep;
    cr.bRising = bRising;
    const double slopePerSecond = std::abs(slope) / S.dTimeStep;
    cr.dUncertainty = slopePerSecond > 0 ? sigma / (slopePerSecond * std::sqrt(m)) : S.dTimeStep;
    p.aCrossings.push_back(cr);
    p.aBrackets.push_back(k);
  }

  TExtreme RefineExtreme(std::size_t k, bool bMax, int nHalf) const {
    const std::size_t n = S.Size();
    TExtreme e;
    e.bMaximum = bMax;
    e.dTime = S.Time(k);
    e.dValue = S.Values[k];
    e.dUncertainty = sigma;
    const std::size_t first = k >= std::size_t(nHalf) ? k - std::size_t(nHalf) : 0;
    const std::size_t last = std::min(n - 1, k + std::size_t(nHalf));
    const Eigen::Index m = Eigen::Index(last - first + 1);
    if (m < 5) return e;
    // y = a0 + a1 x + a2 x^2 with x in samples from k.
    Eigen::MatrixXd X(m, 3);
    Eigen::VectorXd y(m);
    for (Eigen::Index r = 0; r < m; ++r) {
      const double x = double(first) + double(r) - double(k);
      X(r, 0) = 1;
      X(r, 1) = x;
      X(r, 2) = x * x;
      y(r) = S.Values[first + std::size_t(r)];
    }
    const Eigen::Matrix3d XtX = X.transpose() * X;
    const Eigen::Vector3d a = XtX.ldlt().solve(X.transpose() * y);
    if (!(bMax ? a(2) < 0 : a(2) > 0)) return e;
    const double xv = -a(1) / (2 * a(2));
    if (std::abs(xv) > double(nHalf) * 0.5 + 1) return e;
    e.dTime = S.dStartTime + (double(k) + xv) * S.dTimeStep;
    e.dValue = a(0) + a(1) * xv + a(2) * xv * xv;
    const Eigen::Vector3d g(1, xv, xv * xv);
    e.dUncertainty = sigma * std::sqrt(g.dot(XtX.inverse() * g));
    return e;
  }

  const TSeries& S;
  double h;
  double sigma;
};

double RoughPeriod(const std::vector<TCrossing>& c) {
  std::vector<double> rising;
  for (const TCrossing& x : c)
    if (x.bRising) rising.push_back(x.dTime);
  if (rising.size() >= 2) return (rising.back() - rising.front()) / double(rising.size() - 1);
  if (c.size() >= 2) return 2 * (c.back().dTime - c.front().dTime) / double(c.size() - 1);
  return NO_VALUE;
}

} // namespace

TOscillation FindOscillation(const TSeries& S) {
  TOscillation osc;
  if (std::string why = CheckSeries(S, 5, true); !why.empty()) {
    osc.Fail(why);
    return osc;
  }
  const std::vector<double> values(S.Values.begin(), S.Values.end());
  // Over whole periods a damped oscillation spends half its time on either
  // side of its rest level, so the median is close to it; the mean is not.
  const double c0 = Median(values);
  const double swing = 0.5 * (Quantile(values, 0.98) - Quantile(values, 0.02));
  const double sigma = std::max(S.dSampleUncertainty, NoiseLevel(S));
  const double h = std::max({4 * sigma, 1.5 * ANGLE_QUANTUM_DEG, 0.02 * swing});
  const TFinder finder(S, h, std::max(sigma, 1e-12));

  TPass pass = finder.Run(c0, 2, 2);
  double c = c0;
  for (int refine = 0; refine < 2; ++refine) {
    const double T = RoughPeriod(pass.aCrossings);
    const double samplesPerPeriod = std::isfinite(T) ? T / S.dTimeStep : 0;
    const int nLine = std::clamp(int(std::lround(samplesPerPeriod / 30)), 2, 25);
    const int nParabola = std::clamp(int(std::lround(samplesPerPeriod / 16)), 2, 200);
    // The midpoint of three successive extremes weighted 1, 2, 1 cancels a
    // decay of the amplitude to first order.
    if (pass.aExtremes.size() >= 3) {
      std::vector<double> mids;
      for (std::size_t k = 0; k + 2 < pass.aExtremes.size(); ++k)
        mids.push_back(0.25 * (pass.aExtremes[k].dValue + 2 * pass.aExtremes[k + 1].dValue +
                               pass.aExtremes[k + 2].dValue));
      c = Median(std::move(mids));
    }
    pass = finder.Run(c, nLine, nParabola);
  }
  osc.dRestLevel = c;
  osc.dRoughPeriod = RoughPeriod(pass.aCrossings);
  osc.aCrossings = std::move(pass.aCrossings);
  osc.aExtremes = std::move(pass.aExtremes);
  if (osc.aCrossings.empty()) {
    osc.Fail("the angle never crosses its rest level (" + FormatNumber(c) +
             ") by more than the noise: no oscillation in the range");
    return osc;
  }
  osc.bOk = true;
  osc.szMethod = "rest level " + FormatNumber(c, 5) +
                 " from the midpoints of successive extremes; crossings with a hysteresis of " +
                 FormatNumber(h, 3) +
                 ", timed by a line through the samples around each; "
                 "extremes refined by a parabola";
  return osc;
}
