// Weighted fits of a series' points and the transformations of an axis,
// against hand-worked cases.

#include "analysis/ExperimentSeries.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SeriesFit, WeightedLineMatchesTheHandComputationAndScalesOnlyAnExcessScatter) {
  // Sums by hand: S = 225, Sx = 375, Sxx = 725, D = S Sxx - Sx^2 = 22500;
  // b = 1.96667, a = 0.0777778, u(b) = sqrt(S/D) = 0.1, u(a) = sqrt(Sxx/D),
  // cov = -Sx/D, chi2 = 2.7778 on one degree of freedom.
  std::vector<TSeriesPoint> p = {{1, 2.1, 0.1}, {2, 3.9, 0.1}, {3, 6.2, 0.2}};
  TSeriesFit f = FitSeries(p, TSeriesModel::smLine);
  ASSERT_TRUE(f) << f.Reason.Str();
  EXPECT_TRUE(f.bWeighted);
  EXPECT_NEAR(f.Slope.dValue, 1.9666666666666666, 1e-12);
  EXPECT_NEAR(f.Intercept.dValue, 0.0777777777777778, 1e-12);
  EXPECT_EQ(f.nDof, 1u);
  EXPECT_NEAR(f.dChi2PerDof, 2.7777777777778, 1e-9);
  const double s = std::sqrt(2.7777777777778);
  EXPECT_NEAR(f.Slope.dUncertainty, 0.1 * s, 1e-9);
  EXPECT_NEAR(f.Intercept.dUncertainty, std::sqrt(725.0 / 22500) * s, 1e-9);
  EXPECT_NEAR(f.dCovariance, -375.0 / 22500 * s * s, 1e-9);
  EXPECT_NEAR(f.Evaluate(2), 0.0777777777777778 + 2 * 1.9666666666666666, 1e-12);

  // Points closer to the line than their uncertainties keep the covariance of
  // those uncertainties: it does not shrink with a lucky scatter.
  p = {{1, 2.0, 0.1}, {2, 4.01, 0.1}, {3, 6.0, 0.2}};
  f = FitSeries(p, TSeriesModel::smLine);
  ASSERT_TRUE(f);
  EXPECT_LT(f.dChi2PerDof, 1);
  EXPECT_NEAR(f.Slope.dUncertainty, 0.1, 1e-12);
  EXPECT_NEAR(f.Intercept.dUncertainty, std::sqrt(725.0 / 22500), 1e-12);

  // A run left out of the fit changes nothing; without it two points remain.
  p.push_back({4, 100, 0.1, false});
  EXPECT_NEAR(FitSeries(p, TSeriesModel::smLine).Slope.dValue, f.Slope.dValue, 1e-12);
  p[2].bIncluded = false;
  const TSeriesFit two = FitSeries(p, TSeriesModel::smLine);
  ASSERT_TRUE(two);
  EXPECT_NEAR(two.Slope.dValue, 2.01, 1e-12);
  EXPECT_EQ(two.nDof, 0u);
  EXPECT_NEAR(two.Slope.dUncertainty, std::sqrt(0.02), 1e-12);
}

TEST(SeriesFit, PowerLawAndTheCasesWithoutAFit) {
  // y = 3 x^1.5 exactly, each y known to 1 %: u(ln y) = 0.01, the ln x are
  // 0, ln 2, 2 ln 2, so u(n) = 0.01 / (ln 2 sqrt 2).
  std::vector<TSeriesPoint> p;
  for (double x : {1.0, 2.0, 4.0})
    p.push_back({x, 3 * std::pow(x, 1.5), 0.03 * std::pow(x, 1.5)});
  const TSeriesFit f = FitSeries(p, TSeriesModel::smPowerLaw);
  ASSERT_TRUE(f) << f.Reason.Str();
  EXPECT_NEAR(f.Slope.dValue, 1.5, 1e-12);
  EXPECT_NEAR(f.Prefactor.dValue, 3, 1e-12);
  EXPECT_NEAR(f.Slope.dUncertainty, 0.01 / (std::log(2.0) * std::sqrt(2.0)), 1e-12);
  EXPECT_NEAR(f.Evaluate(9), 81, 1e-9);

  p[0].dY = -1;
  EXPECT_FALSE(FitSeries(p, TSeriesModel::smPowerLaw));
  // Without uncertainties: equal weights and the scatter's covariance, from
  // three points on.
  std::vector<TSeriesPoint> q = {{1, 1, NO_VALUE}, {2, 2.2, NO_VALUE}};
  EXPECT_FALSE(FitSeries(q, TSeriesModel::smLine));
  q.push_back({3, 2.9, NO_VALUE});
  const TSeriesFit u = FitSeries(q, TSeriesModel::smLine);
  ASSERT_TRUE(u);
  EXPECT_FALSE(u.bWeighted);
  EXPECT_NEAR(u.Slope.dValue, 0.95, 1e-12);
  // Residuals -0.0833, 0.1667, -0.0833: s^2 = 0.041667 / 1, sxx = 2.
  EXPECT_NEAR(u.Slope.dUncertainty, std::sqrt(0.0416666666667 / 2), 1e-9);
  const std::vector<TSeriesPoint> same = {{1, 1, 0.1}, {1, 2, 0.1}};
  EXPECT_FALSE(FitSeries(same, TSeriesModel::smLine));
}

TEST(SeriesFit, TransformationsCarryTheUncertainty) {
  struct TCase {
    TAxisTransform t;
    double x, u, y, uy;
    const char* szName;
    const char* szUnit;
  } cases[] = {
      {TAxisTransform::atNone, 2, 0.1, 2, 0.1, "T", "s"},
      {TAxisTransform::atSquare, -2, 0.1, 4, 0.4, "T^2", "s^2"},
      {TAxisTransform::atSquareRoot, 4, 0.2, 2, 0.05, "sqrt(T)", "s^1/2"},
      {TAxisTransform::atInverse, 4, 0.2, 0.25, 0.0125, "1/T", "1/s"},
      {TAxisTransform::atLog, std::exp(1.0), 0.1, 1, 0.1 / std::exp(1.0), "ln(T)", ""},
  };
  for (const TCase& c : cases) {
    const TQuantity q = TransformQuantity(c.t, TQuantity::Of(c.x, c.u));
    EXPECT_NEAR(q.dValue, c.y, 1e-12) << AxisTransformName(c.t);
    EXPECT_NEAR(q.dUncertainty, c.uy, 1e-12) << AxisTransformName(c.t);
    EXPECT_EQ(TransformedName(c.t, "T"), c.szName);
    EXPECT_EQ(TransformedUnit(c.t, "s"), c.szUnit);
    EXPECT_EQ(AxisTransformFromName(AxisTransformName(c.t)), c.t);
  }
  EXPECT_FALSE(TransformQuantity(TAxisTransform::atLog, TQuantity::Of(0, 1)).Known());
  EXPECT_FALSE(TransformQuantity(TAxisTransform::atSquareRoot, TQuantity::Of(-1, 1)).Known());
  EXPECT_FALSE(TransformQuantity(TAxisTransform::atInverse, TQuantity::Of(0, 1)).Known());
}
