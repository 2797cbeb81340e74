#include "analysis/Derivative.h"

#include "analysis/Oscillation.h"
#include "analysis/Turns.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Part of the period the default window spans: long enough to average the
// rounding of the counts, short enough that a quartic still follows a sine.
constexpr double WINDOW_PER_PERIOD = 1.0 / 3;
constexpr int WINDOW_WITHOUT_PERIOD = 51;

// Savitzky-Golay weights of the d-th derivative at the centre of a window of
// 2m + 1 samples, for unit sample spacing: row d of the least-squares
// polynomial's pseudo-inverse, times d!.
Eigen::VectorXd Weights(int m, int nOrder, int d) {
  const int n = 2 * m + 1;
  Eigen::MatrixXd V(n, nOrder + 1);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c <= nOrder; ++c)
      V(r, c) = std::pow(double(r - m), c);
  const Eigen::MatrixXd P = V.colPivHouseholderQr().solve(Eigen::MatrixXd::Identity(n, n));
  double factorial = 1;
  for (int k = 2; k <= d; ++k)
    factorial *= k;
  return P.row(d).transpose() * factorial;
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
  std::string szWindow;
  if (Options.nWindow != 0) {
    r.nWindow = Options.nWindow;
    szWindow = "window of " + std::to_string(r.nWindow) + " samples, as asked";
  } else {
    double T = Options.dPeriod;
    if (!std::isfinite(T)) {
      const TOscillation osc = FindOscillation(S);
      T = osc.dRoughPeriod;
    }
    r.nWindow = DefaultDerivativeWindow(T, S.dTimeStep);
    r.bDefaultWindow = true;
    szWindow = std::isfinite(T) && T > 0
                   ? "default window of " + std::to_string(r.nWindow) + " samples (" +
                         FormatNumber(r.nWindow * S.dTimeStep, 4) + " s, a third of the period " +
                         FormatNumber(T, 5) + " s)"
                   : "default window of " + std::to_string(r.nWindow) +
                         " samples (no period in the range)";
    r.nWindow = std::max(r.nWindow, (Options.nOrder + 1) | 1);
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
  r.dVelocityUncertainty = S.dSampleUncertainty * w1.norm() / S.dTimeStep;
  r.dAccelerationUncertainty = S.dSampleUncertainty * w2.norm() / (S.dTimeStep * S.dTimeStep);
  r.bOk = true;
  r.szMethod = "Savitzky-Golay, polynomial of order " + std::to_string(Options.nOrder) + ", " +
               szWindow + "; the first and last " + std::to_string(m) +
               " samples are nearer the ends than half a window and have no value" +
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
