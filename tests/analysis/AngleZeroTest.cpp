#include "analysis/AngleZero.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(AngleZero, HereAtRestAndRaw) {
  // 32° rest level, swinging 0 … 65° as a released pendulum does.
  TSwing w(2000);
  TSeries s;
  s.Values = w.a1;
  s.dTimeStep = w.dt;
  const TAngleZero raw = FindAngleZero(s, TZeroRule::zrRaw, 0);
  EXPECT_EQ(raw.dOffset, 0);
  // At 1.234 s, off the sample grid: the nearest sample, 1.23 s.
  const TAngleZero here = FindAngleZero(s, TZeroRule::zrHere, 1.234);
  EXPECT_EQ(here.Rule, TZeroRule::zrHere);
  EXPECT_EQ(here.dOffset, w.a1[123]);
  const TAngleZero rest = FindAngleZero(s, TZeroRule::zrAtRest, 0);
  EXPECT_EQ(rest.Rule, TZeroRule::zrAtRest);
  EXPECT_NEAR(rest.dOffset, 32.0, 0.2);
  std::vector<double> shown;
  ApplyAngleZero(w.a1, rest, shown);
  EXPECT_DOUBLE_EQ(shown[77], w.a1[77] - rest.dOffset);
  // No sample there, no oscillation: Raw, and why.
  TMessage why;
  EXPECT_EQ(FindAngleZero(s, TZeroRule::zrHere, 99, &why).Rule, TZeroRule::zrRaw);
  EXPECT_FALSE(why.Empty());
  TSeries few;
  few.Values = std::span<const double>(w.a1).first(3);
  EXPECT_EQ(FindAngleZero(few, TZeroRule::zrAtRest, 0, &why).Rule, TZeroRule::zrRaw);
  EXPECT_FALSE(why.Empty());
}
