#include "analysis/Derivative.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

struct TErrors {
  double dVelocity = 0, dAcceleration = 0;
};

// Largest error over the samples that have a value.
TErrors MaxErrors(const TDerivativeResult& r, double dt, double A, double w) {
  TErrors e;
  for (std::size_t i = 0; i < r.aVelocity.size(); ++i) {
    if (r.IsEdge(i)) continue;
    const double t = double(i) * dt;
    e.dVelocity = std::max(e.dVelocity, std::abs(r.aVelocity[i] - A * w * std::cos(w * t)));
    e.dAcceleration =
        std::max(e.dAcceleration, std::abs(r.aAcceleration[i] + A * w * w * std::sin(w * t)));
  }
  return e;
}

} // namespace

TEST(Derivative, DefaultWindowOnAQuantisedSine) {
  const double A = 30, w = 2 * PI / 1.5;
  const std::vector<double> v = SampleMotion([&](double t) { return A * std::sin(w * t); }, 20);
  const TSeries s = SeriesOf(v);
  const TDerivativeResult sg = Differentiate(s);
  ASSERT_TRUE(sg) << sg.Reason;
  EXPECT_TRUE(sg.bDefaultWindow);
  EXPECT_EQ(sg.nWindow, DefaultDerivativeWindow(1.5, 0.01));
  EXPECT_NE(sg.szMethod.find("default window of " + std::to_string(sg.nWindow) + " samples"),
            std::string::npos)
      << sg.szMethod;
  const TErrors e = MaxErrors(sg, 0.01, A, w);
  EXPECT_LE(e.dVelocity, 0.01 * A * w);
  EXPECT_LE(e.dAcceleration, 0.03 * A * w * w);

  // The plain differences are what the window improves on.
  const TDerivativeResult cd = CentralDifference(s);
  ASSERT_TRUE(cd);
  EXPECT_GT(MaxErrors(cd, 0.01, A, w).dVelocity, 0.03 * A * w);
}

TEST(Derivative, EdgesAreFlaggedNotComputed) {
  std::vector<double> v;
  for (int i = 0; i < 40; ++i)
    v.push_back(0.5 * i * i * 0.01 * 0.01 * 6); // 3 t^2: velocity 6 t, acceleration 6
  TDerivativeOptions o;
  o.nWindow = 7;
  o.nOrder = 2;
  const TDerivativeResult r = Differentiate(SeriesOf(v), o);
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_EQ(r.nEdge, 3u);
  EXPECT_FALSE(r.bDefaultWindow);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i < 3 || i >= 37) {
      EXPECT_TRUE(r.IsEdge(i)) << i;
      EXPECT_TRUE(std::isnan(r.aVelocity[i])) << i;
      EXPECT_TRUE(std::isnan(r.aAcceleration[i])) << i;
    } else {
      EXPECT_FALSE(r.IsEdge(i)) << i;
      // A parabola is reproduced exactly.
      EXPECT_NEAR(r.aVelocity[i], 6 * double(i) * 0.01, 1e-9) << i;
      EXPECT_NEAR(r.aAcceleration[i], 6, 1e-7) << i;
    }
  }
  EXPECT_NE(r.szMethod.find("first and last 3 samples"), std::string::npos);
}

TEST(Derivative, DefaultWindowFollowsThePeriod) {
  EXPECT_EQ(DefaultDerivativeWindow(1.5, 0.01) % 2, 1);
  EXPECT_GT(DefaultDerivativeWindow(3.0, 0.01), DefaultDerivativeWindow(1.5, 0.01));
  EXPECT_EQ(DefaultDerivativeWindow(0.05, 0.01), 5); // never below five samples
  EXPECT_EQ(DefaultDerivativeWindow(NO_VALUE, 0.01), 51);
  // Without a period (a steady rotation) the method says so.
  const std::vector<double> v = SampleMotion([](double t) { return 36 * t; }, 10);
  const TDerivativeResult r = Differentiate(SeriesOf(v));
  ASSERT_TRUE(r);
  EXPECT_EQ(r.nWindow, 51);
  EXPECT_NE(r.szMethod.find("no period"), std::string::npos) << r.szMethod;
  EXPECT_NEAR(r.aVelocity[500], 36, 3 * r.dVelocityUncertainty);
}

TEST(Derivative, BadOptionsAndInput) {
  const std::vector<double> v = SampleMotion([](double t) { return std::sin(t); }, 5);
  const std::vector<double> two = {1, 2};
  std::vector<double> nan = v;
  nan[1] = NAN;
  struct TCase {
    const char* name;
    const std::vector<double>* v;
    int nWindow, nOrder;
    const char* reason;
  } cases[] = {
      {"even window", &v, 8, 3, "not an odd number"},
      {"window under the order", &v, 3, 4, "not an odd number"},
      {"order 1", &v, 0, 1, "order 1"},
      {"two points", &two, 0, 4, "fewer than"},
      {"window longer than the run", &v, 601, 4, "fewer than the window"},
      {"a NaN", &nan, 0, 4, "not a number"},
  };
  for (const TCase& c : cases) {
    TDerivativeOptions o;
    o.nWindow = c.nWindow;
    o.nOrder = c.nOrder;
    const TDerivativeResult r = Differentiate(SeriesOf(*c.v), o);
    EXPECT_FALSE(r) << c.name;
    EXPECT_NE(r.Reason.Str().find(c.reason), std::string::npos) << c.name << ": " << r.Reason;
    EXPECT_TRUE(r.aVelocity.empty()) << c.name;
  }
}
