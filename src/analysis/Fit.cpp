#include "analysis/Fit.h"

#include "analysis/Envelope.h"
#include "analysis/Oscillation.h"
#include "analysis/Period.h"
#include "analysis/Spectrum.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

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

// The model at time t (from the range start) with parameters p, and when
// grad is given its derivatives by each parameter.
double ModelValue(TFitModel Model, const double* p, double t, double* grad) {
  switch (Model) {
  case TFitModel::fmLine:
    if (grad) grad[0] = 1, grad[1] = t;
    return p[0] + p[1] * t;
  case TFitModel::fmParabola:
    if (grad) grad[0] = 1, grad[1] = t, grad[2] = t * t;
    return p[0] + p[1] * t + p[2] * t * t;
  case TFitModel::fmSine: {
    const double th = TWO_PI * t / p[2] + p[3], s = std::sin(th), c = std::cos(th);
    if (grad) {
      grad[0] = 1;
      grad[1] = s;
      grad[2] = -p[1] * c * TWO_PI * t / (p[2] * p[2]);
      grad[3] = p[1] * c;
    }
    return p[0] + p[1] * s;
  }
  case TFitModel::fmDampedSine: {
    const double e = std::exp(-t / p[2]);
    const double th = TWO_PI * t / p[3] + p[4], s = std::sin(th), c = std::cos(th);
    if (grad) {
      grad[0] = 1;
      grad[1] = e * s;
      grad[2] = p[1] * e * s * t / (p[2] * p[2]);
      grad[3] = -p[1] * e * c * TWO_PI * t / (p[3] * p[3]);
      grad[4] = p[1] * e * c;
    }
    return p[0] + p[1] * e * s;
  }
  case TFitModel::fmExponential: {
    const double e = std::exp(-t / p[2]);
    if (grad) {
      grad[0] = 1;
      grad[1] = e;
      grad[2] = p[1] * e * t / (p[2] * p[2]);
    }
    return p[0] + p[1] * e;
  }
  }
  return NO_VALUE;
}

struct TFunctor : Eigen::DenseFunctor<double> {
  TFunctor(TFitModel AModel, const TSeries& AS, int nParameters)
      : Eigen::DenseFunctor<double>(nParameters, int(AS.Size())), M(AModel), S(AS) {}
  int operator()(const InputType& x, ValueType& f) const {
    for (std::size_t i = 0; i < S.Size(); ++i)
      f[Eigen::Index(i)] = ModelValue(M, x.data(), double(i) * S.dTimeStep, nullptr) - S.Values[i];
    return 0;
  }
  int df(const InputType& x, JacobianType& J) const {
    double g[8];
    for (std::size_t i = 0; i < S.Size(); ++i) {
      ModelValue(M, x.data(), double(i) * S.dTimeStep, g);
      for (int k = 0; k < m_inputs; ++k)
        J(Eigen::Index(i), k) = g[k];
    }
    return 0;
  }
  TFitModel M;
  const TSeries& S;
};

// Least-squares coefficients of y on the given basis functions of t, through
// the normal equations (a few columns, many rows).
Eigen::VectorXd LinearCoefficients(const TSeries& S,
                                   const std::function<void(double, double*)>& basis, int k) {
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(k, k);
  Eigen::VectorXd b = Eigen::VectorXd::Zero(k);
  std::vector<double> row(static_cast<std::size_t>(k));
  for (std::size_t i = 0; i < S.Size(); ++i) {
    basis(double(i) * S.dTimeStep, row.data());
    for (int r = 0; r < k; ++r) {
      b[r] += row[std::size_t(r)] * S.Values[i];
      for (int c = 0; c < k; ++c)
        A(r, c) += row[std::size_t(r)] * row[std::size_t(c)];
    }
  }
  return A.colPivHouseholderQr().solve(b);
}

double WrapPhase(double phi) {
  phi = std::remainder(phi, TWO_PI);
  return phi <= -std::numbers::pi ? phi + TWO_PI : phi;
}

// Starting values from the landmarks of the data; an empty vector and the
// reason when there are none.
std::vector<double> StartingValues(TFitModel Model, const TSeries& S, std::string& szHow) {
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
      szHow = "the data do not rise or fall steadily as an exponential does";
      return {};
    }
    const double tau = -double(mid) * S.dTimeStep / std::log(ratio);
    if (std::abs(tau) > 100 * duration) {
      szHow = "the data change too steadily for an exponential (a straight line fits)";
      return {};
    }
    const Eigen::VectorXd ca = LinearCoefficients(
        S, [&](double t, double* r) { r[0] = 1, r[1] = std::exp(-t / tau); }, 2);
    szHow = "tau from the means at the start, the middle and the end of the range";
    return {ca[0], ca[1], tau};
  }
  // The sines: the period from the crossings, or from the spectrum when there
  // are too few; tau from the envelope; c, A and phi then by linear least
  // squares, which the period and tau leave linear.
  const TOscillation osc = FindOscillation(S);
  const TPeriodResult period = MeasurePeriod(S, osc);
  double T = period.Period.dValue;
  std::string szPeriod = "T from the crossings of the rest level";
  if (!std::isfinite(T)) {
    const TSpectrumResult spectrum = ComputeSpectrum(S);
    if (!spectrum || spectrum.aPeaks.empty()) {
      szHow = "no period to start from: " + (osc ? period.szReason : osc.szReason);
      return {};
    }
    T = 1 / spectrum.aPeaks[0].Frequency.dValue;
    szPeriod = "T from the strongest peak of the spectrum";
  }
  double tau = 10 * duration;
  std::string szTau;
  if (Model == TFitModel::fmDampedSine) {
    const TEnvelopeResult env = MeasureEnvelope(S, osc, period);
    if (env.Tau.Known()) {
      tau = env.Tau.dValue;
      szTau = ", tau from the envelope";
    } else {
      szTau = ", tau from ten times the range (no decay measured)";
    }
  }
  const double w = TWO_PI / T;
  const bool bDamped = Model == TFitModel::fmDampedSine;
  const Eigen::VectorXd cab = LinearCoefficients(
      S,
      [&](double t, double* r) {
        const double e = bDamped ? std::exp(-t / tau) : 1.0;
        r[0] = 1, r[1] = e * std::sin(w * t), r[2] = e * std::cos(w * t);
      },
      3);
  const double A = std::hypot(cab[1], cab[2]), phi = std::atan2(cab[2], cab[1]);
  szHow = szPeriod + szTau + ", c, A and phi by linear least squares";
  if (bDamped) return {cab[0], A, tau, T, phi};
  return {cab[0], A, T, phi};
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
  return ModelValue(this->Model, p, dTime - dTimeOrigin, nullptr);
}

const TFitParameter* TFitResult::Parameter(std::string_view szName) const {
  for (const TFitParameter& p : aParameters)
    if (p.szName == szName) return &p;
  return nullptr;
}

TFitResult FitCurve(const TSeries& S, TFitModel Model) {
  TFitResult r;
  r.Model = Model;
  r.dTimeOrigin = S.dStartTime;
  const TModelInfo& info = Info(Model);
  const int k = int(info.aParameters.size());
  auto fail = [&](const std::string& szWhy) {
    r.Fail(szWhy);
    for (const auto& [name, unit] : info.aParameters)
      r.aParameters.push_back({name, unit, TQuantity::None(szWhy)});
    return r;
  };
  const bool bLinear = Model == TFitModel::fmLine || Model == TFitModel::fmParabola;
  if (std::string why = CheckSeries(S, std::size_t(k) + 2, !bLinear); !why.empty())
    return fail(why);
  const std::size_t n = S.Size();

  Eigen::VectorXd x(k);
  std::string szHow;
  if (bLinear) {
    // Straight least squares on columns scaled by the range's duration, so a
    // long range keeps its digits.
    const double D = std::max(S.EndTime() - S.dStartTime, S.dTimeStep);
    Eigen::MatrixXd X(Eigen::Index(n), k);
    Eigen::VectorXd y(static_cast<Eigen::Index>(n));
    for (std::size_t i = 0; i < n; ++i) {
      const double u = double(i) * S.dTimeStep / D;
      for (int c = 0; c < k; ++c)
        X(Eigen::Index(i), c) = std::pow(u, c);
      y[Eigen::Index(i)] = S.Values[i];
    }
    const Eigen::VectorXd s = X.colPivHouseholderQr().solve(y);
    for (int c = 0; c < k; ++c)
      x[c] = s[c] / std::pow(D, c);
    szHow = "linear least squares";
  } else {
    const std::vector<double> start = StartingValues(Model, S, szHow);
    if (start.empty()) return fail(szHow);
    for (int c = 0; c < k; ++c)
      x[c] = start[std::size_t(c)];
    TFunctor functor(Model, S, k);
    Eigen::LevenbergMarquardt<TFunctor> lm(functor);
    lm.setMaxfev(100 * (k + 1));
    lm.setXtol(1e-10);
    lm.setFtol(1e-12);
    const Eigen::LevenbergMarquardtSpace::Status status = lm.minimize(x);
    r.nIterations = int(lm.iterations());
    if (status == Eigen::LevenbergMarquardtSpace::TooManyFunctionEvaluation)
      return fail("the fit did not converge in " + std::to_string(lm.nfev()) + " evaluations");
    if (status == Eigen::LevenbergMarquardtSpace::ImproperInputParameters || !x.allFinite())
      return fail("the fit could not start from the values found in the data");
    szHow = "Levenberg-Marquardt from starting values found in the data (" + szHow + ")";
  }

  // The covariance from the Jacobian at the solution, scaled by the residual
  // variance.
  Eigen::MatrixXd JtJ = Eigen::MatrixXd::Zero(k, k);
  double ss = 0, g[8];
  for (std::size_t i = 0; i < n; ++i) {
    const double res = S.Values[i] - ModelValue(Model, x.data(), double(i) * S.dTimeStep, g);
    ss += res * res;
    for (int a = 0; a < k; ++a)
      for (int b = 0; b < k; ++b)
        JtJ(a, b) += g[a] * g[b];
  }
  r.nDof = n - std::size_t(k);
  const double s2 = ss / double(r.nDof);
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(JtJ);
  if (!lu.isInvertible()) return fail("the parameters cannot be told apart on this range");
  const Eigen::MatrixXd cov = lu.inverse() * s2;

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
    r.aParameters.push_back({name, unit, TQuantity::Of(x[c], std::sqrt(std::max(cov(c, c), 0.0)))});
  }
  r.dRmse = std::sqrt(ss / double(n));
  r.dChi2PerDof = s2 / (S.dSampleUncertainty * S.dSampleUncertainty);
  r.bOk = true;
  r.szMethod = std::string(info.szFormula) + " with t from " + FormatNumber(S.dStartTime) +
               " s, fitted to " + std::to_string(n) + " samples by " + szHow +
               "; u from the covariance scaled by the residual variance; chi2/nu with u = " +
               FormatNumber(S.dSampleUncertainty, 3) + " per sample";
  return r;
}
