#include "analysis/PolynomialFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TPolynomialFit<2> ParabolaThrough(const std::vector<double>& x, const std::vector<double>& y) {
  return FitPolynomialOf<2>(
      x.size(), [&](std::size_t i) { return x[i]; }, [&](std::size_t i) { return y[i]; });
}

} // namespace

TEST(PolynomialFit, ThreePointsWorkedByHandAnywhereOnTheAxis) {
  // At x = -1, 0, 1: V^T V = [[3, 0, 2], [0, 2, 0], [2, 0, 2]], whose inverse
  // is [[1, 0, -1], [0, 1/2, 0], [-1, 0, 3/2]]; at x = 0.5 the value's
  // variance factor is g . (V^T V)^-1 g with g = (1, 0.5, 0.25): 0.71875.
  // Moved to x = 1000, 1001, 1002 the factor at 1000.5 stays the same, and
  // y = 2 - 3 x + 0.5 x^2 there is met exactly.
  struct TCase {
    double x0;
  } cases[] = {{-1}, {1000}};
  for (const TCase& c : cases) {
    const std::vector<double> x = {c.x0, c.x0 + 1, c.x0 + 2};
    std::vector<double> y;
    for (double v : x)
      y.push_back(2 - 3 * v + 0.5 * v * v);
    const TPolynomialFit<2> f = ParabolaThrough(x, y);
    ASSERT_TRUE(f.bOk) << c.x0;
    EXPECT_NEAR(f.c[0], 2, 1e-6) << c.x0;
    EXPECT_NEAR(f.c[1], -3, 1e-9) << c.x0;
    EXPECT_NEAR(f.c[2], 0.5, 1e-12) << c.x0;
    EXPECT_NEAR(f(c.x0 + 1.5), 2 - 3 * (c.x0 + 1.5) + 0.5 * (c.x0 + 1.5) * (c.x0 + 1.5), 1e-6);
    EXPECT_NEAR(f.VarianceFactorAt(c.x0 + 1.5), 0.71875, 1e-9) << c.x0;
  }
  const TPolynomialFit<2> f = ParabolaThrough({-1, 0, 1}, {0, 0, 0});
  EXPECT_NEAR(f.Inverse(0, 0), 1, 1e-12);
  EXPECT_NEAR(f.Inverse(0, 2), -1, 1e-12);
  EXPECT_NEAR(f.Inverse(1, 1), 0.5, 1e-12);
  EXPECT_NEAR(f.Inverse(2, 2), 1.5, 1e-12);
  EXPECT_NEAR(f.Inverse(0, 1), 0, 1e-12);
}

TEST(PolynomialFit, LeastSquaresThroughFivePointsWorkedByHand) {
  // x = -2 .. 2, y = 0 1 0 1 0: the sums give 5 c0 + 10 c2 = 2, 10 c1 = 0,
  // 10 c0 + 34 c2 = 2, so c2 = -1/7, c0 = 24/35.
  const TPolynomialFit<2> f = ParabolaThrough({-2, -1, 0, 1, 2}, {0, 1, 0, 1, 0});
  ASSERT_TRUE(f.bOk);
  EXPECT_NEAR(f.c[0], 24.0 / 35, 1e-12);
  EXPECT_NEAR(f.c[1], 0, 1e-12);
  EXPECT_NEAR(f.c[2], -1.0 / 7, 1e-12);
}

TEST(PolynomialFit, TooFewOrCoincidentPointsGiveNoPolynomial) {
  const struct {
    const char* szWhat;
    std::vector<double> x;
  } cases[] = {
      {"two points", {0, 1}}, {"all at one x", {2, 2, 2, 2}}, {"two distinct x", {0, 0, 1, 1}}};
  for (const auto& c : cases) {
    const std::vector<double> y(c.x.size(), 1.0);
    EXPECT_FALSE(ParabolaThrough(c.x, y).bOk) << c.szWhat;
  }
}
