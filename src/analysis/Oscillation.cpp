#include "analysis/Oscillation.h"

#include "analysis/LineFit.h"
#include "analysis/Noise.h"
#include "analysis/OrderStatistics.h"
#include "analysis/PolynomialFit.h"
#include "analysis/Turns.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

  // nExtremeHalf: the half width of the quartic through each extreme, or
  // minus that of its parabola.
  TPass Run(double c, int nLineHalf, int nExtremeHalf) const {
    TPass p;
    const std::size_t n = S.Size();
    int state = 0;
    std::size_t lastAbove = 0, lastBelow = 0;
    const double* values = S.Values.data();
    const double above = c + h, below = c - h;
    for (std::size_t i = 0; i < n; ++i) {
      const double y = values[i];
      if (y > c) lastAbove = i;
      if (y < c) lastBelow = i;
      if (y > above) {
        if (state == -1) AddCrossing(p, c, lastBelow, true, nLineHalf);
        state = 1;
      } else if (y < below) {
        if (state == 1) AddCrossing(p, c, lastAbove, false, nLineHalf);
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
      p.aExtremes.push_back(nExtremeHalf > 0 ? RefineExtreme<4>(best, bMax, nExtremeHalf)
                                             : RefineExtreme<2>(best, bMax, -nExtremeHalf));
    }
    return p;
  }

private:
  struct TLine {
    double centre = 0, value = 0, slope = 0; // the line's value at centre, per sample
    double m = 0;                            // the samples' effective count
    double Crossing(double c) const { return slope != 0 ? centre + (c - value) / slope : centre; }
  };

  // A least-squares line through the samples within nHalf of centre (a
  // fraction of a sample), weighted by (1 - u^2)^2 about it: a window
  // symmetric about the crossing itself, where an oscillation is nearly odd,
  // leaves the crossing where it is whatever the curvature beside it.
  TLine FitAround(double centre, int nHalf) const {
    const double n = double(S.Size());
    const double lo = std::max(0.0, std::ceil(centre - nHalf)),
                 hi = std::min(n - 1, std::floor(centre + nHalf));
    TLine l;
    l.centre = centre;
    if (hi < lo) return l;
    const std::size_t m = std::size_t(hi - lo) + 1;
    // The weights once, not at each of the line's passes: a run has thousands of crossings.
    thread_local std::vector<double> weights;
    weights.resize(m);
    for (std::size_t k = 0; k < m; ++k) {
      const double u = (lo + double(k) - centre) / (nHalf + 1);
      weights[k] = (1 - u * u) * (1 - u * u);
    }
    const double* w = weights.data();
    const TLineFit fit = FitLineOf(
        m, [&](std::size_t k) { return lo + double(k) - centre; },
        [&](std::size_t k) { return S.Values[std::size_t(lo) + k]; },
        [w](std::size_t k) { return w[k]; });
    if (!(fit.dSumW > 0)) return l;
    l.slope = fit.bOk ? fit.b : 0;
    l.value = fit.bOk ? fit.a : fit.dMeanY;
    double sw2 = 0;
    for (std::size_t k = 0; k < m; ++k)
      sw2 += w[k] * w[k];
    l.m = fit.dSumW * fit.dSumW / sw2;
    return l;
  }

  // j is the last sample on the side the angle leaves. The counts are
  // rounded, so a slow crossing may rest on the level itself for a few
  // samples: the crossing is then in the middle of that step, not at either
  // of its ends.
  void AddCrossing(TPass& p, double c, std::size_t j, bool bRising, int nHalf) const {
    const std::size_t n = S.Size();
    std::size_t j2 = j + 1;
    while (j2 + 1 < n && S.Values[j2] == c)
      ++j2;
    const double mid = 0.5 * double(j + j2);
    // The line, wide enough to span several counts on a slow crossing,
    // averages their rounding better than the two samples that bracket the
    // crossing; it is centred again on the crossing it finds, twice (each
    // time the offset shrinks about twentyfold). Its window is the same for
    // every crossing of a run, so that the delay a decay gives a crossing
    // (the window's width squared over the time constant) is too.
    TLine line = FitAround(mid, nHalf);
    const double slack =
        1 + (line.slope != 0 ? std::min(double(nHalf), ANGLE_QUANTUM_DEG / std::abs(line.slope))
                             : 0);
    auto agrees = [&](const TLine& l) {
      const double x = l.Crossing(c);
      return l.slope != 0 && (l.slope > 0) == bRising && x >= double(j) - slack &&
             x <= double(j2) + slack;
    };
    for (int k = 0; k < 2 && agrees(line); ++k)
      line = FitAround(line.Crossing(c), nHalf);
    double x;
    if (agrees(line)) {
      x = line.Crossing(c);
    } else if (j2 == j + 1) {
      // The line disagrees with the bracket (a turn close by): interpolate.
      const double y0 = S.Values[j], y1 = S.Values[j2];
      x = double(j) + (y1 != y0 ? std::clamp((c - y0) / (y1 - y0), 0.0, 1.0) : 0.5);
    } else {
      x = mid;
    }
    TCrossing cr;
    cr.dTime = S.dStartTime + x * S.dTimeStep;
    cr.bRising = bRising;
    const double slopePerSecond = std::abs(line.slope) / S.dTimeStep;
    cr.dSlope = line.slope / S.dTimeStep;
    cr.dUncertainty =
        slopePerSecond > 0 ? sigma / (slopePerSecond * std::sqrt(line.m)) : S.dTimeStep;
    p.aCrossings.push_back(cr);
    p.aBrackets.push_back(j2 - 1);
  }

  // The extreme of the polynomial of degree D through the samples within
  // nHalf of k: the vertex of a parabola, or for a quartic the root of its
  // derivative next to its parabola's vertex.
  template <int D> TExtreme RefineExtreme(std::size_t k, bool bMax, int nHalf) const {
    const std::size_t n = S.Size();
    TExtreme e;
    e.bMaximum = bMax;
    e.dTime = S.Time(k);
    e.dValue = S.Values[k];
    e.dUncertainty = sigma;
    const std::size_t first = k >= std::size_t(nHalf) ? k - std::size_t(nHalf) : 0;
    const std::size_t last = std::min(n - 1, k + std::size_t(nHalf));
    if (last - first + 1 < std::size_t(2 * D + 1)) return e;
    // x in samples from k.
    const TPolynomialFit<D> a = FitPolynomialOf<D>(
        last - first + 1, [&](std::size_t i) { return double(first + i) - double(k); },
        [&](std::size_t i) { return S.Values[first + i]; });
    auto curvature = [&](double x) { // the second derivative over 2
      double v = 0;
      for (int j = D; j >= 2; --j)
        v = v * x + a.c[j] * j * (j - 1) / 2;
      return v;
    };
    if (!a.bOk || !(bMax ? curvature(0) < 0 : curvature(0) > 0)) return e;
    double xv = -a.c[1] / (2 * a.c[2]);
    for (int step = 0; D > 2 && step < 6 && std::isfinite(xv); ++step) {
      double slope = 0;
      for (int j = D; j >= 1; --j)
        slope = slope * xv + a.c[j] * j;
      xv -= slope / (2 * curvature(xv));
    }
    if (!std::isfinite(xv) || !(bMax ? curvature(xv) < 0 : curvature(xv) > 0) ||
        std::abs(xv) > double(nHalf) * 0.5 + 1)
      return e;
    e.dTime = S.dStartTime + (double(k) + xv) * S.dTimeStep;
    e.dValue = a(xv);
    e.dUncertainty = sigma * std::sqrt(a.VarianceFactorAt(xv));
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

  TPass pass = finder.Run(c0, 2, -2);
  double c = c0;
  for (int refine = 0; refine < 2; ++refine) {
    const double T = RoughPeriod(pass.aCrossings);
    const double samplesPerPeriod = std::isfinite(T) ? T / S.dTimeStep : 0;
    // An eighth of the period either side of each crossing.
    const int nLine = std::max(2, int(samplesPerPeriod / 8));
    // A parabola flattens the extreme: with a sixteenth of the period either
    // side, the amplitude of a swing reads low by up to a seventh of its
    // uncertainty, which the amplitude dependence of the period adds up over
    // every half period. A quartic over an eighth either side has no such
    // bias and a smaller uncertainty; a parabola where it has too few samples.
    const int nQuartic = std::min(400, int(std::lround(samplesPerPeriod / 8)));
    const int nExtreme =
        nQuartic >= 8 ? nQuartic : -std::clamp(int(std::lround(samplesPerPeriod / 16)), 2, 200);
    // The midpoint of three successive extremes weighted 1, 2, 1 cancels a
    // decay of the amplitude to first order.
    if (pass.aExtremes.size() >= 3) {
      std::vector<double> mids;
      double u2 = 0;
      for (std::size_t k = 0; k + 2 < pass.aExtremes.size(); ++k)
        mids.push_back(0.25 * (pass.aExtremes[k].dValue + 2 * pass.aExtremes[k + 1].dValue +
                               pass.aExtremes[k + 2].dValue));
      for (const TExtreme& e : pass.aExtremes)
        u2 += e.dUncertainty * e.dUncertainty / double(pass.aExtremes.size());
      c = Median(mids);
      // The mean of the midpoints weighs each extreme about equally; their
      // median spreads sqrt(pi/2) times wider.
      osc.dRestLevelUncertainty = std::sqrt(std::numbers::pi / 2 * u2 / double(mids.size()));
    }
    pass = finder.Run(c, nLine, nExtreme);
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
    osc.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "no oscillation: the angle turns (%1 turns)"))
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
                 ", timed by a line through the samples an eighth of the period around each, "
                 "weighted symmetrically about the crossing; "
                 "extremes refined by a quartic through the samples an eighth of the period "
                 "around each, or a parabola through fewer";
  return osc;
}
