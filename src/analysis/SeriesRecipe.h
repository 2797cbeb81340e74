#pragma once
// The constants a series of runs measures: each recipe says what it draws
// against what, which fit it makes, and how the constant and its uncertainty
// follow from the fit's slope and intercept.

#include "analysis/Period.h"
#include "analysis/SeriesFit.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TRecipe {
  rcNone,
  rcPendulum,         // T^2 against L: g = 4 pi^2 / slope
  rcPhysicalPendulum, // T^2 d against d^2: g = 4 pi^2 / slope, k = sqrt(intercept / slope)
  rcInertia,          // T^2 against the added mass m at r: I0 = r^2 intercept / slope
  rcMagnetDamping,    // 1/tau against the magnet distance: a power law K d^n
  rcSlopeFactor,      // any graph: slope x factor
  rcAmplitude,        // one run's half periods against A^2: T0 the intercept
};

// "none", "pendulum-g", "physical-pendulum", "moment-of-inertia",
// "magnet-damping", "slope-factor", "amplitude": the words of the files.
const char* RecipeName(TRecipe Recipe);
std::optional<TRecipe> RecipeFromName(std::string_view sz);
// The recipe in a few words, an English pattern (context "Analysis").
const char* RecipeTitle(TRecipe Recipe);
// What the recipe's factor is ("r, the distance of the added mass from the
// axis, m"), or nullptr when it takes none.
const char* RecipeFactorMeaning(TRecipe Recipe);

// The graph a recipe draws: the run result on y (a column key of the series
// table's per-angle results, "T" or "tau"), the transformations and the model.
// The physical pendulum's y is T^2 d, which no single axis' transformation
// gives: RecipePoint makes its points.
struct TRecipeGraph {
  const char* szResult = "T";
  TAxisTransform X = TAxisTransform::atNone;
  TAxisTransform Y = TAxisTransform::atNone;
  TSeriesModel Model = TSeriesModel::smLine;
  std::string szXName, szXUnit, szYName, szYUnit; // for the parameter named szParameter
};
TRecipeGraph RecipeGraph(TRecipe Recipe, const std::string& szParameter,
                         const std::string& szParameterUnit);

// One run's point for a recipe from its parameter value x (exact) and its
// result y; the free recipes (none, slope x factor) use the graph's own
// transformations Xt and Yt.
TSeriesPoint RecipePoint(TRecipe Recipe, double dX, const TQuantity& Y, TAxisTransform Xt,
                         TAxisTransform Yt);

// The amplitude dependence of one run: the period each half period of the
// analysis stands for against the square of its swing's amplitude, in rad^2,
// each with the uncertainty of its own two crossings and of the rest level.
std::vector<TSeriesPoint> HalfPeriodPoints(const TPeriodResult& Period);
// The curve through those points as the analysis fitted it to the crossing
// times (TAmplitudeLine): T0 the intercept, the slope that of T against A^2 at
// zero amplitude, drawn as T0 + slope L(A). The half periods next to each
// other share a crossing, so a fit through the points as if independent would
// misstate the uncertainties.
TSeriesFit HalfPeriodFit(const TPeriodResult& Period);

struct TConstant {
  std::string szSymbol; // "g", "k", "I0", ...
  std::string szUnit;
  TQuantity Value;
  TMessage Formula; // how it follows from the fit, in symbols: an English pattern ("Analysis")
};

struct TRecipeResult : TAnalysisResult {
  TRecipe Recipe = TRecipe::rcNone;
  std::vector<TConstant> aConstants;
};

// The constants of the recipe from its fit, the uncertainties propagated
// from the slope's and intercept's, their covariance included. dFactor is the
// recipe's factor (r in m for the moment of inertia, the free factor), taken
// as exact; szFactorUnit the free factor's unit, put before the slope's.
TRecipeResult ApplyRecipe(TRecipe Recipe, const TSeriesFit& Fit, double dFactor = 1,
                          const std::string& szSlopeUnit = {});
