#include "analysis/Period.h"

#include "analysis/OrderStatistics.h"
#include "base/NumberText.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A weighted linear least-squares fit y = X p, each row weighted by 1/u^2.
// The columns are scaled to unit norm before the factorisation, so that a
// column of half-period numbers in the thousands and one of a few seconds
// are told apart as well as they can be.
struct TLinearFit {
  bool bOk = false;
  Eigen::VectorXd p;
  Eigen::MatrixXd Cov; // from the weights alone
  double dChi2 = NO_VALUE;
  int nDof = 0;

  // The factor the covariance is scaled by: the residuals' own scatter about
  // the weights, but never below 1 when a few residuals can line up by chance.
  double Scale() const {
    const double r = nDof > 0 ? std::sqrt(dChi2 / nDof) : 1;
    return nDof >= 10 ? r : std::max(1.0, r);
  }
  double U(int k) const { return std::sqrt(Cov(k, k)) * Scale(); }
  // A coefficient's distance from zero in its own uncertainties.
  double Significance(int k) const { return std::abs(p(k)) / U(k); }
};

TLinearFit SolveWeighted(const Eigen::MatrixXd& X, const Eigen::VectorXd& y,
                         const Eigen::VectorXd& u) {
  TLinearFit f;
  const auto m = X.rows(), k = X.cols();
  if (m <= k) return f;
  Eigen::MatrixXd A = X.array().colwise() / u.array();
  const Eigen::VectorXd b = y.array() / u.array();
  const Eigen::VectorXd norms = A.colwise().norm();
  if (!(norms.minCoeff() > 0) || !norms.allFinite()) return f;
  A = A * norms.cwiseInverse().asDiagonal();
  const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A);
  if (qr.rank() < k) return f;
  const Eigen::VectorXd z = qr.solve(b);
  const Eigen::MatrixXd AtA = A.transpose() * A;
  const Eigen::MatrixXd covZ = AtA.ldlt().solve(Eigen::MatrixXd::Identity(k, k));
  const Eigen::VectorXd inv = norms.cwiseInverse();
  f.p = z.cwiseProduct(inv);
  f.Cov = inv.asDiagonal() * covZ * inv.asDiagonal();
  f.dChi2 = (A * z - b).squaredNorm();
  f.nDof = int(m - k);
  f.bOk = f.p.allFinite() && f.Cov.allFinite() && std::isfinite(f.dChi2);
  return f;
}

// The crossings as the fits see them: time from the first, uncertainty, its
// number in half periods and the rest level term (+-u, alternating with the
// direction: an error of the rest level moves rising and falling crossings
// apart by its size over the slope there, and u is in inverse proportion to
// that slope).
struct TCrossings {
  std::vector<double> t, u, level;
  std::vector<int> n;
  double t0 = 0;
  std::size_t Size() const { return t.size(); }
};

// Each crossing's number: the one before plus its distance to it in the
// local half period, rounded to an odd count (crossings alternate in
// direction, so the ones lost near the rest level go in pairs).
std::vector<int> NumberCrossings(const std::vector<double>& t, const std::vector<bool>& rising) {
  const std::size_t N = t.size();
  std::vector<int> n(N, 0);
  if (N < 2) return n;
  std::vector<double> d;
  for (std::size_t i = 1; i < N; ++i)
    d.push_back(t[i] - t[i - 1]);
  const double half = Median(d);
  std::vector<double> single; // the intervals of one half period so far
  for (std::size_t i = 1; i < N; ++i) {
    // The half period over the last few crossings, which follows a period
    // that changes along the range; their median, which one crossing timed
    // badly near the rest level does not move.
    const std::size_t nLast = std::min<std::size_t>(single.size(), 15);
    const double local =
        nLast ? Median(std::span<const double>(single).last(nLast)) : half;
    const double x = (t[i] - t[i - 1]) / local;
    const int parity = rising[i] != rising[i - 1] ? 1 : 0;
    int k = int(std::lround(x));
    if (std::abs(k % 2) != parity) k += x > k ? 1 : -1;
    if (k < 1) k = parity ? 1 : 2;
    n[i] = n[i - 1] + k;
    if (k == 1) single.push_back(t[i] - t[i - 1]);
  }
  return n;
}

enum TColumns : unsigned { cSquare = 1, cLevel = 2, cAmplitude = 4 };

// t = a + b n [+ c n^2] [+ e level + e' level n] [+ g F] over the crossings
// [first, last).
TLinearFit FitTimes(const TCrossings& C, std::size_t first, std::size_t last, unsigned Columns,
                    const std::vector<double>* F = nullptr) {
  const Eigen::Index m = Eigen::Index(last - first);
  const int k = 2 + bool(Columns & cSquare) + 2 * bool(Columns & cLevel) + bool(Columns & cAmplitude);
  Eigen::MatrixXd X(m, k);
  Eigen::VectorXd y(m), u(m);
  // n from the middle of the crossings fitted, so that a and b are nearly
  // independent.
  const double nMid = 0.5 * (C.n[first] + C.n[last - 1]);
  for (Eigen::Index r = 0; r < m; ++r) {
    const std::size_t i = first + std::size_t(r);
    const double n = C.n[i] - nMid;
    int c = 0;
    X(r, c++) = 1;
    X(r, c++) = n;
    if (Columns & cSquare) X(r, c++) = n * n;
    // An error of the rest level, and one that drifts along the range (the
    // rounding of slow crossings moves their level by a part of a count).
    if (Columns & cLevel) {
      X(r, c++) = C.level[i];
      X(r, c++) = C.level[i] * n / std::max(1.0, 0.5 * (C.n[last - 1] - C.n[first]));
    }
    if (Columns & cAmplitude) X(r, c++) = (*F)[i];
    y(r) = C.t[i];
    u(r) = C.u[i];
  }
  return SolveWeighted(X, y, u);
}

// The rest level term only where both directions are there and enough
// crossings for it.
unsigned LevelColumn(std::size_t nCount) {
  return nCount >= 6 ? unsigned(cLevel) : 0u;
}

// Fills the unknown values of v (NaN) by linear interpolation between the
// known ones, and the ends with the nearest; false when none is known.
bool FillGaps(std::vector<double>& v) {
  std::size_t lastKnown = v.size();
  for (std::size_t h = 0; h < v.size(); ++h) {
    if (std::isnan(v[h])) continue;
    if (lastKnown == v.size()) {
      std::fill(v.begin(), v.begin() + std::ptrdiff_t(h), v[h]);
    } else {
      for (std::size_t g = lastKnown + 1; g < h; ++g)
        v[g] = v[lastKnown] +
               (v[h] - v[lastKnown]) * double(g - lastKnown) / double(h - lastKnown);
    }
    lastKnown = h;
  }
  if (lastKnown == v.size()) return false;
  std::fill(v.begin() + std::ptrdiff_t(lastKnown) + 1, v.end(), v[lastKnown]);
  return true;
}

// Half a period's amplitude in radians for each half period from the first
// crossing's, from the extreme between its two crossings, and the extreme's
// uncertainty in U when asked; a half period whose crossings were lost takes
// the values interpolated between its neighbours.
std::vector<double> HalfPeriodAmplitudes(const TCrossings& C, const TOscillation& O,
                                         std::vector<double>* U = nullptr) {
  const int nHalves = C.n.back() - C.n.front();
  std::vector<double> A(std::size_t(nHalves), NO_VALUE), u = A;
  std::size_t e = 0;
  for (std::size_t i = 0; i + 1 < C.Size(); ++i) {
    if (C.n[i + 1] - C.n[i] != 1) continue;
    const double from = C.t0 + C.t[i], to = C.t0 + C.t[i + 1];
    while (e < O.aExtremes.size() && O.aExtremes[e].dTime < from)
      ++e;
    if (e < O.aExtremes.size() && O.aExtremes[e].dTime <= to) {
      const auto h = std::size_t(C.n[i] - C.n.front());
      A[h] = std::abs(O.aExtremes[e].dValue - O.dRestLevel) * std::numbers::pi / 180;
      u[h] = O.aExtremes[e].dUncertainty * std::numbers::pi / 180;
    }
  }
  if (!FillGaps(A)) return {};
  if (U) {
    FillGaps(u);
    *U = std::move(u);
  }
  return A;
}

// T = T0 + s L(A), L the pendulum's lengthening, through the crossing times: t =
// a + (T0/2) n + (s/2) F, F summing L over the half periods before each
// crossing, with the rest level's terms of the period's own line. The errors
// of the amplitudes add up along F, so the fit is made on the durations
// between successive crossings, whose errors are those of the two crossings
// (shared with the neighbours) and of the amplitudes between them: a
// tridiagonal covariance, whitened by its Cholesky factor.
TAmplitudeLine FitAmplitudeLine(const TCrossings& C, const std::vector<double>& A,
                                const std::vector<double>& uA) {
  TAmplitudeLine line;
  if (A.empty() || C.Size() < 8) {
    line.Fail(TMessage(
        QT_TRANSLATE_NOOP("Analysis", "too few half periods with an amplitude to extrapolate")));
    return line;
  }
  auto noPeriod = [&] {
    line.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the crossing times give no period")));
    return line;
  };
  const std::size_t N = C.Size();
  std::vector<double> F(N);
  double sum = 0;
  for (std::size_t i = 0, h = 0; i < N; ++i) {
    for (; int(h) < C.n[i] - C.n.front(); ++h)
      sum += PendulumLengthening(A[h]);
    F[i] = sum;
  }
  const unsigned level = LevelColumn(N);
  // The crossing times alone first, for the slope the amplitudes' errors are
  // carried by.
  const TLinearFit first = FitTimes(C, 0, N, level | cAmplitude, &F);
  if (!first.bOk || !(first.p(1) > 0)) return noPeriod();
  const double g = first.p(first.p.size() - 1);

  // The durations: columns n, the two rest level terms, F (the constant a
  // drops out).
  const int k = 2 + (level ? 2 : 0);
  const auto M = Eigen::Index(N - 1);
  Eigen::MatrixXd X(M, k);
  Eigen::VectorXd y(M), diag(M), off(M);
  const double nMid = 0.5 * (C.n.front() + C.n.back());
  const double halfSpan = std::max(1.0, 0.5 * (C.n.back() - C.n.front()));
  for (Eigen::Index r = 0; r < M; ++r) {
    const auto i = std::size_t(r);
    int c = 0;
    X(r, c++) = C.n[i + 1] - C.n[i];
    if (level) {
      X(r, c++) = C.level[i + 1] - C.level[i];
      X(r, c++) = (C.level[i + 1] * (C.n[i + 1] - nMid) - C.level[i] * (C.n[i] - nMid)) /
                  halfSpan;
    }
    X(r, c++) = F[i + 1] - F[i];
    y(r) = C.t[i + 1] - C.t[i];
    double amplitude = 0;
    for (int h = C.n[i] - C.n.front(); h < C.n[i + 1] - C.n.front(); ++h) {
      const double a = A[std::size_t(h)], da = std::max(1e-6, 1e-3 * a);
      const double dL = (PendulumLengthening(a + da) - PendulumLengthening(a - da)) / (2 * da);
      amplitude += std::pow(g * dL * uA[std::size_t(h)], 2);
    }
    diag(r) = C.u[i] * C.u[i] + C.u[i + 1] * C.u[i + 1] + amplitude;
    off(r) = -C.u[i + 1] * C.u[i + 1]; // with the next duration
  }
  // Cholesky factor of the tridiagonal covariance, L lower bidiagonal (l on
  // the diagonal, m below it), and L^-1 applied to the rows.
  Eigen::VectorXd l(M), m(M);
  for (Eigen::Index r = 0; r < M; ++r) {
    m(r) = r > 0 ? off(r - 1) / l(r - 1) : 0;
    const double d = diag(r) - m(r) * m(r);
    if (!(d > 0)) return noPeriod();
    l(r) = std::sqrt(d);
    if (r > 0) {
      X.row(r) = (X.row(r) - m(r) * X.row(r - 1)) / l(r);
      y(r) = (y(r) - m(r) * y(r - 1)) / l(r);
    } else {
      X.row(r) /= l(r);
      y(r) /= l(r);
    }
  }
  const TLinearFit fit = SolveWeighted(X, y, Eigen::VectorXd::Ones(M));
  const Eigen::Index s = k - 1;
  if (!fit.bOk || !(fit.p(0) > 0)) return noPeriod();
  // The crossings' and the extremes' errors both follow from the noise level
  // of the samples: the residuals' scatter about them scales both.
  const double scale = fit.Scale();
  line.Intercept = TQuantity::Of(2 * fit.p(0), 2 * std::sqrt(fit.Cov(0, 0)) * scale);
  line.Slope = TQuantity::Of(2 * fit.p(s), 2 * std::sqrt(fit.Cov(s, s)) * scale);
  line.dCovariance = 4 * fit.Cov(0, s) * scale * scale;
  line.dChi2 = fit.dChi2;
  line.nDof = fit.nDof;
  line.nCrossings = int(N);
  line.bOk = true;
  line.szMethod =
      "the times of " + std::to_string(N) +
      " crossings of the rest level as sums of half periods (T0 + s L(A))/2, L(A) = 16 (2 "
      "K(sin(A/2))/pi - 1) = A^2 + 11 A^4/192 + ... over the amplitudes A of the half periods, "
      "fitted to the durations between successive crossings with the covariance of the "
      "crossings' and the amplitudes' errors" +
      (level ? std::string(", with a term for an error of the rest level") : "") +
      "; uncertainties scaled by the residuals' scatter, sqrt(chi2/nu) = " +
      FormatNumber(std::sqrt(fit.dChi2 / std::max(1, fit.nDof)), 3);
  return line;
}

// A half period of amplitude A lasts T0/2 (1 + k f(A)), f the pendulum's own
// lengthening 2 K(sin(A/2))/pi - 1 (K the complete elliptic integral of the
// first kind), k 1 for a pendulum and fitted, so that another oscillator whose
// period grows with its swing is followed as well. The crossing times are then
// t = a + (T0/2) n + g F, F summing f over the half periods before each; they
// are fitted themselves, as their errors are independent (the durations of
// successive half periods are not).
struct TZeroAmplitude {
  TQuantity Period;
  std::string szMethod;
};

TZeroAmplitude ExtrapolateToZeroAmplitude(const TCrossings& C, const TOscillation& O,
                                          const TLinearFit& Line, const TLinearFit& Trend) {
  TZeroAmplitude z;
  const std::vector<double> A = HalfPeriodAmplitudes(C, O);
  if (A.empty() || C.Size() < 8) {
    z.Period = TQuantity::None(TMessage(
        QT_TRANSLATE_NOOP("Analysis", "too few half periods with an amplitude to extrapolate")));
    return z;
  }
  std::vector<double> lengthening(A.size());
  for (std::size_t h = 0; h < A.size(); ++h)
    lengthening[h] = PendulumLengthening(A[h]) / 16;
  std::vector<double> F(C.Size());
  double sum = 0;
  for (std::size_t i = 0, h = 0; i < C.Size(); ++i) {
    for (; int(h) < C.n[i] - C.n.front(); ++h)
      sum += lengthening[h];
    F[i] = sum;
  }
  const unsigned level = LevelColumn(C.Size());
  const TLinearFit fit = FitTimes(C, 0, C.Size(), level | cAmplitude, &F);
  // The amplitude must explain the change: far better than the straight
  // line, and about as well as a free trend.
  const bool bExplains = fit.bOk && Line.bOk && Trend.bOk && fit.p(1) > 0 &&
                         Line.dChi2 - fit.dChi2 > 16 * fit.dChi2 / fit.nDof &&
                         fit.dChi2 / fit.nDof <= std::max(2.0, 1.5 * Trend.dChi2 / Trend.nDof);
  if (!bExplains) {
    z.Period = TQuantity::None(TMessage(QT_TRANSLATE_NOOP(
        "Analysis", "the change of the period does not follow the amplitude")));
    return z;
  }
  // The law with k = 1 exactly: how far the two extrapolations differ is
  // counted in the uncertainty, as the law is only that of an undamped
  // pendulum measured at its extremes.
  double uModel = 0;
  {
    Eigen::MatrixXd X(Eigen::Index(C.Size()), 2 + (level ? 2 : 0));
    Eigen::VectorXd y(Eigen::Index(C.Size())), u(Eigen::Index(C.Size()));
    const double nMid = 0.5 * (C.n.front() + C.n.back());
    const double halfSpan = std::max(1.0, 0.5 * (C.n.back() - C.n.front()));
    for (std::size_t i = 0; i < C.Size(); ++i) {
      const auto r = Eigen::Index(i);
      X(r, 0) = 1;
      X(r, 1) = C.n[i] - nMid + F[i];
      if (level) {
        X(r, 2) = C.level[i];
        X(r, 3) = C.level[i] * (C.n[i] - nMid) / halfSpan;
      }
      y(r) = C.t[i];
      u(r) = C.u[i];
    }
    const TLinearFit fixed = SolveWeighted(X, y, u);
    if (fixed.bOk) uModel = std::abs(2 * fixed.p(1) - 2 * fit.p(1));
  }
  z.Period = TQuantity::Of(2 * fit.p(1), std::hypot(2 * fit.U(1), uModel));
  z.szMethod = "; the period at zero amplitude from the crossing times as sums of half periods "
               "T0/2 (1 + k (2 K(sin(A/2))/pi - 1)) over the amplitudes A of the half periods, "
               "k = " +
               FormatNumber(fit.p(fit.p.size() - 1) / fit.p(1), 3) + " (1 for a pendulum)";
  return z;
}

} // namespace

double PendulumLengthening(double A) {
  return A < std::numbers::pi
             ? 16 * (2 * std::comp_ellint_1(std::sin(A / 2)) / std::numbers::pi - 1)
             : NO_VALUE;
}

TPeriodResult MeasurePeriod(const TSeries& S) {
  return MeasurePeriod(S, FindOscillation(S));
}

TPeriodResult MeasurePeriod(const TSeries&, const TOscillation& Oscillation) {
  TPeriodResult r;
  r.dRestLevel = Oscillation.dRestLevel;
  const TMessage noTrend(QT_TRANSLATE_NOOP("Analysis", "the period does not change measurably"));
  r.StartPeriod = r.EndPeriod = r.ZeroAmplitudePeriod = TQuantity::None(noTrend);
  auto fail = [&](const TMessage& Why) {
    r.Fail(Why);
    r.Period = TQuantity::None(Why);
    r.Frequency = r.StartPeriod = r.EndPeriod = r.ZeroAmplitudePeriod = r.Period;
    r.AmplitudeLine.Fail(Why);
    return r;
  };
  if (!Oscillation) return fail(Oscillation.Reason);

  TCrossings C;
  std::vector<bool> rising;
  const std::vector<TCrossing>& all = Oscillation.aCrossings;
  C.t0 = all.empty() ? 0 : all.front().dTime;
  for (const TCrossing& c : all) {
    C.t.push_back(c.dTime - C.t0);
    C.u.push_back(c.dUncertainty);
    C.level.push_back(c.bRising ? c.dUncertainty : -c.dUncertainty);
    rising.push_back(c.bRising);
  }
  C.n = NumberCrossings(C.t, rising);
  for (double t : C.t)
    r.aCrossingTimes.push_back(t + C.t0);
  r.aHalfPeriods = C.n;
  const int nHalves = C.n.empty() ? 0 : C.n.back() - C.n.front();
  r.nFullPeriods = nHalves / 2;
  if (nHalves < 4 || C.Size() < 4)
    return fail(
        TMessage(C.Size() == 1
                     ? QT_TRANSLATE_NOOP("Analysis", "fewer than two full periods in the "
                                                     "range (%1 crossing of the rest level)")
                     : QT_TRANSLATE_NOOP("Analysis", "fewer than two full periods in the "
                                                     "range (%1 crossings of the rest level)"))
            .Arg(C.Size()));

  const double uLevel = Oscillation.dRestLevelUncertainty;
  std::vector<double> amplitudeErrors;
  const std::vector<double> amplitudes = HalfPeriodAmplitudes(C, Oscillation, &amplitudeErrors);
  for (std::size_t i = 0; i + 1 < C.Size() && !amplitudes.empty(); ++i) {
    if (C.n[i + 1] - C.n[i] != 1) continue;
    THalfPeriod h;
    h.dTime = C.t0 + 0.5 * (C.t[i] + C.t[i + 1]);
    h.dPeriod = 2 * (C.t[i + 1] - C.t[i]);
    // The rest level's error lengthens the half periods on one side of it and
    // shortens those on the other: the duration's own, beside its crossings'.
    const double perLevel = 1 / std::abs(all[i].dSlope) + 1 / std::abs(all[i + 1].dSlope);
    const double level = std::isfinite(uLevel) && std::isfinite(perLevel) ? uLevel * perLevel : 0;
    h.dUncertainty = 2 * std::sqrt(C.u[i] * C.u[i] + C.u[i + 1] * C.u[i + 1] + level * level);
    h.dAmplitude = amplitudes[std::size_t(C.n[i] - C.n.front())];
    r.aSwings.push_back(h);
  }
  r.AmplitudeLine = FitAmplitudeLine(C, amplitudes, amplitudeErrors);

  const unsigned level = LevelColumn(C.Size());
  const TLinearFit line = FitTimes(C, 0, C.Size(), level);
  if (!line.bOk || !(line.p(1) > 0))
    return fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the crossing times give no period")));
  const double T = 2 * line.p(1), uT = 2 * line.U(1);
  r.Period = TQuantity::Of(T, uT);
  r.Frequency = TQuantity::Of(1 / T, uT / (T * T));
  r.bOk = true;
  r.szMethod = "line fitted to the times of " + std::to_string(C.Size()) +
               " crossings (rising and falling) of the rest level " +
               FormatNumber(r.dRestLevel, 5) +
               " against their number in half periods, each weighted by its uncertainty" +
               (level ? std::string(", with a term for an error of the rest level") : "") +
               "; u(T) from the weights scaled by the scatter of the times about the line; f = 1/T";

  // A trend: the curvature of the times against their number, beyond the
  // scatter of the times.
  if (C.Size() < 8) return r;
  const TLinearFit curve = FitTimes(C, 0, C.Size(), level | cSquare);
  if (!curve.bOk || curve.Significance(2) <= 4) return r;
  const std::size_t W = std::clamp<std::size_t>(C.Size() / 10, 6, 12);
  auto local = [&](std::size_t first) {
    const TLinearFit f = FitTimes(C, first, first + W, LevelColumn(W));
    return f.bOk && f.p(1) > 0 ? TQuantity::Of(2 * f.p(1), 2 * f.U(1))
                               : TQuantity::None(TMessage(QT_TRANSLATE_NOOP(
                                     "Analysis", "the crossing times give no period")));
  };
  r.StartPeriod = local(0);
  r.EndPeriod = local(C.Size() - W);
  r.Trend = TMessage(QT_TRANSLATE_NOOP("Analysis", "the period changes over the range, from %1 s "
                                                   "at the start to %2 s at the end; T is its "
                                                   "mean"))
                .Number(r.StartPeriod.dValue, 5)
                .Number(r.EndPeriod.dValue, 5);
  const TZeroAmplitude zero = ExtrapolateToZeroAmplitude(C, Oscillation, line, curve);
  r.ZeroAmplitudePeriod = zero.Period;
  r.szMethod += "; a trend of the period found by a parabola through the times (its curvature " +
                FormatNumber(curve.Significance(2), 3) +
                " times its uncertainty); the periods at the start and at the end from lines "
                "through the first and the last " +
                std::to_string(W) + " crossings" + zero.szMethod;
  return r;
}
