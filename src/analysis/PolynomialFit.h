#pragma once
// The one least-squares polynomial of a low degree, y = c0 + c1 x + ... +
// cD x^D with equal weights: a curve fit's parabola, an extreme refined
// between samples. A straight line, weighted or not, goes through LineFit,
// which also hands out the weighted sums its callers build on.

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstddef>

template <int D> struct TPolynomialFit {
  static constexpr int K = D + 1;
  using TVector = Eigen::Matrix<double, K, 1>;
  using TMatrix = Eigen::Matrix<double, K, K>;

  bool bOk = false;                   // D + 1 points at distinct x at the least
  TVector c = TVector::Constant(NAN); // the coefficients of x^0 .. x^D
  // (V^T V)^-1 in the powers of x, V the points' rows (1, x, .., x^D): the
  // coefficients' covariance for a unit variance of each point.
  TMatrix Inverse = TMatrix::Constant(NAN);

  double operator()(double x) const {
    double v = 0;
    for (int j = D; j >= 0; --j)
      v = v * x + c[j];
    return v;
  }
  // The variance of the polynomial's value at x over that of one point.
  double VarianceFactorAt(double x) const {
    TVector g;
    double p = 1;
    for (int j = 0; j < K; ++j, p *= x)
      g[j] = p;
    return g.dot(Inverse * g);
  }
};

// The polynomial through the n points (x(i), y(i)), with x and y anything
// callable on an index. The normal equations are solved in u = (x - m) / h,
// which runs over [-1, 1] from the smallest x to the largest, so that the
// sums of its powers keep their digits whatever the range of x; the result
// is then turned back into powers of x.
template <int D, class X, class Y>
TPolynomialFit<D> FitPolynomialOf(std::size_t n, const X& x, const Y& y) {
  using TFit = TPolynomialFit<D>;
  constexpr int K = TFit::K;
  TFit fit;
  if (n < std::size_t(K)) return fit;
  double lo = x(0), hi = x(0);
  for (std::size_t i = 1; i < n; ++i) {
    lo = std::min(lo, x(i));
    hi = std::max(hi, x(i));
  }
  const double m = (lo + hi) / 2, h = (hi - lo) / 2;
  if (!(h > 0) || !std::isfinite(h)) return fit;
  // The sums of u^0 .. u^2D and of y u^0 .. y u^D, in one pass.
  double su[2 * D + 1] = {}, sy[K] = {};
  for (std::size_t i = 0; i < n; ++i) {
    const double u = (x(i) - m) / h, v = y(i);
    double p = 1;
    for (int j = 0; j <= 2 * D; ++j, p *= u) {
      su[j] += p;
      if (j < K) sy[j] += p * v;
    }
  }
  typename TFit::TMatrix A;
  typename TFit::TVector b;
  for (int r = 0; r < K; ++r) {
    b[r] = sy[r];
    for (int s = 0; s < K; ++s)
      A(r, s) = su[r + s];
  }
  // A small fixed-size inverse costs less than a factorisation, and the
  // covariance needs it anyway; Eigen has the direct one up to 4 x 4.
  typename TFit::TMatrix inverseU;
  bool bInvertible = false;
  if constexpr (K <= 4) {
    A.computeInverseWithCheck(inverseU, bInvertible);
  } else {
    const Eigen::FullPivLU<typename TFit::TMatrix> lu(A);
    bInvertible = lu.isInvertible();
    if (bInvertible) inverseU = lu.inverse();
  }
  if (!bInvertible) return fit;
  const typename TFit::TVector cu = inverseU * b;
  // u^j = sum over k of binom(j, k) x^k (-m)^(j - k) / h^j: T maps the
  // coefficients of u's powers to those of x's.
  typename TFit::TMatrix T = TFit::TMatrix::Zero();
  for (int j = 0; j < K; ++j) {
    double binom = 1; // binom(j, k), from k = j down
    for (int k = j; k >= 0; --k) {
      T(k, j) = binom * std::pow(-m, j - k) / std::pow(h, j);
      binom = binom * k / (j - k + 1);
    }
  }
  fit.c = T * cu;
  fit.Inverse = T * inverseU * T.transpose();
  fit.bOk = fit.c.allFinite() && fit.Inverse.allFinite();
  return fit;
}
