#include "analysis/Fit.h"

#include "analysis/Envelope.h"
#include "analysis/LineFit.h"
#include "analysis/Oscillation.h"
#include "analysis/Period.h"
#include "analysis/PolynomialFit.h"
#include "analysis/Spectrum.h"
#include "analysis/ScratchBuffer.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

struct TFitLandmarks {
  const TOscillation& Oscillation;
  const TPeriodResult& Period;
  const TEnvelopeResult& Envelope;
};

TFitResult Fit(const TSeries& S, TFitModel Model, const TFitLandmarks* pLandmarks,
               const std::atomic<bool>* pCancel);

struct TModelInfo {
  TFitModel Model;
  const char* szName;
  const char* szFormula;
  std::vector<std::pair<const char*, const char*>> aParameters; // name, unit
};

const std::vector<TModelInfo>& Models() {
  static const std::vector<TModelInfo> models = {
      {TFitModel::fmLine, "line", "a + b t", {{"a", "deg"}, {"b", "deg/s"}}},
      {TFitModel::fmParabola,
       "parabola",
       "a + b t + c t^2",
       {{"a", "deg"}, {"b", "deg/s"}, {"c", "deg/s^2"}}},
      {TFitModel::fmSine,
       "sine",
       "c + A sin(2 pi t / T + phi)",
       {{"c", "deg"}, {"A", "deg"}, {"T", "s"}, {"phi", "rad"}}},
      {TFitModel::fmDampedSine,
       "damped-sine",
       "c + A exp(-t / tau) sin(2 pi t / T + phi)",
       {{"c", "deg"}, {"A", "deg"}, {"tau", "s"}, {"T", "s"}, {"phi", "rad"}}},
      {TFitModel::fmExponential,
       "exponential",
       "c + A exp(-t / tau)",
       {{"c", "deg"}, {"A", "deg"}, {"tau", "s"}}},
  };
  return models;
}

const TModelInfo& Info(TFitModel Model) {
  for (const TModelInfo& m : Models())
    if (m.Model == Model) return m;
  return Models().front();
}

// The model at time t (from the range start) with parameters p.
double ModelValue(TFitModel Model, const double* p, double t) {
  switch (Model) {
  case TFitModel::fmLine:
    return p[0] + p[1] * t;
  case TFitModel::fmParabola:
    return p[0] + p[1] * t + p[2] * t * t;
  case TFitModel::fmSine:
    return p[0] + p[1] * std::sin(TWO_PI * t / p[2] + p[3]);
  case TFitModel::fmDampedSine:
    return p[0] + p[1] * std::exp(-t / p[2]) * std::sin(TWO_PI * t / p[3] + p[4]);
  case TFitModel::fmExponential:
    return p[0] + p[1] * std::exp(-t / p[2]);
  }
  return NO_VALUE;
}

// The number of parameters of each model, known when the code is compiled.
template <TFitModel M>
constexpr int PARAMETER_COUNT = M == TFitModel::fmLine          ? 2
                                : M == TFitModel::fmSine        ? 4
                                : M == TFitModel::fmDampedSine  ? 5
                                                                : 3;

// Calls Visit(i, value, gradient) for every sample with the model's value
// and its derivatives by each parameter. The exponential and the sine are
// stepped by multiplication from sample to sample and recomputed exactly
// every 256 samples, so rounding cannot build up. One loop per model, so that
// each is compiled for its own parameters.
template <TFitModel M, class F> void SweepOf(const double* p, const TSeries& S, F&& Visit) {
  const std::size_t n = S.Size();
  const double dt = S.dTimeStep;
  double g[8] = {};
  if constexpr (M == TFitModel::fmLine || M == TFitModel::fmParabola) {
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(i) * dt;
      g[0] = 1, g[1] = t, g[2] = t * t;
      Visit(i, ModelValue(M, p, t), static_cast<const double*>(g));
    }
    return;
  } else {
    double tau = INFINITY, T = INFINITY, phi = 0;
    if constexpr (M == TFitModel::fmSine) T = p[2], phi = p[3];
    if constexpr (M == TFitModel::fmDampedSine) tau = p[2], T = p[3], phi = p[4];
    if constexpr (M == TFitModel::fmExponential) tau = p[2];
    const double w = std::isfinite(T) ? TWO_PI / T : 0.0, A = p[1];
    // The constant factors of the derivatives by tau and T, divided once.
    const double kTau = A / (tau * tau), kT = A * w / T;
    const double de = std::exp(-dt / tau), cw = std::cos(w * dt), sw = std::sin(w * dt);
    double e = 1, s = 0, c = 1;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(i) * dt;
      if (i % 256 == 0) {
        e = std::exp(-t / tau);
        s = std::sin(w * t + phi);
        c = std::cos(w * t + phi);
      }
      double v;
      if constexpr (M == TFitModel::fmSine) {
        v = p[0] + A * s;
        g[0] = 1, g[1] = s, g[2] = -kT * c * t, g[3] = A * c;
      } else if constexpr (M == TFitModel::fmDampedSine) {
        v = p[0] + A * e * s;
        g[0] = 1, g[1] = e * s, g[2] = kTau * e * s * t, g[3] = -kT * e * c * t, g[4] = A * e * c;
      } else {
        v = p[0] + A * e;
        g[0] = 1, g[1] = e, g[2] = kTau * e * t;
      }
      Visit(i, v, static_cast<const double*>(g));
      e *= de;
      const double s1 = s * cw + c * sw;
      c = c * cw - s * sw;
      s = s1;
    }
  }
}

template <class F> void Sweep(TFitModel M, const double* p, const TSeries& S, F&& Visit) {
  switch (M) {
  case TFitModel::fmLine:
    return SweepOf<TFitModel::fmLine>(p, S, Visit);
  case TFitModel::fmParabola:
    return SweepOf<TFitModel::fmParabola>(p, S, Visit);
  case TFitModel::fmSine:
    return SweepOf<TFitModel::fmSine>(p, S, Visit);
  case TFitModel::fmDampedSine:
    return SweepOf<TFitModel::fmDampedSine>(p, S, Visit);
  case TFitModel::fmExponential:
    return SweepOf<TFitModel::fmExponential>(p, S, Visit);
  }
}

// What one pass over the samples gives a least-squares step and the covariance: the residuals'
// sum of squares, J^T r and the lower triangle of J^T J (r = sample - model).
struct TNormalSums {
  double jtj[8][8] = {};
  double jtr[8] = {};
  double ss = 0;
};

template <TFitModel M>
TNormalSums NormalSumsOf(const double* p, const TSeries& S, std::span<double> Residuals) {
  constexpr int K = PARAMETER_COUNT<M>;
  // Sums in local arrays of a size known here, which the compiler keeps in registers.
  double jtj[K][K] = {}, jtr[K] = {}, ss = 0;
  const bool bKeep = !Residuals.empty();
  SweepOf<M>(p, S, [&](std::size_t i, double v, const double* g) {
    const double res = S.Values[i] - v;
    if (bKeep) Residuals[i] = res;
    ss += res * res;
    for (int a = 0; a < K; ++a) {
      jtr[a] += g[a] * res;
      for (int b = 0; b <= a; ++b)
        jtj[a][b] += g[a] * g[b];
    }
  });
  TNormalSums t;
  t.ss = ss;
  for (int a = 0; a < K; ++a) {
    t.jtr[a] = jtr[a];
    for (int b = 0; b <= a; ++b)
      t.jtj[a][b] = jtj[a][b];
  }
  return t;
}

// The sums at parameters p; the residuals are written to Residuals when it is not empty.
TNormalSums NormalSums(TFitModel M, const double* p, const TSeries& S,
                       std::span<double> Residuals = {}) {
  switch (M) {
  case TFitModel::fmLine:
    return NormalSumsOf<TFitModel::fmLine>(p, S, Residuals);
  case TFitModel::fmParabola:
    return NormalSumsOf<TFitModel::fmParabola>(p, S, Residuals);
  case TFitModel::fmSine:
    return NormalSumsOf<TFitModel::fmSine>(p, S, Residuals);
  case TFitModel::fmDampedSine:
    return NormalSumsOf<TFitModel::fmDampedSine>(p, S, Residuals);
  case TFitModel::fmExponential:
    return NormalSumsOf<TFitModel::fmExponential>(p, S, Residuals);
  }
  return {};
}

// The column-pivoting QR of the Jacobian, handing out only its n x n
// triangle R and the first n components of Q^T f: that is all a
// Levenberg-Marquardt step reads of it. The m rows (one per sample) are
// factored in blocks small enough to stay in the cache, and the stacked
// triangles of the blocks once more with column pivoting: the same R and
// permutation as one QR of the whole (up to the signs of R's rows), in one
// pass over the Jacobian instead of one per column.
class TCompactQR {
public:
  using Final = Eigen::ColPivHouseholderQR<Eigen::MatrixXd>;
  using MatrixType = Eigen::MatrixXd;
  using Scalar = double;
  using StorageIndex = Final::PermutationType::StorageIndex;

  // What Q^T f the step asks for: a vector of m values whose first n are
  // those of Q^T f (the step reads no more of it).
  struct TQAdjoint {
    const TCompactQR& QR;
    auto operator*(const Eigen::VectorXd& f) const;
  };
  struct TQ {
    const TCompactQR& QR;
    TQAdjoint adjoint() const { return {QR}; }
  };

  explicit TCompactQR(const Eigen::MatrixXd& J) : FJ(J), FBlocks(Workspace()) {
    const Eigen::Index m = J.rows(), n = J.cols();
    nBlocks = (m + BLOCK - 1) / BLOCK;
    if (FBlocks.size() < std::size_t(nBlocks)) FBlocks.resize(std::size_t(nBlocks));
    Eigen::MatrixXd stacked = Eigen::MatrixXd::Zero(nBlocks * n, n);
    for (Eigen::Index b = 0; b < nBlocks; ++b) {
      const Eigen::Index first = b * BLOCK, rows = std::min(BLOCK, m - first);
      Eigen::HouseholderQR<Eigen::MatrixXd>& qr = FBlocks[std::size_t(b)];
      qr.compute(J.middleRows(first, rows));
      const Eigen::Index k = std::min(rows, n);
      stacked.block(b * n, 0, k, n) = qr.matrixQR().topRows(k).triangularView<Eigen::Upper>();
    }
    nRows = m;
    FFinal.compute(stacked);
    FR = FFinal.matrixQR().topRows(n).triangularView<Eigen::Upper>();
  }
  Eigen::ComputationInfo info() const { return FFinal.info(); }
  const MatrixType& matrixR() const { return FR; }
  const Final::PermutationType& colsPermutation() const { return FFinal.colsPermutation(); }
  Eigen::Index rank() const { return FFinal.rank(); }
  TQ matrixQ() const { return {*this}; }

private:
  static constexpr Eigen::Index BLOCK = 2048;

  // The first n components of Q^T f, and zeros for the rest, written straight
  // into the step's vector.
  auto QtF(const Eigen::VectorXd& f) const {
    const Eigen::VectorXd head = QtFHead(f);
    return Eigen::VectorXd::NullaryExpr(
        nRows, [head](Eigen::Index i) { return i < head.size() ? head[i] : 0.0; });
  }
  Eigen::VectorXd QtFHead(const Eigen::VectorXd& f) const {
    const Eigen::Index n = FR.cols();
    if (FFinal.rank() == n) {
      // J P = Q1 R, so the first n components of Q^T f are R^-T P^T J^T f:
      // n dot products over the samples instead of every block's reflections.
      const Eigen::VectorXd jtf = FJ.transpose() * f;
      return FR.triangularView<Eigen::Upper>().transpose().solve(
          FFinal.colsPermutation().transpose() * jtf);
    }
    Eigen::VectorXd heads = Eigen::VectorXd::Zero(nBlocks * n);
    for (Eigen::Index b = 0; b < nBlocks; ++b) {
      const Eigen::Index first = b * BLOCK, rows = std::min(BLOCK, nRows - first);
      const Eigen::HouseholderQR<Eigen::MatrixXd>& qr = FBlocks[std::size_t(b)];
      Eigen::VectorXd part = f.segment(first, rows);
      part.applyOnTheLeft(qr.householderQ().adjoint());
      const Eigen::Index k = std::min(rows, n);
      heads.segment(b * n, k) = part.head(k);
    }
    heads.applyOnTheLeft(FFinal.householderQ().adjoint());
    return heads.head(n);
  }
  // The blocks' factors are kept per thread for the next step: a step makes
  // one QR at a time, and fresh ones every step cost their page faults.
  static std::vector<Eigen::HouseholderQR<Eigen::MatrixXd>>& Workspace() {
    thread_local std::vector<Eigen::HouseholderQR<Eigen::MatrixXd>> blocks;
    return blocks;
  }
  const Eigen::MatrixXd& FJ; // the step keeps it unchanged while it uses the factors
  std::vector<Eigen::HouseholderQR<Eigen::MatrixXd>>& FBlocks;
  Eigen::Index nBlocks = 0, nRows = 0;
  Final FFinal;
  MatrixType FR;
};

auto TCompactQR::TQAdjoint::operator*(const Eigen::VectorXd& f) const {
  return QR.QtF(f);
}

struct TFunctor {
  using QRSolver = TCompactQR;
  using Scalar = double;
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;
  void Reset(TFitModel AModel, const TSeries& AS, int nParameters,
             const std::atomic<bool>* ACancel) {
    M = AModel;
    S = &AS;
    pCancel = ACancel;
    m_inputs = nParameters;
    m_values = int(AS.Size());
  }
  int inputs() const { return m_inputs; }
  int values() const { return m_values; }
  // A negative answer stops the search.
  bool Cancelled() const { return pCancel && pCancel->load(std::memory_order_relaxed); }
  int operator()(const InputType& x, ValueType& f) const {
    if (Cancelled()) return -1;
    Sweep(M, x.data(), *S,
          [&](std::size_t i, double v, const double*) { f[Eigen::Index(i)] = v - S->Values[i]; });
    return 0;
  }
  int df(const InputType& x, JacobianType& J) const {
    if (Cancelled()) return -1;
    const int k = m_inputs;
    Sweep(M, x.data(), *S, [&](std::size_t i, double, const double* g) {
      for (int c = 0; c < k; ++c)
        J(Eigen::Index(i), c) = g[c];
    });
    return 0;
  }
  TFitModel M = TFitModel::fmLine;
  const TSeries* S = nullptr;
  const std::atomic<bool>* pCancel = nullptr;
  int m_inputs = 1, m_values = 1;
};

// The search and its arrays (a Jacobian of a row per sample among them) are
// kept per thread: a fit of a run as long as the last one then touches no
// fresh memory, which costs more than its arithmetic.
struct TSearch {
  TFunctor Functor;
  Eigen::LevenbergMarquardt<TFunctor> LM{Functor};
};

// Least-squares coefficients of y on k basis functions, taken from the
// gradient of a model at fixed parameters, through the normal equations (a
// few columns, many rows).
template <class F>
Eigen::VectorXd LinearCoefficients(const TSeries& S, TFitModel M, const std::vector<double>& p,
                                   int k, F&& Basis) {
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(k, k);
  Eigen::VectorXd b = Eigen::VectorXd::Zero(k);
  double row[8];
  Sweep(M, p.data(), S, [&](std::size_t i, double, const double* g) {
    Basis(g, row);
    for (int r = 0; r < k; ++r) {
      b[r] += row[r] * S.Values[i];
      for (int c = 0; c < k; ++c)
        A(r, c) += row[r] * row[c];
    }
  });
  return A.colPivHouseholderQr().solve(b);
}

double WrapPhase(double phi) {
  phi = std::remainder(phi, TWO_PI);
  return phi <= -std::numbers::pi ? phi + TWO_PI : phi;
}

// Starting values from the landmarks of the data and szHow they were found;
// an empty vector and the reason in WhyNot when there are none.
std::vector<double> StartingValues(TFitModel Model, const TSeries& S,
                                   const TFitLandmarks* pLandmarks, std::string& szHow,
                                   TMessage& WhyNot) {
  const double duration = S.EndTime() - S.dStartTime;
  if (Model == TFitModel::fmExponential) {
    // Three means, at the start, the middle and the end: for c + A e^(-t/tau)
    // their differences shrink by e^(-dt/tau).
    const std::size_t n = S.Size(), w = std::max<std::size_t>(1, n / 10);
    auto meanAt = [&](std::size_t first) {
      double s = 0;
      for (std::size_t i = first; i < first + w; ++i)
        s += S.Values[i];
      return s / double(w);
    };
    const std::size_t mid = (n - w) / 2;
    const double y1 = meanAt(0), y2 = meanAt(mid), y3 = meanAt(n - w);
    const double ratio = (y3 - y2) / (y2 - y1);
    if (!(ratio > 0) || ratio == 1 || !std::isfinite(ratio)) {
      WhyNot = TMessage(QT_TRANSLATE_NOOP(
          "Analysis", "the data do not rise or fall steadily as an exponential does"));
      return {};
    }
    const double tau = -double(mid) * S.dTimeStep / std::log(ratio);
    if (std::abs(tau) > 100 * duration) {
      WhyNot = TMessage(QT_TRANSLATE_NOOP(
          "Analysis", "the data change too steadily for an exponential (a straight line fits)"));
      return {};
    }
    const Eigen::VectorXd ca =
        LinearCoefficients(S, TFitModel::fmExponential, {0, 1, tau}, 2,
                           [](const double* g, double* r) { r[0] = 1, r[1] = g[1]; });
    szHow = "tau from the means at the start, the middle and the end of the range";
    return {ca[0], ca[1], tau};
  }
  // The sines: the period from the crossings, or from the spectrum when there
  // are too few; tau from the envelope; c, A and phi then by linear least
  // squares, which the period and tau leave linear.
  TOscillation oscHere;
  TPeriodResult periodHere;
  if (!pLandmarks) {
    oscHere = FindOscillation(S);
    periodHere = MeasurePeriod(S, oscHere);
  }
  const TOscillation& osc = pLandmarks ? pLandmarks->Oscillation : oscHere;
  const TPeriodResult& period = pLandmarks ? pLandmarks->Period : periodHere;
  double T = period.Period.dValue;
  std::string szPeriod = "T from the crossings of the rest level";
  if (!std::isfinite(T)) {
    const TSpectrumResult spectrum = ComputeSpectrum(S);
    if (!spectrum || spectrum.aPeaks.empty()) {
      WhyNot = TMessage(QT_TRANSLATE_NOOP("Analysis", "no period to start from: %1"))
                   .Arg(osc ? period.Reason : osc.Reason);
      return {};
    }
    T = 1 / spectrum.aPeaks[0].Frequency.dValue;
    szPeriod = "T from the strongest peak of the spectrum";
  }
  double tau = 10 * duration;
  std::string szTau;
  if (Model == TFitModel::fmDampedSine) {
    const TEnvelopeResult env = pLandmarks ? pLandmarks->Envelope : MeasureEnvelope(S, osc, period);
    if (env.Tau.Known()) {
      tau = env.Tau.dValue;
      szTau = ", tau from the envelope";
    } else {
      szTau = ", tau from ten times the range (no decay measured)";
    }
  }
  const bool bDamped = Model == TFitModel::fmDampedSine;
  // With A = 1 and phi = 0 the gradient by A is e sin(wt) and the one by phi
  // e cos(wt): the basis of the linear fit.
  const Eigen::VectorXd cab =
      bDamped ? LinearCoefficients(
                    S, Model, {0, 1, tau, T, 0}, 3,
                    [](const double* g, double* r) { r[0] = 1, r[1] = g[1], r[2] = g[4]; })
              : LinearCoefficients(S, Model, {0, 1, T, 0}, 3, [](const double* g, double* r) {
                  r[0] = 1, r[1] = g[1], r[2] = g[3];
                });
  const double A = std::hypot(cab[1], cab[2]), phi = std::atan2(cab[2], cab[1]);
  szHow = szPeriod + szTau + ", c, A and phi by linear least squares";
  if (bDamped) return {cab[0], A, tau, T, phi};
  return {cab[0], A, T, phi};
}

// The scratch slot of the fit's residuals.
constexpr int RESIDUAL_SLOT = 5;

// Samples the search of a long range works on: every stride-th one, so that each of its steps
// (a QR of a row per sample) stays short; the search's optimum is then carried to the whole
// range by Refine. A sine keeps at least 16 samples per period.
constexpr std::size_t SEARCH_SAMPLES = 20000;
std::size_t SearchStride(TFitModel Model, const TSeries& S, const Eigen::VectorXd& x) {
  const std::size_t n = S.Size();
  std::size_t stride = (n + SEARCH_SAMPLES - 1) / SEARCH_SAMPLES;
  const int iT = Model == TFitModel::fmSine ? 2 : Model == TFitModel::fmDampedSine ? 3 : -1;
  if (iT >= 0) {
    const double perPeriod = std::abs(x[iT]) / S.dTimeStep / 16;
    stride = std::min(stride, std::size_t(std::max(1.0, std::isfinite(perPeriod) ? perPeriod : 1)));
  }
  return std::max<std::size_t>(stride, 1);
}

// Carries a least-squares optimum found on part of the samples to all of them: damped
// Gauss-Newton steps on the normal equations, with columns scaled to unit norm, each step one
// pass over the samples and no Jacobian kept. From so close a start it takes a few steps. It
// ends once the next Gauss-Newton step would move the parameters by less than REFINE_TOLERANCE
// of their standard uncertainty (that step is then not taken: what it would change lies far
// inside the stated u). The damping follows the gain of each step against the one its
// quadratic model promised, so that a step that fails is not followed by one that fails again.
// The number of passes is returned; x is left at the best point found.
constexpr double REFINE_TOLERANCE = 0.01;
int Refine(TFitModel Model, const TSeries& S, int k, Eigen::VectorXd& x,
           const std::atomic<bool>* pCancel) {
  auto sums = [&](const Eigen::VectorXd& p) { return NormalSums(Model, p.data(), S); };
  const double dof = double(S.Size()) - double(k);
  const int iTau =
      Model == TFitModel::fmDampedSine || Model == TFitModel::fmExponential ? 2 : -1;
  TNormalSums at = sums(x);
  int passes = 1;
  double lambda = 0, growth = 2;
  for (int step = 0; step < 30; ++step) {
    if (pCancel && pCancel->load(std::memory_order_relaxed)) break;
    Eigen::VectorXd scale(k), rhs(k);
    Eigen::MatrixXd C(k, k);
    for (int a = 0; a < k; ++a)
      scale[a] = at.jtj[a][a] > 0 ? 1 / std::sqrt(at.jtj[a][a]) : 0.0;
    if (!scale.allFinite() || (scale.array() == 0).any()) break;
    for (int a = 0; a < k; ++a) {
      rhs[a] = at.jtr[a] * scale[a];
      for (int b = 0; b <= a; ++b)
        C(a, b) = C(b, a) = at.jtj[a][b] * scale[a] * scale[b];
    }
    // The undamped step's length in units of the parameters' standard uncertainties (their
    // covariance is the residual variance over J^T J): d0^T C d0 / s^2 = d0 . rhs / s^2.
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(C);
    const Eigen::VectorXd d0 = lu.solve(rhs);
    const double s2 = at.ss / dof;
    if (d0.allFinite() && s2 > 0 && d0.dot(rhs) <= REFINE_TOLERANCE * REFINE_TOLERANCE * s2)
      break;
    const Eigen::VectorXd d =
        lambda == 0 ? d0
                    : Eigen::VectorXd((C + lambda * Eigen::MatrixXd::Identity(k, k))
                                          .fullPivLu()
                                          .solve(rhs));
    if (!d.allFinite()) break;
    Eigen::VectorXd trial = x + (scale.array() * d.array()).matrix();
    // A time constant is stepped in its inverse, in which the model is smooth through no decay
    // at all: stepped in tau itself, a run that barely decays would only double tau each step.
    if (iTau >= 0) trial[iTau] = x[iTau] / (1 - scale[iTau] * d[iTau] / x[iTau]);
    const TNormalSums there = sums(trial);
    ++passes;
    if (std::isfinite(there.ss) && there.ss <= at.ss) {
      const double gain = at.ss - there.ss;
      // The reduction the step's quadratic model promised: d . rhs + lambda |d|^2.
      const double promised = d.dot(rhs) + lambda * d.squaredNorm();
      const double rho = promised > 0 ? gain / promised : 1;
      x = trial;
      at = there;
      lambda *= std::max(1.0 / 3, 1 - std::pow(2 * rho - 1, 3));
      if (lambda < 1e-9) lambda = 0;
      growth = 2;
      if (gain <= 1e-12 * at.ss) break;
    } else {
      lambda = lambda == 0 ? 1e-3 : lambda * growth;
      growth *= 2;
      if (lambda > 1e6) break;
    }
  }
  return passes;
}

} // namespace

double SignificanceThreshold(std::size_t nSamples) {
  // Under noise alone (A/u)^2 is near chi-square with 2 degrees of freedom at
  // each of about n/2 frequencies: P(max > z) ~ (n/2) exp(-z^2/2) = 1e-3.
  return std::sqrt(2 * std::log(500.0 * double(std::max<std::size_t>(nSamples, 2))));
}

TRunsTest RunsTest(std::span<const double> aResiduals, double dThreshold) {
  TRunsTest t;
  int last = 0;
  for (double r : aResiduals) {
    if (!(std::abs(r) > dThreshold)) continue;
    const int sign = r > 0 ? 1 : -1;
    (sign > 0 ? t.nPositive : t.nNegative)++;
    if (sign != last) ++t.nRuns;
    last = sign;
  }
  const double np = double(t.nPositive), nm = double(t.nNegative), n = np + nm;
  if (t.nPositive < 5 || t.nNegative < 5) return t;
  t.dExpected = 2 * np * nm / n + 1;
  const double var = (t.dExpected - 1) * (t.dExpected - 2) / (n - 1);
  t.dZ = var > 0 ? (double(t.nRuns) - t.dExpected) / std::sqrt(var) : NO_VALUE;
  return t;
}

namespace {

// Marks r as not describing the data when its residuals are far from the
// noise or a parameter is lost in its own uncertainty. The noise is the larger
// of the sample uncertainty and the residuals' own sample-to-sample scatter
// (which a smooth misfit does not raise).
void JudgeFit(const TSeries& S, std::span<const double> aResiduals, TFitResult& r) {
  // The residuals' scatter from their second differences, whose variance is
  // 6 sigma^2 for white noise and which a smooth misfit barely raises. Their
  // root mean square, not their median: noise below a count flickers on only
  // a few samples, which a median would not see.
  double d2 = 0;
  const std::size_t n = aResiduals.size();
  for (std::size_t i = 2; i < n; ++i) {
    const double d = aResiduals[i] - 2 * aResiduals[i - 1] + aResiduals[i - 2];
    d2 += d * d;
  }
  const double scatter = n > 2 ? std::sqrt(d2 / double(n - 2) / 6) : 0.0;
  r.dNoise = std::max(S.dSampleUncertainty, scatter);
  const double nu = double(std::max<std::size_t>(r.nDof, 1));
  r.dChi2Noise = r.dRmse * r.dRmse * double(aResiduals.size()) / nu / (r.dNoise * r.dNoise);
  // Twice the noise variance, or four standard deviations of chi2/nu on few samples.
  const double limit = std::max(2.0, 1 + 4 * std::sqrt(2 / nu));
  // Three quarters of a count: a model that follows the motion leaves only
  // rounding (half a count) and its own small error below it, so what lies
  // beyond is noise, or the model's fault.
  const TRunsTest runs = RunsTest(aResiduals, 0.75 * S.dSampleUncertainty * std::sqrt(12.0));
  r.dRunsZ = runs.dZ;
  auto misfit = [&](TMessage Why) {
    r.bDescribesData = false;
    r.Misfit = TMessage(QT_TRANSLATE_NOOP("Analysis", "the model does not describe the data: %1"))
                   .Arg(Why);
  };
  if (r.dChi2Noise > limit) {
    misfit(TMessage(QT_TRANSLATE_NOOP("Analysis",
                                      "the residuals are %1 times the noise of %2 (chi2/nu = %3)"))
               .Number(std::sqrt(r.dChi2Noise), 2)
               .Number(r.dNoise, 2)
               .Number(r.dChi2Noise, 3));
    return;
  }
  // Far fewer runs than noise gives, and not by chance: rounding that
  // flickers near an extreme makes a long run's count a little short.
  if (std::isfinite(runs.dZ) && runs.dZ < -4 && runs.nRuns < 0.8 * runs.dExpected) {
    misfit(TMessage(QT_TRANSLATE_NOOP("Analysis", "the residuals keep their sign over long "
                                                  "stretches (%1 runs where noise gives %2)"))
               .Arg(runs.nRuns)
               .Number(runs.dExpected, 3));
    return;
  }
  // The scale parameters: an amplitude, a period or a time constant lost in
  // its uncertainty is not measured (an offset, a slope or a phase may be 0).
  for (const TFitParameter& p : r.aParameters) {
    if (p.szName != "A" && p.szName != "T" && p.szName != "tau") continue;
    if (p.Value.dUncertainty > std::abs(p.Value.dValue)) {
      misfit(TMessage(p.szName == "A"   ? QT_TRANSLATE_NOOP("Analysis", "u(A) exceeds A")
                      : p.szName == "T" ? QT_TRANSLATE_NOOP("Analysis", "u(T) exceeds T")
                                        : QT_TRANSLATE_NOOP("Analysis", "u(tau) exceeds tau")));
      return;
    }
  }
  if (r.Model == TFitModel::fmSine || r.Model == TFitModel::fmDampedSine) {
    const TFitParameter* A = r.Parameter("A");
    const double z = SignificanceThreshold(aResiduals.size());
    if (A && A->Value.dValue < z * A->Value.dUncertainty)
      misfit(TMessage(QT_TRANSLATE_NOOP("Analysis", "the oscillation found does not stand out "
                                                    "of the noise (A = %1 u(A), %2 needed)"))
                 .Number(A->Value.dValue / A->Value.dUncertainty, 2)
                 .Number(z, 2));
  }
}

} // namespace

const char* FitModelName(TFitModel Model) {
  return Info(Model).szName;
}

const char* FitModelFormula(TFitModel Model) {
  return Info(Model).szFormula;
}

std::vector<std::string> FitParameterNames(TFitModel Model) {
  std::vector<std::string> names;
  for (const auto& [name, unit] : Info(Model).aParameters)
    names.emplace_back(name);
  return names;
}

std::optional<TFitModel> FitModelFromName(std::string_view sz) {
  for (const TModelInfo& m : Models())
    if (sz == m.szName) return m.Model;
  return std::nullopt;
}

double TFitResult::Evaluate(double dTime) const {
  if (!bOk) return NO_VALUE;
  double p[8];
  for (std::size_t k = 0; k < aParameters.size() && k < 8; ++k)
    p[k] = aParameters[k].Value.dValue;
  return ModelValue(this->Model, p, dTime - dTimeOrigin);
}

const TFitParameter* TFitResult::Parameter(std::string_view szName) const {
  for (const TFitParameter& p : aParameters)
    if (p.szName == szName) return &p;
  return nullptr;
}

TFitResult FitCurve(const TSeries& S, TFitModel Model) {
  return Fit(S, Model, nullptr, nullptr);
}

TFitResult FitCurve(const TSeries& S, TFitModel Model, const TOscillation& Oscillation,
                    const TPeriodResult& Period, const TEnvelopeResult& Envelope,
                    const std::atomic<bool>* pCancel) {
  const TFitLandmarks landmarks{Oscillation, Period, Envelope};
  return Fit(S, Model, &landmarks, pCancel);
}

namespace {

TFitResult Fit(const TSeries& S, TFitModel Model, const TFitLandmarks* pLandmarks,
               const std::atomic<bool>* pCancel) {
  TFitResult r;
  r.Model = Model;
  r.dTimeOrigin = S.dStartTime;
  const TModelInfo& info = Info(Model);
  const int k = int(info.aParameters.size());
  auto fail = [&](const TMessage& Why) {
    r.Fail(Why);
    for (const auto& [name, unit] : info.aParameters)
      r.aParameters.push_back({name, unit, TQuantity::None(Why)});
    return r;
  };
  const bool bLinear = Model == TFitModel::fmLine || Model == TFitModel::fmParabola;
  if (TMessage why = CheckSeries(S, std::size_t(k) + 2, !bLinear); !why.Empty()) return fail(why);
  const std::size_t n = S.Size();

  Eigen::VectorXd x(k);
  std::string szHow;
  if (bLinear) {
    // Straight least squares, in the time from the range's start.
    auto t = [&](std::size_t i) { return double(i) * S.dTimeStep; };
    auto y = [&](std::size_t i) { return S.Values[i]; };
    if (Model == TFitModel::fmLine) {
      const TLineFit line = FitLineOf(n, t, y, [](std::size_t) { return 1.0; });
      x[0] = line.a;
      x[1] = line.b;
    } else {
      const TPolynomialFit<2> parabola = FitPolynomialOf<2>(n, t, y);
      for (int c = 0; c < k; ++c)
        x[c] = parabola.c[c];
    }
    szHow = "linear least squares";
  } else {
    TMessage whyNot;
    const std::vector<double> start = StartingValues(Model, S, pLandmarks, szHow, whyNot);
    if (start.empty()) return fail(whyNot);
    for (int c = 0; c < k; ++c)
      x[c] = start[std::size_t(c)];
    // A long range is searched on part of its samples, then refined on all.
    const std::size_t stride = SearchStride(Model, S, x);
    TSeries searched = S;
    thread_local std::vector<double> thinned;
    if (stride > 1) {
      thinned.clear();
      for (std::size_t i = 0; i < n; i += stride)
        thinned.push_back(S.Values[i]);
      searched.Values = thinned;
      searched.dTimeStep = S.dTimeStep * double(stride);
    }
    thread_local TSearch search;
    search.Functor.Reset(Model, searched, k, pCancel);
    Eigen::LevenbergMarquardt<TFunctor>& lm = search.LM;
    lm.resetParameters();
    lm.setMaxfev(100 * (k + 1));
    lm.setXtol(1e-10);
    lm.setFtol(1e-12);
    const Eigen::LevenbergMarquardtSpace::Status status = lm.minimize(x);
    r.nEvaluations = int(lm.nfev());
    if (status == Eigen::LevenbergMarquardtSpace::UserAsked)
      return fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the fit was stopped before its end")));
    if (status == Eigen::LevenbergMarquardtSpace::TooManyFunctionEvaluation)
      return fail(
          TMessage(QT_TRANSLATE_NOOP("Analysis", "the fit did not converge in %1 evaluations"))
              .Arg(lm.nfev()));
    if (status == Eigen::LevenbergMarquardtSpace::ImproperInputParameters || !x.allFinite())
      return fail(TMessage(QT_TRANSLATE_NOOP(
          "Analysis", "the fit could not start from the values found in the data")));
    if (stride > 1) {
      r.nEvaluations += Refine(Model, S, k, x, pCancel);
      if (pCancel && pCancel->load())
        return fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the fit was stopped before its end")));
    }
    szHow = "Levenberg-Marquardt from starting values found in the data (" + szHow + ")";
    if (stride > 1)
      szHow += " on every " + std::to_string(stride) +
               "th sample, then Gauss-Newton steps on all of them";
  }

  // The covariance from the Jacobian at the solution, scaled by the residual
  // variance. The residuals are kept for the judgement of the fit.
  const std::span<double> residuals = ScratchBuffer(RESIDUAL_SLOT, n);
  const TNormalSums sums = NormalSums(Model, x.data(), S, residuals);
  const auto& jtj = sums.jtj;
  const double ss = sums.ss;
  // The columns are scaled to unit norm before the inversion: the
  // derivatives by tau and by T of a long high-Q run differ by ten orders of
  // magnitude, which an unscaled matrix reads as a singular one.
  Eigen::VectorXd scale(k);
  for (int a = 0; a < k; ++a)
    scale[a] = jtj[a][a] > 0 ? 1 / std::sqrt(jtj[a][a]) : 0.0;
  Eigen::MatrixXd C(k, k);
  for (int a = 0; a < k; ++a)
    for (int b = 0; b <= a; ++b)
      C(a, b) = C(b, a) = jtj[a][b] * scale[a] * scale[b];
  r.nDof = n - std::size_t(k);
  const double s2 = ss / double(r.nDof);
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(C);
  if (!scale.allFinite() || (scale.array() == 0).any() || !lu.isInvertible())
    return fail(TMessage(
        QT_TRANSLATE_NOOP("Analysis", "the parameters cannot be told apart on this range")));
  const Eigen::MatrixXd inverse = lu.inverse();
  // A variance that rounding has made 0 or negative: the matrix is singular in all but name.
  // (Data the model meets exactly leave no residual variance: their u are 0, rightly.)
  const Eigen::MatrixXd cov = scale.asDiagonal() * inverse * scale.asDiagonal() * s2;
  if (!cov.allFinite() || (inverse.diagonal().array() <= 0).any())
    return fail(TMessage(
        QT_TRANSLATE_NOOP("Analysis", "the parameters cannot be told apart on this range")));

  // One sign of A and one period per phase.
  if (Model == TFitModel::fmSine || Model == TFitModel::fmDampedSine) {
    const int iT = Model == TFitModel::fmSine ? 2 : 3, iPhi = iT + 1;
    if (x[iT] < 0) {
      x[iT] = -x[iT];
      x[1] = -x[1];
      x[iPhi] = -x[iPhi];
    }
    if (x[1] < 0) {
      x[1] = -x[1];
      x[iPhi] += std::numbers::pi;
    }
    x[iPhi] = WrapPhase(x[iPhi]);
  }
  for (int c = 0; c < k; ++c) {
    const auto& [name, unit] = info.aParameters[std::size_t(c)];
    r.aParameters.push_back({name, unit, TQuantity::Of(x[c], std::sqrt(cov(c, c)))});
  }
  r.dRmse = std::sqrt(ss / double(n));
  r.dChi2PerDof = s2 / (S.dSampleUncertainty * S.dSampleUncertainty);
  r.bOk = true;
  JudgeFit(S, residuals.first(n), r);
  r.szMethod = std::string(info.szFormula) + " with t from " + FormatNumber(S.dStartTime) +
               " s, fitted to " + std::to_string(n) + " samples by " + szHow +
               "; u from the covariance scaled by the residual variance; chi2/nu with u = " +
               FormatNumber(S.dSampleUncertainty, 3) +
               " per sample; judged against the noise of max(u, the residuals' own scatter), "
               "the runs of the residuals' signs beyond 3/4 of a count and the parameters' u";
  return r;
}

} // namespace
