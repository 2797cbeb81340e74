/*
 * Maps axis transforms and fit models to and from their file words, and carries quantities through
 * a transform with first-order uncertainties. FitSeries keeps the included finite points and moves
 * them to logarithms for a power law. It picks a weighted or an equal-weight fit from the points'
 * uncertainties, then fits with FitLine and scales that line's uncertainties. Evaluate draws the
 * result and prefers Curve when one is set.
 */
#include "analysis/SeriesFit.h"

#include "analysis/LineFit.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Any value outside the listed enumerators also falls through to "none".
const char* AxisTransformName(TAxisTransform Transform) {
  switch (Transform) {
  case TAxisTransform::atSquare:
    return "square";
  case TAxisTransform::atSquareRoot:
    return "sqrt";
  case TAxisTransform::atInverse:
    return "inverse";
  case TAxisTransform::atLog:
    return "log";
  case TAxisTransform::atNone:
    break;
  }
  return "none";
}

// Matches each enumerator's name from AxisTransformName, so the accepted words are exactly the
// ones that function writes. An unknown word gives nullopt.
std::optional<TAxisTransform> AxisTransformFromName(std::string_view sz) {
  for (TAxisTransform t :
       {TAxisTransform::atNone, TAxisTransform::atSquare, TAxisTransform::atSquareRoot,
        TAxisTransform::atInverse, TAxisTransform::atLog})
    if (sz == AxisTransformName(t)) return t;
  return std::nullopt;
}

std::string TransformedName(TAxisTransform Transform, const std::string& szName) {
  switch (Transform) {
  case TAxisTransform::atSquare:
    return szName + "^2";
  case TAxisTransform::atSquareRoot:
    return "sqrt(" + szName + ")";
  case TAxisTransform::atInverse:
    return "1/" + szName;
  case TAxisTransform::atLog:
    return "ln(" + szName + ")";
  case TAxisTransform::atNone:
    break;
  }
  return szName;
}

// An empty unit stays empty under every transform. A logarithm drops the unit altogether.
std::string TransformedUnit(TAxisTransform Transform, const std::string& szUnit) {
  if (szUnit.empty()) return szUnit;
  switch (Transform) {
  case TAxisTransform::atSquare:
    return szUnit + "^2";
  case TAxisTransform::atSquareRoot:
    return szUnit + "^1/2";
  case TAxisTransform::atInverse:
    return "1/" + szUnit;
  case TAxisTransform::atLog:
    return {};
  case TAxisTransform::atNone:
    break;
  }
  return szUnit;
}

// The uncertainty follows u(f(x)) = |f'(x)| u. For example, x = 2 ± 0.1 squared gives 4 ± 0.4, and
// its inverse gives 0.5 ± 0.025. A quantity that already has no value is returned unchanged,
// keeping its reason.
TQuantity TransformQuantity(TAxisTransform Transform, const TQuantity& Q) {
  if (!Q.Known()) return Q;
  const double x = Q.dValue, u = Q.dUncertainty;
  switch (Transform) {
  case TAxisTransform::atSquare:
    return TQuantity::Of(x * x, 2 * std::abs(x) * u);
  case TAxisTransform::atSquareRoot:
    // x is finite here, so this rejects zero and negatives. At zero the root's derivative is
    // infinite.
    if (!(x > 0))
      return TQuantity::None(
          TMessage(QT_TRANSLATE_NOOP("Analysis", "no square root of a value not above zero")));
    return TQuantity::Of(std::sqrt(x), u / (2 * std::sqrt(x)));
  case TAxisTransform::atInverse:
    if (x == 0)
      return TQuantity::None(TMessage(QT_TRANSLATE_NOOP("Analysis", "no inverse of zero")));
    // x*x is never negative, so no abs is needed here, unlike the square's 2|x|u.
    return TQuantity::Of(1 / x, u / (x * x));
  case TAxisTransform::atLog:
    if (!(x > 0))
      return TQuantity::None(
          TMessage(QT_TRANSLATE_NOOP("Analysis", "no logarithm of a value not above zero")));
    return TQuantity::Of(std::log(x), u / x);
  case TAxisTransform::atNone:
    break;
  }
  return Q;
}

const char* SeriesModelName(TSeriesModel Model) {
  // Any model other than the power law reads as "line".
  return Model == TSeriesModel::smPowerLaw ? "power-law" : "line";
}

std::optional<TSeriesModel> SeriesModelFromName(std::string_view sz) {
  if (sz == "line") return TSeriesModel::smLine;
  if (sz == "power-law") return TSeriesModel::smPowerLaw;
  return std::nullopt;
}

// A failed fit gives no value. The power law gives NaN for x not above zero. For example,
// Intercept 0.5, Slope 2 and x = e give exp(2.5) ≈ 12.18.
double TSeriesFit::Evaluate(double dX) const {
  if (!bOk) return NO_VALUE;
  if (Curve) return Curve(dX);
  if (Model == TSeriesModel::smPowerLaw)
    return dX > 0 ? std::exp(Intercept.dValue + Slope.dValue * std::log(dX)) : NO_VALUE;
  return Intercept.dValue + Slope.dValue * dX;
}

TSeriesFit FitSeries(std::span<const TSeriesPoint> Points, TSeriesModel Model) {
  TSeriesFit fit;
  fit.Model = Model;
  const bool bPower = Model == TSeriesModel::smPowerLaw;
  std::vector<double> x, y, u;
  for (const TSeriesPoint& p : Points) {
    // Excluded and non-finite points are skipped silently, not reported.
    if (!p.bIncluded || !std::isfinite(p.dX) || !std::isfinite(p.dY)) continue;
    // A single point not above zero on either axis fails the whole power-law fit, rather than
    // being skipped.
    if (bPower && !(p.dX > 0 && p.dY > 0)) {
      fit.Fail(TMessage(
          QT_TRANSLATE_NOOP("Analysis", "a power law needs every value above zero on both axes")));
      return fit;
    }
    // A power law is fitted on logarithms. The uncertainty of ln y is u(y)/y to first order, so y
    // = 4 ± 0.2 gives ln y ± 0.05.
    x.push_back(bPower ? std::log(p.dX) : p.dX);
    y.push_back(bPower ? std::log(p.dY) : p.dY);
    // ln y carries u(y)/y.
    u.push_back(bPower ? p.dUncertaintyY / p.dY : p.dUncertaintyY);
  }
  const std::size_t n = x.size();
  fit.nPoints = n;
  // The fit is weighted only if every point has a finite uncertainty above zero; one NaN or 0
  // makes it unweighted. With no points at all, all_of is true, so the count check below fails
  // with the two-point message.
  fit.bWeighted =
      std::all_of(u.begin(), u.end(), [](double v) { return std::isfinite(v) && v > 0; });
  std::vector<double> w(n, 1.0);
  if (fit.bWeighted)
    for (std::size_t i = 0; i < n; ++i)
      w[i] = 1 / (u[i] * u[i]);
  // The unweighted uncertainties come from the scatter divided by nDof. That needs points beyond
  // the two that fix a line.
  if (n < (fit.bWeighted ? 2u : 3u)) {
    fit.Fail(
        TMessage(fit.bWeighted
                     ? QT_TRANSLATE_NOOP("Analysis", "a fit needs two points (%1 in the fit)")
                     : QT_TRANSLATE_NOOP("Analysis", "a fit through points without an "
                                                     "uncertainty needs three (%1 in the fit)"))
            .Arg(n));
    return fit;
  }
  const TLineFit line = FitLine(x, y, w);
  if (!line.bOk) {
    fit.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "every point of the fit has the same x")));
    return fit;
  }
  fit.nDof = line.nDof;
  fit.dChi2 = line.dChi2;
  // s2 is the variance factor that scales FitLine's uncertainties. Weighted, it is enlarged only
  // when chi2/nu exceeds 1 and never shrunk: chi2 = 8 over nu = 4 gives s2 = 2, so the
  // uncertainties grow by sqrt 2. With nDof 0, s2 stays 1 and dChi2PerDof stays NaN. Unweighted,
  // every weight is 1, so chi2/nu is the residual variance itself.
  double s2 = 1;
  if (fit.bWeighted) {
    if (fit.nDof > 0) {
      fit.dChi2PerDof = line.dChi2 / double(fit.nDof);
      s2 = std::max(1.0, fit.dChi2PerDof);
    }
  } else {
    s2 = line.dChi2 / double(fit.nDof);
  }
  fit.Slope = TQuantity::Of(line.b, line.UbFor(s2));
  fit.Intercept = TQuantity::Of(line.a, line.UaFor(s2));
  fit.dCovariance = line.CovarianceFor(s2);
  // K = exp(ln K), with u(K) = K u(ln K) to first order.
  if (bPower)
    fit.Prefactor = TQuantity::Of(std::exp(fit.Intercept.dValue),
                                  std::exp(fit.Intercept.dValue) * fit.Intercept.dUncertainty);
  fit.bOk = true;
  std::string how = bPower ? "straight line through (ln x, ln y)" : "straight line";
  how += " fitted to " + std::to_string(n) + " points";
  // The enlargement factor is written into the method text only when it applied, that is when
  // chi2/nu is above 1.
  if (fit.bWeighted)
    how += fit.nDof > 0 && fit.dChi2PerDof > 1
               ? ", weighted by 1/u^2; uncertainties from the points' own, enlarged by "
                 "sqrt(chi2/nu) = " +
                     FormatNumber(std::sqrt(fit.dChi2PerDof), 3)
               : ", weighted by 1/u^2; uncertainties from the points' own";
  else
    how += " with equal weights (a point has no uncertainty); uncertainties from the scatter";
  fit.szMethod = how;
  return fit;
}
