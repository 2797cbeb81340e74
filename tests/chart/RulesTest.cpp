#include "chart/Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundStepTest, BringsStepsToOneTwoFiveOrTen) {
  const struct {
    double Raw;
    double Expected;
  } cases[] = {
      {144, 100},  {150, 200},     {0.3, 0.2},   {7.5, 10},      {2.5, 2},     {0, 1e-10},
      {-5, 1e-10}, {-1e20, 1e-10}, {1000, 1000}, {3.49, 2},      {3.5, 5},     {1.49, 1},
      {7.49, 5},   {9.99, 10},     {180, 200},   {1e-11, 1e-10}, {4.5e7, 5e7},
  };
  for (const auto& c : cases) {
    double step = c.Raw;
    RoundStep(step);
    EXPECT_DOUBLE_EQ(step, c.Expected) << "raw step " << c.Raw;
  }
}

TEST(RoundStepTest, LeavesNonFiniteStepsAndEnds) {
  double inf = std::numeric_limits<double>::infinity();
  RoundStep(inf);
  EXPECT_TRUE(std::isinf(inf));
  double nan = std::numeric_limits<double>::quiet_NaN();
  RoundStep(nan);
  EXPECT_TRUE(std::isnan(nan));
}

TEST(AxisStepsTest, HorizontalAxisZeroToTen) {
  // Construction values: four principal intervals of four subdivisions.
  const double P = PrincipalStep(10, 4, LINEAR, 10.0);
  EXPECT_DOUBLE_EQ(P, 2);
  const double S = P / 4;
  EXPECT_DOUBLE_EQ(S, 0.5);
  const TGraduations principal = MakeGraduations(0, 10, P, true);
  EXPECT_DOUBLE_EQ(principal.First, 0);
  EXPECT_EQ(principal.Count, 7); // Round(10 / 2) + 2: the seventh, 12, falls outside
  EXPECT_DOUBLE_EQ(principal.Value(5), 10);
  const TGraduations second = MakeGraduations(0, 10, S, false);
  EXPECT_DOUBLE_EQ(second.First, 0);
  EXPECT_EQ(second.Count, 22);
}

TEST(AxisStepsTest, LeftAxisMinus360To360) {
  const double P = PrincipalStep(720, 4 + 1, LINEAR, 20.0);
  EXPECT_DOUBLE_EQ(P, 100);
  const double S = P / (4 + 1);
  EXPECT_DOUBLE_EQ(S, 20);
  const TGraduations principal = MakeGraduations(-360, 720, P, false);
  EXPECT_DOUBLE_EQ(principal.First, -300); // toward zero: above a negative offset
  EXPECT_EQ(principal.Count, 9);           // Trunc(7.2) + 2
  EXPECT_DOUBLE_EQ(principal.Value(6), 300);
  const TGraduations second = MakeGraduations(-360, 720, S, false);
  EXPECT_DOUBLE_EQ(second.First, -360);
  EXPECT_EQ(second.Count, 38);
  // The right axis divides by the count as it stands.
  EXPECT_DOUBLE_EQ(PrincipalStep(720, 4, LINEAR, 20.0), 200);
}

TEST(AxisStepsTest, HorizontalCountRoundsHalvesToEven) {
  EXPECT_EQ(MakeGraduations(0, 5, 2, true).Count, 4); // Round(2.5) = 2
  EXPECT_EQ(MakeGraduations(0, 7, 2, true).Count, 6); // Round(3.5) = 4
  EXPECT_EQ(MakeGraduations(0, 7, 2, false).Count, 5);
  EXPECT_EQ(MakeGraduations(0, -10, 2, false).Count, 0); // below 1: nothing
}

TEST(AxisStepsTest, LogarithmicAxisTakesOneDecadeOrKeepsTheStep) {
  EXPECT_DOUBLE_EQ(PrincipalStep(2.5, 4, LOGARITMIC, 7.0), 1);
  EXPECT_DOUBLE_EQ(PrincipalStep(1.0, 4, LOGARITMIC, 7.0), 1);
  EXPECT_DOUBLE_EQ(PrincipalStep(0.9, 4, LOGARITMIC, 7.0), 7); // narrower than a decade
}

TEST(AxisStepsTest, QuotientsOutsideTheIntegerRangeGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(MakeGraduations(1e300, 10, 0.5, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 1e300, 1e-10, true).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 10, 0, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 10, -2, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 10, inf, false).Count, 0);
  EXPECT_EQ(MakeGraduations(nan, 10, 2, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, nan, 2, false).Count, 0);
  // A step left at 1e-10 by a tiny extent, then used on a wide one: billions of ticks.
  EXPECT_EQ(MakeGraduations(0, 10, 1e-10, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 99999, 1, false).Count, 100001);
  // Large but representable offset quotients are kept.
  const TGraduations g = MakeGraduations(1e15, 10, 0.5, false);
  EXPECT_EQ(g.Count, 22);
  EXPECT_DOUBLE_EQ(g.First, 1e15);
}

// One decade of 100 pixels: D(j) = 0, 30, 47, 60, 69, 77, 84, 90, 95, 100.
TEST(DecadeWalkTest, HorizontalSkipsTheNextDecadeTicks) {
  const auto ticks = DecadeWalk(41, 0.1, 100, +1, 141, 40, 141, true);
  EXPECT_EQ(ticks, (std::vector<std::int32_t>{71, 88, 101, 110, 118, 125, 131, 136}));
}

TEST(DecadeWalkTest, VerticalDrawsTheDecadeTickTwice) {
  const auto ticks = DecadeWalk(300, 0.1, 100, -1, 200, 200, 301, false);
  EXPECT_EQ(ticks, (std::vector<std::int32_t>{270, 253, 240, 231, 223, 216, 210, 205, 200, 200}));
}

TEST(DecadeWalkTest, KeepsOnlyPositionsInRange) {
  // Starting left of the axis: the first decade's ticks before column 100 are dropped.
  const auto ticks = DecadeWalk(41, 0.1, 100, +1, 200, 100, 200, true);
  EXPECT_EQ(ticks, (std::vector<std::int32_t>{101, 110, 118, 125, 131, 136, 171, 188}));
}

TEST(DecadeWalkTest, DecadeUnderOnePixelStopsAfterOneDecade) {
  // 10 * S * Ratio = 0.5 pixel: the walk cannot move, every tick falls on the start.
  const auto horizontal = DecadeWalk(50, 0.1, 0.5, +1, 500, 40, 500, true);
  EXPECT_EQ(horizontal, std::vector<std::int32_t>(8, 50));
  const auto vertical = DecadeWalk(300, 0.1, 0.5, -1, 25, 25, 301, false);
  EXPECT_EQ(vertical, std::vector<std::int32_t>(10, 300));
  const auto backwards = DecadeWalk(300, -0.1, 100, -1, 25, 25, 301, false);
  EXPECT_LE(backwards.size(), 10u);
  EXPECT_TRUE(DecadeWalk(300, 0.1, 1e300, -1, 25, 25, 301, false).empty());
}

} // namespace
