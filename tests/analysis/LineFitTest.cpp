#include "analysis/LineFit.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LineFit, FourEqualPointsWorkedByHand) {
  // x = 0 1 2 3, y = 1 3 4 7: mean x 1.5, mean y 3.75, Sxx = 5, Sxy = 9.5,
  // so b = 1.9 and a = 3.75 - 1.9 * 1.5 = 0.9. Residuals 0.1, 0.2, -0.7,
  // 0.4: chi2 = 0.70, s^2 = 0.70 / 2 = 0.35. u(b) = sqrt(0.35 / 5) =
  // sqrt(0.07); u(a) = sqrt(0.35 (1/4 + 1.5^2 / 5)) = sqrt(0.35 * 0.7) =
  // sqrt(0.245).
  const std::vector<double> x = {0, 1, 2, 3}, y = {1, 3, 4, 7};
  const TLineFit f = FitLine(x, y);
  ASSERT_TRUE(f.bOk);
  EXPECT_NEAR(f.b, 1.9, 1e-12);
  EXPECT_NEAR(f.a, 0.9, 1e-12);
  EXPECT_NEAR(f.dChi2, 0.70, 1e-12);
  EXPECT_EQ(f.nDof, 2u);
  EXPECT_NEAR(f.ub, std::sqrt(0.07), 1e-12);
  EXPECT_NEAR(f.ua, std::sqrt(0.245), 1e-12);
  EXPECT_NEAR(f.dResidualRms, std::sqrt(0.70 / 4), 1e-12);
}

TEST(LineFit, ThreeWeightedPointsWorkedByHand) {
  // x = 0 1 2, y = 0 1 3, weights 1 1 4: sum of weights 6, mean x 9/6 = 1.5,
  // mean y 13/6. Sxx = 2.25 + 0.25 + 4 * 0.25 = 3.5; Sxy = 1.5 * 13/6 +
  // 0.5 * 7/6 + 4 * 0.5 * 5/6 = 5.5, so b = 11/7 and a = 13/6 - 1.5 * 11/7 =
  // -4/21. Residuals 4/21, -8/21, 1/21: chi2 = (16 + 64 + 4) / 441 = 4/21
  // over one degree of freedom. With the weights' own variance (s^2 = 1):
  // u(a) = sqrt(1/6 + 1.5^2 / 3.5) = sqrt(17/21), u(b) = sqrt(1/3.5),
  // cov(a, b) = -1.5 / 3.5; with the residuals' (s^2 = 4/21):
  // u(a) = sqrt(4/21 * 17/21) = sqrt(68) / 21.
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 3}, w = {1, 1, 4};
  const TLineFit f = FitLine(x, y, w);
  ASSERT_TRUE(f.bOk);
  EXPECT_NEAR(f.b, 11.0 / 7, 1e-12);
  EXPECT_NEAR(f.a, -4.0 / 21, 1e-12);
  EXPECT_NEAR(f.dChi2, 4.0 / 21, 1e-12);
  EXPECT_EQ(f.nDof, 1u);
  EXPECT_NEAR(f.UaFor(1), std::sqrt(17.0 / 21), 1e-12);
  EXPECT_NEAR(f.UbFor(1), std::sqrt(1 / 3.5), 1e-12);
  EXPECT_NEAR(f.CovarianceFor(1), -1.5 / 3.5, 1e-12);
  EXPECT_NEAR(f.ua, std::sqrt(68.0) / 21, 1e-12);
  EXPECT_NEAR(f.ub, std::sqrt(4.0 / 21 / 3.5), 1e-12);
}

TEST(LineFit, TooFewOrEqualPoints) {
  // Two points: the line, no uncertainty. One x for all: no line, but the
  // means. No weight: nothing.
  const TLineFit two = FitLine(std::vector<double>{1, 3}, std::vector<double>{2, 6});
  ASSERT_TRUE(two.bOk);
  EXPECT_NEAR(two.b, 2, 1e-12);
  EXPECT_NEAR(two.a, 0, 1e-12);
  EXPECT_TRUE(std::isnan(two.ua) && std::isnan(two.ub));
  const TLineFit same = FitLine(std::vector<double>{2, 2, 2}, std::vector<double>{1, 2, 6});
  EXPECT_FALSE(same.bOk);
  EXPECT_NEAR(same.dMeanY, 3, 1e-12);
  EXPECT_FALSE(FitLine(std::vector<double>{1}, std::vector<double>{1}).bOk);
  const std::vector<double> zero = {0, 0, 0};
  EXPECT_FALSE(FitLine(std::vector<double>{1, 2, 3}, std::vector<double>{1, 2, 3}, zero).bOk);
}
