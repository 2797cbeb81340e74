#include "analysis/Spectrum.h"

#include "analysis/Fit.h"
#include "analysis/ScratchBuffer.h"

#include <Eigen/Dense>
#include <kissfft/kissfft.hh>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
// The scratch slot of the refinement's residuals.
constexpr int RESIDUAL_SLOT = 6;
constexpr int TREND = 3; // c0 + c1 u + c2 u^2

// Sines refined on the samples: a quadratic trend plus nComponents terms
// e^(-g u) (a cos 2 pi F u + b sin 2 pi F u), with u = (t - middle) / D the
// time in units of the range's duration D, so that F counts periods per range
// and the parameters are of like size. p: c0, c1, c2, then a, b, F, g for
// each component.
struct TSines {
  const TSeries& S;
  int nComponents;
  double D, u0, h; // u of sample i is u0 + i h

  int Size() const { return TREND + 4 * nComponents; }

  // Calls Visit(i, value, gradient) for every sample. The exponentials and
  // the rotations are stepped from sample to sample and recomputed exactly
  // every 256 samples.
  template <class TVisit> void Sweep(const std::vector<double>& p, TVisit&& Visit) const {
    const std::size_t n = S.Size();
    double g[TREND + 8] = {};
    // Zeroed only to quiet a false "maybe uninitialized" at -O3: every entry up to
    // nComponents is set before it is read.
    double e[2] = {}, c[2] = {}, sn[2] = {}, de[2] = {}, cw[2] = {}, sw[2] = {};
    for (int k = 0; k < nComponents; ++k) {
      const double F = p[TREND + 4 * k + 2], gam = p[TREND + 4 * k + 3];
      de[k] = std::exp(-gam * h);
      cw[k] = std::cos(TWO_PI * F * h);
      sw[k] = std::sin(TWO_PI * F * h);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const double u = u0 + double(i) * h;
      double v = p[0] + p[1] * u + p[2] * u * u;
      g[0] = 1, g[1] = u, g[2] = u * u;
      for (int k = 0; k < nComponents; ++k) {
        const double* q = &p[std::size_t(TREND + 4 * k)];
        if (i % 256 == 0) {
          e[k] = std::exp(-q[3] * u);
          c[k] = std::cos(TWO_PI * q[2] * u);
          sn[k] = std::sin(TWO_PI * q[2] * u);
        }
        const double ec = e[k] * c[k], es = e[k] * sn[k];
        const double w = q[0] * ec + q[1] * es;
        v += w;
        double* gk = &g[TREND + 4 * k];
        gk[0] = ec;
        gk[1] = es;
        gk[2] = TWO_PI * u * (q[1] * ec - q[0] * es);
        gk[3] = -u * w;
        e[k] *= de[k];
        const double s1 = sn[k] * cw[k] + c[k] * sw[k];
        c[k] = c[k] * cw[k] - sn[k] * sw[k];
        sn[k] = s1;
      }
      Visit(i, v, static_cast<const double*>(g));
    }
  }

  // The normal equations at p and the sum of squared residuals.
  double Normal(const std::vector<double>& p, Eigen::MatrixXd& JtJ, Eigen::VectorXd& Jtr) const {
    const int m = Size();
    JtJ.setZero(m, m);
    Jtr.setZero(m);
    double ss = 0;
    double a[TREND + 8][TREND + 8] = {}, b[TREND + 8] = {};
    Sweep(p, [&](std::size_t i, double v, const double* g) {
      const double r = S.Values[i] - v;
      ss += r * r;
      for (int x = 0; x < m; ++x) {
        b[x] += g[x] * r;
        for (int y = 0; y <= x; ++y)
          a[x][y] += g[x] * g[y];
      }
    });
    for (int x = 0; x < m; ++x) {
      Jtr[x] = b[x];
      for (int y = 0; y <= x; ++y)
        JtJ(x, y) = JtJ(y, x) = a[x][y];
    }
    return ss;
  }
  double SumOfSquares(const std::vector<double>& p) const {
    double ss = 0;
    Sweep(p, [&](std::size_t i, double v, const double*) {
      const double r = S.Values[i] - v;
      ss += r * r;
    });
    return ss;
  }
};

// The inverse of a symmetric matrix through its columns scaled to unit
// diagonal; empty when it is singular.
Eigen::MatrixXd ScaledInverse(const Eigen::MatrixXd& A) {
  const Eigen::VectorXd d = A.diagonal();
  if ((d.array() <= 0).any() || !d.allFinite()) return {};
  const Eigen::VectorXd s = d.cwiseSqrt().cwiseInverse();
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(s.asDiagonal() * A * s.asDiagonal());
  if (!lu.isInvertible()) return {};
  Eigen::MatrixXd inv = s.asDiagonal() * lu.inverse() * s.asDiagonal();
  if (!inv.allFinite() || (inv.diagonal().array() <= 0).any()) return {};
  return inv;
}

struct TRefined {
  bool bOk = false;
  std::vector<double> p;
  double ss = NO_VALUE;
  Eigen::MatrixXd cov; // scaled by the residual variance
};

// Levenberg-Marquardt on the normal equations from the frequencies aF (in
// periods per range), the decays at 0 and the linear parameters solved first.
TRefined Refine(const TSines& M, const std::vector<double>& aF) {
  TRefined r;
  const int m = M.Size();
  std::vector<double> p(std::size_t(m), 0.0);
  for (int k = 0; k < M.nComponents; ++k)
    p[std::size_t(TREND + 4 * k + 2)] = aF[std::size_t(k)];
  Eigen::MatrixXd JtJ;
  Eigen::VectorXd Jtr;
  // The linear parameters at the starting frequencies: one Gauss-Newton
  // step on them alone.
  {
    M.Normal(p, JtJ, Jtr);
    std::vector<int> lin;
    for (int x = 0; x < m; ++x)
      if (x < TREND || (x - TREND) % 4 < 2) lin.push_back(x);
    Eigen::MatrixXd A(lin.size(), lin.size());
    Eigen::VectorXd b(lin.size());
    for (std::size_t x = 0; x < lin.size(); ++x) {
      b[Eigen::Index(x)] = Jtr[lin[x]];
      for (std::size_t y = 0; y < lin.size(); ++y)
        A(Eigen::Index(x), Eigen::Index(y)) = JtJ(lin[x], lin[y]);
    }
    const Eigen::MatrixXd inv = ScaledInverse(A);
    if (inv.size() == 0) return r;
    const Eigen::VectorXd d = inv * b;
    for (std::size_t x = 0; x < lin.size(); ++x)
      p[std::size_t(lin[x])] += d[Eigen::Index(x)];
  }
  double ss = M.Normal(p, JtJ, Jtr), lambda = 1e-3;
  for (int iter = 0; iter < 60; ++iter) {
    Eigen::MatrixXd A = JtJ;
    A.diagonal() *= 1 + lambda;
    const Eigen::MatrixXd inv = ScaledInverse(A);
    if (inv.size() == 0) return r;
    const Eigen::VectorXd d = inv * Jtr;
    std::vector<double> q = p;
    for (int x = 0; x < m; ++x)
      q[std::size_t(x)] += d[x];
    const double ssq = M.SumOfSquares(q);
    if (std::isfinite(ssq) && ssq <= ss) {
      const bool bDone = ss - ssq <= 1e-10 * ss;
      p = q;
      ss = M.Normal(p, JtJ, Jtr);
      lambda = std::max(lambda / 10, 1e-12);
      if (bDone) break;
    } else {
      lambda *= 10;
      if (lambda > 1e6) break;
    }
  }
  const std::size_t n = M.S.Size();
  if (n <= std::size_t(m)) return r;
  r.cov = ScaledInverse(JtJ);
  if (r.cov.size() == 0) return r;
  r.cov *= ss / double(n - std::size_t(m));
  r.p = std::move(p);
  r.ss = ss;
  r.bOk = true;
  return r;
}

// Amplitude at the middle of the range of component k and its uncertainty.
TQuantity Amplitude(const TRefined& r, int k) {
  const int i = TREND + 4 * k;
  const double a = r.p[std::size_t(i)], b = r.p[std::size_t(i + 1)], A = std::hypot(a, b);
  if (!(A > 0)) return TQuantity::Of(0, INFINITY);
  const double ga = a / A, gb = b / A;
  const double var =
      ga * ga * r.cov(i, i) + 2 * ga * gb * r.cov(i, i + 1) + gb * gb * r.cov(i + 1, i + 1);
  return TQuantity::Of(A, std::sqrt(std::max(var, 0.0)));
}

// The residuals' scatter from their second differences (as a fit's judgement
// reads it) and the sample uncertainty: the larger is the noise.
double ResidualNoise(const TSines& M, const std::vector<double>& p) {
  const std::span<double> res = ScratchBuffer(RESIDUAL_SLOT, M.S.Size());
  M.Sweep(p, [&](std::size_t i, double v, const double*) { res[i] = M.S.Values[i] - v; });
  double d2 = 0;
  for (std::size_t i = 2; i < res.size(); ++i) {
    const double d = res[i] - 2 * res[i - 1] + res[i - 2];
    d2 += d * d;
  }
  const double scatter = res.size() > 2 ? std::sqrt(d2 / double(res.size() - 2) / 6) : 0.0;
  return std::max(M.S.dSampleUncertainty, scatter);
}

} // namespace

TSpectrumResult ComputeSpectrum(const TSeries& S) {
  TSpectrumResult r;
  auto fail = [&](const TMessage& Why) {
    r.Fail(Why);
    r.BeatPeriod = TQuantity::None(Why);
    return r;
  };
  if (TMessage why = CheckSeries(S, 16, true); !why.Empty()) return fail(why);
  const std::size_t n = S.Size();
  double mean = 0;
  for (double v : S.Values)
    mean += v;
  mean /= double(n);
  std::size_t M = 16;
  while (M < 2 * n)
    M *= 2;
  r.nPadded = M;
  r.dBinWidth = 1 / (double(M) * S.dTimeStep);
  // Periodic Hann window over the samples; its sum scales bins to amplitudes.
  // The cosine is stepped by a rotation and recomputed exactly every 256
  // samples, so rounding cannot build up.
  const std::span<double> x = ScratchBuffer(2, M);
  std::fill(x.begin() + std::ptrdiff_t(n), x.end(), 0.0);
  double windowSum = 0;
  const double step = 2 * std::numbers::pi / double(n);
  const double cs = std::cos(step), sn = std::sin(step);
  double c = 1, s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 256 == 0) {
      c = std::cos(step * double(i));
      s = std::sin(step * double(i));
    }
    const double w = 0.5 - 0.5 * c;
    x[i] = w * (S.Values[i] - mean);
    windowSum += w;
    const double c1 = c * cs - s * sn;
    s = s * cs + c * sn;
    c = c1;
  }
  // The transform of the last length asked for is kept: its factors cost as
  // much as a transform.
  thread_local std::unique_ptr<kissfft<double>> fft;
  thread_local std::size_t nFftSize = 0;
  if (!fft || nFftSize != M / 2) {
    fft = std::make_unique<kissfft<double>>(M / 2, false);
    nFftSize = M / 2;
  }
  thread_local std::vector<std::complex<double>> X;
  X.resize(M / 2);
  fft->transform_real(x.data(), X.data());
  // X[0] packs the zero and the Nyquist bin; both are left out of the peaks.
  r.aMagnitude.resize(M / 2 + 1);
  r.aMagnitude[0] = std::abs(X[0].real()) * 2 / windowSum;
  r.aMagnitude[M / 2] = std::abs(X[0].imag()) * 2 / windowSum;
  const double scale = 2 / windowSum;
  for (std::size_t k = 1; k < M / 2; ++k)
    r.aMagnitude[k] = std::sqrt(std::norm(X[k])) * scale;

  // Local maxima above one period per range (slower motion is drift, not a
  // mode the range can tell).
  const double cell = 1 / (double(n) * S.dTimeStep);
  const auto first = std::size_t(std::ceil(cell / r.dBinWidth));
  struct TCandidate {
    std::size_t k;
    double m;
  };
  auto isMaximum = [&](std::size_t k) {
    return r.aMagnitude[k] > r.aMagnitude[k - 1] && r.aMagnitude[k] >= r.aMagnitude[k + 1];
  };
  const std::size_t kFirst = std::max<std::size_t>(first, 1), kEnd = M / 2 - 1;
  TCandidate top{0, -1};
  for (std::size_t k = kFirst; k < kEnd; ++k)
    if (isMaximum(k) && r.aMagnitude[k] > top.m) top = {k, r.aMagnitude[k]};
  if (top.m < 0)
    return fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the spectrum has no peak above %1 Hz"))
                    .Number(cell, 3));
  // A second peak: the strongest maximum off the first's main lobe, if it is
  // a real mode rather than a side lobe (a Hann window's highest side lobe is
  // 3 % of its peak).
  TCandidate second{0, -1};
  for (std::size_t k = kFirst; k < kEnd; ++k)
    if (isMaximum(k) && r.aMagnitude[k] > second.m &&
        std::abs(double(k) - double(top.k)) * r.dBinWidth >= 2 * cell)
      second = {k, r.aMagnitude[k]};
  std::vector<TCandidate> chosen = {top};
  if (second.m >= 0.05 * top.m) chosen.push_back(second);
  // Each peak refined by least squares on the samples, from the spectrum's
  // frequencies: a single sine's frequency is then unbiased by the window's
  // leakage and the bins' spacing, two close ones are told apart, and the
  // covariance gives u(f). A sine that does not stand out of the noise, or
  // that the quadratic trend explains as well, is no peak.
  const double D = double(n) * S.dTimeStep;
  const double u0 = -0.5 * double(n - 1) / double(n), h = 1 / double(n);
  const TSines one{S, 1, D, u0, h}, two{S, 2, D, u0, h};
  auto startOf = [&](const TCandidate& c) {
    const double a = std::log(r.aMagnitude[c.k - 1]), b = std::log(r.aMagnitude[c.k]),
                 g = std::log(r.aMagnitude[c.k + 1]);
    const double den = a - 2 * b + g;
    const double delta = den < 0 ? std::clamp(0.5 * (a - g) / den, -0.5, 0.5) : 0.0;
    return (double(c.k) + delta) * r.dBinWidth * D;
  };
  const double z = SignificanceThreshold(n);
  // A peak: a sine above the noise by the search's threshold, of one period
  // per range at least, and larger than what the model leaves (a smooth
  // drift that the trend does not follow is not an oscillation).
  auto significant = [&](const TRefined& f, int k) {
    const TQuantity A = Amplitude(f, k);
    const double F = std::abs(f.p[std::size_t(TREND + 4 * k + 2)]);
    const double rms = std::sqrt(f.ss / double(n));
    return A.dValue > z * A.dUncertainty && A.dValue > 2 * rms && F >= 1 && F < 0.5 * double(n);
  };
  // What the model leaves, in units of the noise variance.
  auto excess = [&](const TRefined& f, const TSines& M) {
    const double noise = ResidualNoise(M, f.p);
    return f.ss / double(n - std::size_t(M.Size())) / (noise * noise);
  };
  const double F0 = startOf(chosen[0]);
  TRefined fit = Refine(one, {F0});
  int nComponents = 1;
  std::string szRefined = "one sine";
  const bool bFirst = fit.bOk && significant(fit, 0);
  auto tryTwo = [&](const std::vector<double>& st, TRefined& best) {
    const TRefined f2 = Refine(two, st);
    if (!f2.bOk || !significant(f2, 0) || !significant(f2, 1)) return;
    const double d = std::abs(std::abs(f2.p[TREND + 2]) - std::abs(f2.p[TREND + 6]));
    if (!(d > 3 * std::sqrt(f2.cov(TREND + 2, TREND + 2) + f2.cov(TREND + 6, TREND + 6)))) return;
    if (!best.bOk || f2.ss < best.ss) best = f2;
  };
  // A second mode: from the spectrum's second peak, or, when the sines so far
  // leave far more than the noise, on either side of the first (two modes
  // closer than the window's lobe make one peak).
  TRefined best;
  if (chosen.size() > 1) tryTwo({F0, startOf(chosen[1])}, best);
  if (fit.bOk && (!bFirst || excess(fit, one) > 2) && !(best.bOk && excess(best, two) <= 2)) {
    const double F = std::abs(fit.p[TREND + 2]);
    for (double d : {0.5, 0.75, 1.0})
      tryTwo({F - d, F + d}, best);
  }
  // Two modes when they explain clearly more than one.
  if (best.bOk && (!bFirst || best.ss < 0.5 * fit.ss)) {
    fit = best;
    nComponents = 2;
    szRefined = "two sines";
  } else if (!bFirst) {
    return fail(TMessage(QT_TRANSLATE_NOOP(
        "Analysis", "no peak of the spectrum stands out of the noise: the range does not "
                    "oscillate")));
  }
  for (int k = 0; k < nComponents; ++k) {
    const int i = TREND + 4 * k + 2;
    TSpectrumPeak pk;
    pk.Frequency = TQuantity::Of(std::abs(fit.p[std::size_t(i)]) / D, std::sqrt(fit.cov(i, i)) / D);
    pk.dAmplitude = Amplitude(fit, k).dValue;
    r.aPeaks.push_back(pk);
  }
  std::sort(r.aPeaks.begin(), r.aPeaks.end(), [](const TSpectrumPeak& a, const TSpectrumPeak& b) {
    return a.dAmplitude > b.dAmplitude;
  });
  if (r.aPeaks.size() < 2) {
    r.BeatPeriod =
        TQuantity::None(TMessage(QT_TRANSLATE_NOOP("Analysis", "one peak only: no beat")));
  } else {
    const TQuantity& f1 = r.aPeaks[0].Frequency;
    const TQuantity& f2 = r.aPeaks[1].Frequency;
    const double d = std::abs(f1.dValue - f2.dValue);
    if (d > 0.25 * 0.5 * (f1.dValue + f2.dValue)) {
      r.BeatPeriod = TQuantity::None(
          TMessage(QT_TRANSLATE_NOOP("Analysis", "the two peaks are too far apart for a beat")));
    } else {
      const double ud = std::hypot(f1.dUncertainty, f2.dUncertainty);
      r.BeatPeriod = TQuantity::Of(1 / d, ud / (d * d));
    }
  }
  r.bOk = true;
  r.szMethod = "mean removed, Hann window over " + std::to_string(n) + " samples, padded to " +
               std::to_string(M) + " (bins of " + FormatNumber(r.dBinWidth, 4) +
               " Hz); the strongest peaks then refined by a least-squares fit of a quadratic trend "
               "and " +
               szRefined +
               " e^(-g t) (a cos 2 pi f t + b sin 2 pi f t) to the samples, "
               "started from the peaks, a peak kept when its amplitude exceeds " +
               FormatNumber(z, 3) +
               " times its u; u(f) from the fit's covariance; beat period "
               "1/|f1 - f2|";
  return r;
}
