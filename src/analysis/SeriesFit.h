#pragma once
// A result of the runs of a series against one of their parameters: the
// transformations a teacher puts on an axis, and a straight line or a power law
// fitted through the points, each weighted by its uncertainty (1/u^2).

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class TAxisTransform {
  atNone,       // x
  atSquare,     // x^2
  atSquareRoot, // sqrt(x)
  atInverse,    // 1/x
  atLog,        // ln(x)
};

// "none", "square", "sqrt", "inverse", "log": the words of the series file.
const char* AxisTransformName(TAxisTransform Transform);
std::optional<TAxisTransform> AxisTransformFromName(std::string_view sz);
// The axis' label and unit after the transformation: "L^2" in "m^2", "1/tau"
// in "1/s", "ln(d)" without a unit.
std::string TransformedName(TAxisTransform Transform, const std::string& szName);
std::string TransformedUnit(TAxisTransform Transform, const std::string& szUnit);
// The value and its uncertainty carried through to first order; no value
// where the transformation is not defined (a root or a logarithm of a value
// not above zero, the inverse of zero).
TQuantity TransformQuantity(TAxisTransform Transform, const TQuantity& Q);

enum class TSeriesModel {
  smLine,     // y = a + b x
  smPowerLaw, // y = K x^n, fitted as ln y = ln K + n ln x
};
// "line", "power-law".
const char* SeriesModelName(TSeriesModel Model);
std::optional<TSeriesModel> SeriesModelFromName(std::string_view sz);

struct TSeriesPoint {
  double dX = NO_VALUE;
  double dY = NO_VALUE;
  double dUncertaintyY = NO_VALUE; // NaN or 0: unknown
  bool bIncluded = true;           // false: shown, left out of the fit
};

struct TSeriesFit : TAnalysisResult {
  TSeriesModel Model = TSeriesModel::smLine;
  // The straight line of the fit, y = Intercept + Slope x; for the power law
  // the line through (ln x, ln y): Slope is n, Intercept is ln K.
  TQuantity Slope;
  TQuantity Intercept;
  double dCovariance = NO_VALUE; // of Slope and Intercept
  TQuantity Prefactor;           // power law: K = exp(Intercept)
  double dChi2 = NO_VALUE;
  double dChi2PerDof = NO_VALUE; // with the points' own uncertainties
  std::size_t nDof = 0;
  std::size_t nPoints = 0; // in the fit
  bool bWeighted = false;  // false when a point had no uncertainty

  // A curve of which the line is the tangent at x = 0 (the amplitude of one
  // run's swings), drawn in its place; empty for the line and the power law.
  std::function<double(double)> Curve;

  // The fitted curve at x.
  double Evaluate(double dX) const;
};

// Fits the model to the included points, each weighted by 1/u(y)^2 (the
// parameters are typed, so x is taken as exact). The covariance is that of
// the points' own uncertainties, enlarged by sqrt(chi2/nu) when the points
// scatter more than they claim; with a point of unknown uncertainty the fit
// is unweighted and its covariance comes from the scatter alone. A power law
// needs x and y above zero. No result below two points (three unweighted),
// or when every x is the same.
TSeriesFit FitSeries(std::span<const TSeriesPoint> Points, TSeriesModel Model);
