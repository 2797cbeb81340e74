/*
 * Turns fits of a series of runs into physical constants. A fixed table links each recipe to its
 * file word, its title and an optional factor meaning. RecipeGraph gives the transforms and model
 * a recipe uses, and RecipePoint builds each run's point with them. ApplyRecipe then derives the
 * constants, with propagated uncertainties, from a TSeriesFit. For the amplitude recipe,
 * HalfPeriodPoints and HalfPeriodFit take the points and the fit from one run's period analysis.
 */
#include "analysis/SeriesRecipe.h"

#include <cmath>
#include <numbers>

namespace {

// The factor 4 pi^2, shared by g = 4 pi^2 / slope and by kappa.
constexpr double kFourPi2 = 4 * std::numbers::pi * std::numbers::pi;
// g from the slope, for the simple and the physical pendulum.
const char* const kGFormula = QT_TRANSLATE_NOOP("Analysis", "g = 4 pi^2 / slope");

struct TRecipeInfo {
  TRecipe Recipe;
  const char* szName;
  const char* szTitle;
  const char* szFactor;
};

// The first entry, rcNone, doubles as what Info returns for a recipe missing from the table.
// szFactor is nullptr for recipes that take no factor, and ApplyRecipe tests that.
const TRecipeInfo kRecipes[] = {
    {TRecipe::rcNone, "none", QT_TRANSLATE_NOOP("Analysis", "no constant"), nullptr},
    {TRecipe::rcPendulum, "pendulum-g",
     QT_TRANSLATE_NOOP("Analysis", "g from T^2 against the length L"), nullptr},
    {TRecipe::rcPhysicalPendulum, "physical-pendulum",
     QT_TRANSLATE_NOOP("Analysis",
                       "physical pendulum: g and the radius of gyration from T^2 d against d^2"),
     nullptr},
    {TRecipe::rcInertia, "moment-of-inertia",
     QT_TRANSLATE_NOOP("Analysis", "moment of inertia from T^2 against the added mass"),
     QT_TRANSLATE_NOOP("Analysis", "r, the distance of the added mass from the axis, m")},
    {TRecipe::rcMagnetDamping, "magnet-damping",
     QT_TRANSLATE_NOOP("Analysis", "damping coefficient 1/tau against the magnet distance"),
     nullptr},
    {TRecipe::rcSlopeFactor, "slope-factor", QT_TRANSLATE_NOOP("Analysis", "slope x factor"),
     QT_TRANSLATE_NOOP("Analysis", "the factor the slope is multiplied by")},
    {TRecipe::rcAmplitude, "amplitude",
     QT_TRANSLATE_NOOP("Analysis", "period against the amplitude squared, from one run"), nullptr},
};

// Linear search. An unlisted recipe yields the rcNone entry, so its name and title are still set.
const TRecipeInfo& Info(TRecipe Recipe) {
  for (const TRecipeInfo& i : kRecipes)
    if (i.Recipe == Recipe) return i;
  return kRecipes[0];
}

// u(a/b) / |a/b| with the covariance of a and b.
double RatioRelative(const TSeriesFit& F) {
  // Relative uncertainty of a ratio to first order: (u_a/a)^2 + (u_b/b)^2 - 2 cov/(a b). For
  // example, 0.03 and 0.04 with no covariance give 0.05, and a positive covariance lowers it.
  // Rounding can make the sum slightly negative, hence the clamp at zero.
  const double a = F.Intercept.dValue, b = F.Slope.dValue;
  const double r2 = std::pow(F.Intercept.dUncertainty / a, 2) +
                    std::pow(F.Slope.dUncertainty / b, 2) - 2 * F.dCovariance / (a * b);
  return std::sqrt(std::max(0.0, r2));
}

TQuantity Inverse4Pi2(const TQuantity& Slope) {
  const double g = kFourPi2 / Slope.dValue;
  return TQuantity::Of(g, std::abs(g) * Slope.dUncertainty / std::abs(Slope.dValue));
}

} // namespace

const char* RecipeName(TRecipe Recipe) {
  return Info(Recipe).szName;
}

// Scans the same table as RecipeName, so the two round-trip; an unknown word gives nullopt.
std::optional<TRecipe> RecipeFromName(std::string_view sz) {
  for (const TRecipeInfo& i : kRecipes)
    if (sz == i.szName) return i.Recipe;
  return std::nullopt;
}

const char* RecipeTitle(TRecipe Recipe) {
  return Info(Recipe).szTitle;
}
const char* RecipeFactorMeaning(TRecipe Recipe) {
  return Info(Recipe).szFactor;
}

// Starts from the plain graph, T in s against the parameter, and changes only what the recipe
// needs. The transformed labels are then built from those base names and units.
TRecipeGraph RecipeGraph(TRecipe Recipe, const std::string& szParameter,
                         const std::string& szUnit) {
  TRecipeGraph g;
  g.szXName = szParameter;
  g.szXUnit = szUnit;
  g.szYName = "T";
  g.szYUnit = "s";
  switch (Recipe) {
  case TRecipe::rcPendulum:
  case TRecipe::rcInertia:
    g.Y = TAxisTransform::atSquare;
    break;
  // The physical pendulum's y, T^2 d, comes from no single transform. Its labels are written by
  // hand here, and the function returns early to skip the relabelling below.
  case TRecipe::rcPhysicalPendulum:
    g.X = TAxisTransform::atSquare;
    g.Y = TAxisTransform::atSquare;
    g.szYName = "T^2 " + szParameter;
    g.szYUnit = "s^2 " + szUnit;
    g.szXName = TransformedName(g.X, szParameter);
    g.szXUnit = TransformedUnit(g.X, szUnit);
    return g;
  // Reads the tau column and plots its inverse against the distance as a power law.
  case TRecipe::rcMagnetDamping:
    g.szResult = "tau";
    g.szYName = "tau";
    g.Y = TAxisTransform::atInverse;
    g.Model = TSeriesModel::smPowerLaw;
    break;
  // The amplitude graph ignores the parameter: x is the amplitude squared, in rad^2.
  case TRecipe::rcAmplitude:
    g.szXName = "A";
    g.szXUnit = "rad";
    g.X = TAxisTransform::atSquare;
    break;
  default:
    break;
  }
  g.szXName = TransformedName(g.X, g.szXName);
  g.szXUnit = TransformedUnit(g.X, g.szXUnit);
  g.szYName = TransformedName(g.Y, g.szYName);
  g.szYUnit = TransformedUnit(g.Y, g.szYUnit);
  return g;
}

TSeriesPoint RecipePoint(TRecipe Recipe, double dX, const TQuantity& Y, TAxisTransform Xt,
                         TAxisTransform Yt) {
  TAxisTransform xt = Xt, yt = Yt;
  // The fixed recipes override the caller's transforms with their graph's. The labels do not
  // matter here, so empty strings are passed.
  if (Recipe != TRecipe::rcNone && Recipe != TRecipe::rcSlopeFactor) {
    const TRecipeGraph g = RecipeGraph(Recipe, {}, {});
    xt = g.X;
    yt = g.Y;
  }
  TSeriesPoint p;
  // x is exact (uncertainty 0), so only its value is kept. A transform undefined at x leaves NaN,
  // and FitSeries then skips the point.
  p.dX = TransformQuantity(xt, TQuantity::Of(dX, 0)).dValue;
  const TQuantity y = TransformQuantity(yt, Y);
  p.dY = y.dValue;
  p.dUncertaintyY = y.dUncertainty;
  // T^2 is multiplied by d. For example, T = 2 ± 0.01 s at d = 0.3 m gives 4 ± 0.04, then y = 1.2
  // ± 0.012. abs keeps the uncertainty positive for a negative d.
  if (Recipe == TRecipe::rcPhysicalPendulum) {
    p.dY *= dX;
    p.dUncertaintyY *= std::abs(dX);
  }
  return p;
}

// One point per swing, each included: x is the amplitude squared, y is the period with its own
// uncertainty.
std::vector<TSeriesPoint> HalfPeriodPoints(const TPeriodResult& Period) {
  std::vector<TSeriesPoint> out;
  for (const THalfPeriod& h : Period.aSwings) {
    TSeriesPoint p;
    p.dX = h.dAmplitude * h.dAmplitude;
    p.dY = h.dPeriod;
    p.dUncertaintyY = h.dUncertainty;
    out.push_back(p);
  }
  return out;
}

TSeriesFit HalfPeriodFit(const TPeriodResult& Period) {
  const TAmplitudeLine& L = Period.AmplitudeLine;
  TSeriesFit f;
  if (!L) {
    f.Fail(L.Reason);
    return f;
  }
  f.Slope = L.Slope;
  f.Intercept = L.Intercept;
  f.dCovariance = L.dCovariance;
  f.dChi2 = L.dChi2;
  f.nDof = std::size_t(L.nDof);
  // With no degrees of freedom, chi2 per degree is left without a value.
  f.dChi2PerDof = L.nDof > 0 ? L.dChi2 / L.nDof : NO_VALUE;
  f.nPoints = Period.aSwings.size();
  f.bWeighted = true;
  f.bOk = true;
  f.szMethod = L.szMethod;
  const double a = L.Intercept.dValue, b = L.Slope.dValue;
  // In Evaluate, Curve replaces the straight line: at x = A^2 it gives a + b L(sqrt x), or NaN for
  // a negative x. a and b are captured by value, so the curve does not depend on Period staying
  // alive.
  f.Curve = [a, b](double x) {
    return x >= 0 ? a + b * PendulumLengthening(std::sqrt(x)) : NO_VALUE;
  };
  return f;
}

TRecipeResult ApplyRecipe(TRecipe Recipe, const TSeriesFit& Fit, double dFactor,
                          const std::string& szSlopeUnit) {
  TRecipeResult r;
  r.Recipe = Recipe;
  if (Recipe == TRecipe::rcNone) {
    r.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "no recipe chosen")));
    return r;
  }
  if (!Fit) {
    r.Fail(Fit.Reason);
    return r;
  }
  const TQuantity &a = Fit.Intercept, &b = Fit.Slope;
  auto add = [&](std::string szSymbol, std::string szUnit, TQuantity Q, TMessage Formula) {
    r.aConstants.push_back({std::move(szSymbol), std::move(szUnit), Q, std::move(Formula)});
  };
  // Only recipes with a factor meaning check dFactor, which must be finite and nonzero. The
  // default of 1 passes.
  if (RecipeFactorMeaning(Recipe) && !(std::isfinite(dFactor) && dFactor != 0)) {
    r.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the recipe's factor is not given")));
    return r;
  }
  // These three recipes divide by the slope and expect a positive constant, so a slope not above
  // zero, or NaN, fails.
  const bool bNeedPositiveSlope = Recipe == TRecipe::rcPendulum ||
                                  Recipe == TRecipe::rcPhysicalPendulum ||
                                  Recipe == TRecipe::rcInertia;
  if (bNeedPositiveSlope && !(b.dValue > 0)) {
    r.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the slope is not above zero (%1)"))
               .Number(b.dValue, 4));
    return r;
  }
  switch (Recipe) {
  case TRecipe::rcPendulum:
    add("g", "m/s^2", Inverse4Pi2(b), TMessage(kGFormula));
    break;
  case TRecipe::rcPhysicalPendulum: {
    add("g", "m/s^2", Inverse4Pi2(b), TMessage(kGFormula));
    const TMessage kFormula(QT_TRANSLATE_NOOP("Analysis", "k = sqrt(intercept / slope)"));
    // With the slope already positive, only the intercept's sign decides k. k's relative
    // uncertainty is half the ratio's because k is a square root. When k has no value it is still
    // added, so g is reported beside it.
    if (a.dValue > 0) {
      const double k = std::sqrt(a.dValue / b.dValue);
      add("k", "m", TQuantity::Of(k, 0.5 * k * RatioRelative(Fit)), kFormula);
    } else {
      add("k", "m",
          TQuantity::None(
              TMessage(QT_TRANSLATE_NOOP("Analysis", "the intercept is not above zero (%1)"))
                  .Number(a.dValue, 4)),
          kFormula);
    }
    break;
  }
  case TRecipe::rcInertia: {
    // r is exact, so I0 carries only the ratio's uncertainty and kappa only the slope's. For
    // example, r = 0.1 m and slope 2 ± 0.02 give kappa ≈ 0.1974 ± 0.0020.
    const double r2 = dFactor * dFactor;
    const double I0 = r2 * a.dValue / b.dValue;
    add("I0", "kg m^2", TQuantity::Of(I0, std::abs(I0) * RatioRelative(Fit)),
        TMessage(QT_TRANSLATE_NOOP("Analysis", "I0 = r^2 intercept / slope, r = %1 m"))
            .Number(dFactor));
    const double kappa = kFourPi2 * r2 / b.dValue;
    add("kappa", "N m/rad", TQuantity::Of(kappa, kappa * b.dUncertainty / b.dValue),
        TMessage(QT_TRANSLATE_NOOP("Analysis", "kappa = 4 pi^2 r^2 / slope")));
    break;
  }
  // n is the fit's slope and K its Prefactor, both passed on unchanged.
  case TRecipe::rcMagnetDamping:
    add("n", "", b,
        TMessage(
            QT_TRANSLATE_NOOP("Analysis", "1/tau = K d^n: n = slope of ln(1/tau) against ln d")));
    add("K", "", Fit.Prefactor,
        TMessage(QT_TRANSLATE_NOOP("Analysis",
                                   "K = exp(intercept), 1/tau in 1/s at d = 1 in the unit of d")));
    break;
  case TRecipe::rcSlopeFactor:
    // abs keeps the uncertainty positive for a negative factor.
    add("c", szSlopeUnit, TQuantity::Of(dFactor * b.dValue, std::abs(dFactor) * b.dUncertainty),
        TMessage(QT_TRANSLATE_NOOP("Analysis", "c = slope x %1")).Number(dFactor));
    break;
  case TRecipe::rcAmplitude: {
    add("T0", "s", a,
        TMessage(QT_TRANSLATE_NOOP("Analysis",
                                   "T0 = intercept, the period extrapolated to zero amplitude")));
    // c = slope / intercept, with the ratio's relative uncertainty including the covariance. For
    // example, T0 = 2 s and slope 0.125 give c = 0.0625, which is 1/16.
    const double c = b.dValue / a.dValue;
    add("c", "1/rad^2", TQuantity::Of(c, std::abs(c) * RatioRelative(Fit)),
        TMessage(QT_TRANSLATE_NOOP(
            "Analysis", "T = T0 (1 + c A^2): c = slope / intercept (1/16 for a simple pendulum)")));
    break;
  }
  case TRecipe::rcNone:
    break;
  }
  // The method text puts the recipe's word before the fit's own description.
  r.bOk = true;
  r.szMethod = std::string(RecipeName(Recipe)) + ": " + Fit.szMethod;
  return r;
}
