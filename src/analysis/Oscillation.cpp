#include "analysis/Oscillation.h"

#include "analysis/Turns.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

struct TLevels {
  double dMedian, dLow, dHigh; // the median, the 2 % and the 98 % quantile
};

TLevels Levels(const TSeries& S) {
  const std::size_t n = S.Size();
  auto rank = [&](double p) { return std::size_t(p * double(n - 1)); };
  const std::size_t ks[4] = {n / 2, n % 2 ? n / 2 : n / 2 - 1, rank(0.02), rank(0.98)};
  double v[4];
  OrderStatistics(S.Values, ks, v);
  return {0.5 * (v[0] + v[1]), v[2], v[3]};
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
    const double* values = S.Values.data();
    const double above = c + h, below = c - h;
    for (std::size_t i = 0; i < n; ++i) {
      const double y = values[i];
      if (y >= c) lastAtOrAbove = i;
      if (y <= c) lastAtOrBelow = i;
      if (y > above) {
        if (state == -1) AddCrossing(p, c, lastAtOrBelow, true, nLineHalf);
        state = 1;
      } else if (y < below) {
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
      // The first sample of the largest (smallest) value.
      const auto from = S.Values.begin() + std::ptrdiff_t(lo),
                 to = S.Values.begin() + std::ptrdiff_t(hi + 1);
      const std::size_t best = std::size_t(
          (bMax ? std::max_element(from, to) : std::min_element(from, to)) - S.Values.begin());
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
    if (last - first + 1 < 5) return e;
    // y = a0 + a1 x + a2 x^2 with x in samples from k, by its normal
    // equations: the sums of x^0..x^4 and of y, x y, x^2 y.
    double sx[5] = {}, sy[3] = {};
    for (std::size_t i = first; i <= last; ++i) {
      const double x = double(i) - double(k), y = S.Values[i];
      const double x2 = x * x;
      sx[0] += 1, sx[1] += x, sx[2] += x2, sx[3] += x2 * x, sx[4] += x2 * x2;
      sy[0] += y, sy[1] += x * y, sy[2] += x2 * y;
    }
    Eigen::Matrix3d XtX;
    XtX << sx[0], sx[1], sx[2], sx[1], sx[2], sx[3], sx[2], sx[3], sx[4];
    // A 3 x 3 inverse by cofactors costs less than a factorisation, and the
    // uncertainty below needs it anyway.
    const Eigen::Matrix3d inverse = XtX.inverse();
    const Eigen::Vector3d a = inverse * Eigen::Vector3d(sy[0], sy[1], sy[2]);
    if (!(bMax ? a(2) < 0 : a(2) > 0)) return e;
    const double xv = -a(1) / (2 * a(2));
    if (std::abs(xv) > double(nHalf) * 0.5 + 1) return e;
    e.dTime = S.dStartTime + (double(k) + xv) * S.dTimeStep;
    e.dValue = a(0) + a(1) * xv + a(2) * xv * xv;
    const Eigen::Vector3d g(1, xv, xv * xv);
    e.dUncertainty = sigma * std::sqrt(g.dot(inverse * g));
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
  if (TMessage why = CheckSeries(S, 5, true); !why.Empty()) {
    osc.Fail(why);
    return osc;
  }
  // Over whole periods a damped oscillation spends half its time on either
  // side of its rest level, so the median is close to it; the mean is not.
  const TLevels levels = Levels(S);
  const double c0 = levels.dMedian;
  const double swing = 0.5 * (levels.dHigh - levels.dLow);
  const double sigma = std::max(S.dSampleUncertainty, NoiseLevel(S));
  osc.dNoise = sigma;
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
  // An angle that passes more than a turn without swinging back and forth
  // about a level turns: a rotation, whose one or two crossings of its
  // median are no oscillation.
  if (const double turns = TurnsSpanned(S.Values); turns > 0 && osc.aCrossings.size() < 4) {
    osc.aCrossings.clear();
    osc.aExtremes.clear();
    osc.dRoughPeriod = NO_VALUE;
    osc.Fail(
        TMessage(QT_TRANSLATE_NOOP("Analysis", "no oscillation: the angle turns (%1 turns)"))
            .Number(turns, 3));
    return osc;
  }
  if (osc.aCrossings.empty()) {
    osc.Fail(
        TMessage(QT_TRANSLATE_NOOP("Analysis", "the angle never crosses its rest level (%1) by "
                                               "more than the noise: no oscillation in the range"))
            .Number(c));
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
