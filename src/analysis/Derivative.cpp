#include "analysis/Derivative.h"

#include "analysis/Noise.h"
#include "analysis/Oscillation.h"
#include "analysis/Turns.h"
#include "base/NumberText.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Part of the period the default window spans: long enough to average the
// rounding of the counts, short enough that a quartic still follows a sine.
constexpr double WINDOW_PER_PERIOD = 1.0 / 3;
constexpr int WINDOW_WITHOUT_PERIOD = 51;

// Savitzky-Golay weights of the d-th derivative at the centre of a window of
// 2m + 1 samples, for unit sample spacing: row d of the least-squares
// polynomial's pseudo-inverse, times d!. The polynomial is in j/m, so that
// its normal equations stay well conditioned for wide windows.
Eigen::VectorXd Weights(int m, int nOrder, int d) {
  const int n = 2 * m + 1, k = nOrder + 1;
  Eigen::MatrixXd V(n, k);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < k; ++c)
      V(r, c) = std::pow(double(r - m) / m, c);
  const Eigen::MatrixXd G = V.transpose() * V;
  const Eigen::VectorXd e = Eigen::VectorXd::Unit(k, d);
  const Eigen::VectorXd g = G.ldlt().solve(e);
  double factorial = 1;
  for (int j = 2; j <= d; ++j)
    factorial *= j;
  return V * g * (factorial / std::pow(double(m), d));
}

// What a window gives on a sine of x radians per sample, over the true
// derivative, minus 1: its relative error for the first and second
// derivative.
double VelocityError(const Eigen::VectorXd& w1, double x) {
  const int m = int(w1.size() / 2);
  double s = 0;
  for (int j = 1; j <= m; ++j)
    s += w1(m + j) * 2 * std::sin(j * x); // the weights are odd about the centre
  return s / x - 1;
}

double AccelerationError(const Eigen::VectorXd& w2, double x) {
  const int m = int(w2.size() / 2);
  double s = w2(m);
  for (int j = 1; j <= m; ++j)
    s += w2(m + j) * 2 * std::cos(j * x); // even about the centre
  return -s / (x * x) - 1;
}

// The amplitudes of the harmonics of the period over the first whole periods
// of the range (the widest swings of a decaying run), those above the noise:
// the motion's higher derivatives, in the form the window's bias needs.
struct THarmonic {
  double x; // radians per sample
  double dAmplitude;
};

std::vector<THarmonic> Harmonics(const TSeries& S, double dPeriod, double dNoise) {
  std::vector<THarmonic> h;
  const double P = dPeriod / S.dTimeStep; // samples per period
  if (!(P >= 8)) return h;
  const double periods = std::min(3.0, std::floor(double(S.Size()) / P));
  if (periods < 1) return h;
  const auto M = std::size_t(std::lround(periods * P));
  double mean = 0;
  for (std::size_t i = 0; i < M; ++i)
    mean += S.Values[i] / double(M);
  std::vector<double> hann(M);
  double sumHann = 0, sumHann2 = 0;
  for (std::size_t k = 0; k < M; ++k) {
    const double w = std::sin(std::numbers::pi * (double(k) + 0.5) / double(M));
    hann[k] = w * w;
    sumHann += hann[k];
    sumHann2 += hann[k] * hann[k];
  }
  // A swing up to 150 deg has no harmonic above the 15th beyond the noise.
  const int nMax = std::min(15, int(P / 2) - 1);
  // Above the noise, and above the rounding to counts, which repeats with a
  // period of whole samples and then lies on the harmonics themselves (its
  // q^2/12 spread over P/2 of them).
  const double floor = 5 * std::max(dNoise * std::sqrt(sumHann2) / sumHann,
                                    ANGLE_QUANTUM_DEG / std::sqrt(3 * P));
  for (int n = 1; n <= nMax; ++n) {
    const double x = 2 * std::numbers::pi * n / P;
    // e^{-i x k} by rotation, which keeps its modulus well over a few thousand
    // steps.
    const double cx = std::cos(x), sx = std::sin(x);
    double c = 1, s = 0, re = 0, im = 0;
    for (std::size_t k = 0; k < M; ++k) {
      // A Hann window: the fundamental leaks nothing measurable onto the
      // harmonics however the range cuts its last period.
      const double y = (S.Values[k] - mean) * hann[k];
      re += y * c;
      im -= y * s;
      const double c2 = c * cx - s * sx;
      s = s * cx + c * sx;
      c = c2;
    }
    const double a = 2 * std::hypot(re, im) / sumHann;
    if (a > floor) h.push_back({x, a});
  }
  return h;
}

// The largest bias of the window's velocity and acceleration over a period:
// the sum of each harmonic's, as their peaks may meet.
struct TBias {
  double dVelocity = 0, dAcceleration = 0; // per sample and per sample squared
};

TBias WindowBias(const Eigen::VectorXd& w1, const Eigen::VectorXd& w2,
                 const std::vector<THarmonic>& h) {
  TBias b;
  for (const THarmonic& k : h) {
    b.dVelocity += std::abs(VelocityError(w1, k.x)) * k.x * k.dAmplitude;
    b.dAcceleration += std::abs(AccelerationError(w2, k.x)) * k.x * k.x * k.dAmplitude;
  }
  return b;
}

void Convolve(const TSeries& S, const Eigen::VectorXd& w, double dScale, std::size_t m,
              std::vector<double>& out) {
  const std::size_t n = S.Size();
  out.assign(n, NO_VALUE);
  if (n < 2 * m + 1) return;
  const double* y = S.Values.data();
  const std::size_t len = std::size_t(w.size());
  // Eight outputs at a time, in four pairs kept in registers while every
  // weight is applied to them; each output still sums its products in the
  // order of the weights. The last few one by one.
  using TPair = double __attribute__((vector_size(16)));
  constexpr std::size_t GROUP = 8;
  const double* wp = w.data();
  auto load = [](const double* q) {
    TPair v;
    std::memcpy(&v, q, sizeof v);
    return v;
  };
  std::size_t i = m;
  for (; i + m + GROUP <= n; i += GROUP) {
    const double* p = y + (i - m);
    TPair a0 = {0, 0}, a1 = a0, a2 = a0, a3 = a0;
    for (std::size_t j = 0; j < len; ++j) {
      const TPair wj = {wp[j], wp[j]};
      const double* q = p + j;
      a0 += wj * load(q);
      a1 += wj * load(q + 2);
      a2 += wj * load(q + 4);
      a3 += wj * load(q + 6);
    }
    const TPair k = {dScale, dScale};
    a0 *= k, a1 *= k, a2 *= k, a3 *= k;
    std::memcpy(&out[i], &a0, sizeof a0);
    std::memcpy(&out[i + 2], &a1, sizeof a1);
    std::memcpy(&out[i + 4], &a2, sizeof a2);
    std::memcpy(&out[i + 6], &a3, sizeof a3);
  }
  for (; i + m < n; ++i) {
    const double* p = y + (i - m);
    double acc = 0;
    for (std::size_t j = 0; j < len; ++j)
      acc += wp[j] * p[j];
    out[i] = acc * dScale;
  }
}

} // namespace

int DefaultDerivativeWindow(double dPeriod, double dTimeStep) {
  if (!(dPeriod > 0) || !std::isfinite(dPeriod) || !(dTimeStep > 0)) return WINDOW_WITHOUT_PERIOD;
  const double span = WINDOW_PER_PERIOD * dPeriod / dTimeStep;
  const int half = int(std::lround((std::clamp(span, 5.0, 100001.0) - 1) / 2));
  return 2 * std::max(half, 2) + 1;
}

TDerivativeResult Differentiate(const TSeries& Recorded, const TDerivativeOptions& Options) {
  TDerivativeResult r;
  // A turn wrapped between two samples is no motion of a turn in one step.
  TUnwrapped turns = UnwrapTurns(Recorded.Values, ANGLE_QUANTUM_DEG);
  TSeries S = Recorded;
  if (turns.Changed()) S.Values = turns.aValues;
  r.nOrder = Options.nOrder;
  if (Options.nOrder < 2 || Options.nOrder > 10) {
    r.Fail(TMessage(
               QT_TRANSLATE_NOOP(
                   "Analysis",
                   "the polynomial order %1 is outside 2 to 10 (an acceleration needs at least 2)"))
               .Arg(Options.nOrder));
    return r;
  }
  if (Options.nWindow != 0 && (Options.nWindow < Options.nOrder + 1 || Options.nWindow % 2 == 0)) {
    r.Fail(TMessage(
               QT_TRANSLATE_NOOP(
                   "Analysis", "the window of %1 samples is not an odd number above the order %2"))
               .Arg(Options.nWindow)
               .Arg(Options.nOrder));
    return r;
  }
  if (TMessage why = CheckSeries(S, 3, false); !why.Empty()) {
    r.Fail(why);
    return r;
  }
  // The period sets the default window and the harmonics the window's bias
  // is measured on.
  double T = Options.dPeriod;
  if (!std::isfinite(T)) T = FindOscillation(S).dRoughPeriod;
  const std::vector<THarmonic> h =
      std::isfinite(T) && T > 0
          ? Harmonics(S, T, std::max(S.dSampleUncertainty, NoiseLevel(S)))
          : std::vector<THarmonic>();
  std::string szWindow;
  if (Options.nWindow != 0) {
    r.nWindow = Options.nWindow;
    szWindow = "window of " + std::to_string(r.nWindow) + " samples, as asked";
  } else {
    r.nWindow = DefaultDerivativeWindow(T, S.dTimeStep);
    r.bDefaultWindow = true;
    if (std::isfinite(T) && T > 0) {
      // The widest window up to a third of the period whose bias on the
      // harmonics stays below the noise it leaves (three of its standard
      // deviations, what it reaches over a run): the bias grows with the
      // window, the noise falls, so the bound is found by halving.
      const int mMin = std::max(2, (Options.nOrder + 2) / 2);
      auto fits = [&](int m) {
        const Eigen::VectorXd w1 = Weights(m, Options.nOrder, 1),
                              w2 = Weights(m, Options.nOrder, 2);
        return WindowBias(w1, w2, h).dVelocity <= 3 * S.dSampleUncertainty * w1.norm();
      };
      int lo = mMin, hi = std::max(mMin, r.nWindow / 2);
      if (!fits(hi)) {
        while (hi - lo > 1) {
          const int mid = (lo + hi) / 2;
          (fits(mid) ? lo : hi) = mid;
        }
        hi = lo;
      }
      r.nWindow = 2 * hi + 1;
      szWindow = "default window of " + std::to_string(r.nWindow) + " samples (" +
                 FormatNumber(r.nWindow * S.dTimeStep, 4) +
                 " s), the widest up to a third of the period " + FormatNumber(T, 5) +
                 " s whose bias on the motion's " + std::to_string(h.size()) +
                 " harmonics above the noise stays below the noise the counts leave in the velocity (3 "
                 "standard deviations)";
    } else {
      szWindow = "default window of " + std::to_string(r.nWindow) +
                 " samples (no period in the range)";
      r.nWindow = std::max(r.nWindow, (Options.nOrder + 1) | 1);
    }
  }
  const std::size_t m = std::size_t(r.nWindow / 2);
  if (S.Size() < 2 * m + 1) {
    r.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis",
                                      "the range holds %1 samples, fewer than the window of %2"))
               .Arg(S.Size())
               .Arg(r.nWindow));
    return r;
  }
  const Eigen::VectorXd w1 = Weights(int(m), Options.nOrder, 1);
  const Eigen::VectorXd w2 = Weights(int(m), Options.nOrder, 2);
  Convolve(S, w1, 1 / S.dTimeStep, m, r.aVelocity);
  Convolve(S, w2, 1 / (S.dTimeStep * S.dTimeStep), m, r.aAcceleration);
  r.nEdge = m;
  // The bias on the harmonics, whatever window, counted in the uncertainty.
  const TBias bias = WindowBias(w1, w2, h);
  const double dt = S.dTimeStep;
  r.dVelocityBias = bias.dVelocity / dt;
  r.dAccelerationBias = bias.dAcceleration / (dt * dt);
  r.dVelocityUncertainty = std::hypot(S.dSampleUncertainty * w1.norm() / dt, r.dVelocityBias);
  r.dAccelerationUncertainty =
      std::hypot(S.dSampleUncertainty * w2.norm() / (dt * dt), r.dAccelerationBias);
  r.bOk = true;
  r.szMethod = "Savitzky-Golay, polynomial of order " + std::to_string(Options.nOrder) + ", " +
               szWindow + "; the first and last " + std::to_string(m) +
               " samples are nearer the ends than half a window and have no value" +
               (h.empty() ? std::string()
                          : "; its bias on the harmonics, at most " +
                                FormatNumber(r.dVelocityBias, 3) + " per s and " +
                                FormatNumber(r.dAccelerationBias, 3) +
                                " per s^2, counted in the uncertainty") +
               (turns.Changed() ? "; on the angle with its turns restored: " + turns.szMethod
                                : std::string());
  return r;
}

TDerivativeResult CentralDifference(const TSeries& S) {
  TDerivativeResult r;
  if (TMessage why = CheckSeries(S, 3, false); !why.Empty()) {
    r.Fail(why);
    return r;
  }
  const std::size_t n = S.Size();
  const double dt = S.dTimeStep;
  r.nWindow = 3;
  r.nOrder = 2;
  r.nEdge = 1;
  r.aVelocity.assign(n, NO_VALUE);
  r.aAcceleration.assign(n, NO_VALUE);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    r.aVelocity[i] = (S.Values[i + 1] - S.Values[i - 1]) / (2 * dt);
    r.aAcceleration[i] = (S.Values[i + 1] - 2 * S.Values[i] + S.Values[i - 1]) / (dt * dt);
  }
  r.dVelocityUncertainty = S.dSampleUncertainty * std::sqrt(2.0) / (2 * dt);
  r.dAccelerationUncertainty = S.dSampleUncertainty * std::sqrt(6.0) / (dt * dt);
  r.bOk = true;
  r.szMethod = "central differences of the neighbouring samples; the first and last sample "
               "have no value";
  return r;
}
