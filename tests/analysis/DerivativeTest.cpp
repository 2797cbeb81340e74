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
  // A sine has no harmonic: the window is the widest, a third of the period.
  EXPECT_EQ(sg.nWindow, DefaultDerivativeWindow(1.5, 0.01));
  EXPECT_NE(sg.szMethod.find("default window of " + std::to_string(sg.nWindow) + " samples"),
            std::string::npos)
      << sg.szMethod;
  EXPECT_NE(sg.szMethod.find("whose bias on the motion's 1 harmonics above the noise"),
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

TEST(Derivative, LargeSwingsKeepTheirPeakVelocityWithinOnePercent) {
  // A pendulum of 1.5 s at small swings, undamped, released from each
  // amplitude: its peak velocity is 2 w0 sin(A/2). The harmonics of a large
  // swing make a third of the period far too wide (2 % low at 120 deg).
  const double w0 = 2 * PI / 1.5;
  int previous = 1000;
  for (double A : {30.0, 90.0, 120.0, 150.0}) {
    const std::vector<double> v = IntegratePendulum(1.5, A, 1e9, 12, 0.05, 3);
    const TDerivativeResult r = Differentiate(SeriesOf(v));
    ASSERT_TRUE(r) << A << ": " << r.Reason;
    double peak = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!r.IsEdge(i)) peak = std::max(peak, std::abs(r.aVelocity[i]));
    const double truth = 2 * w0 * std::sin(A * PI / 360) * 180 / PI;
    EXPECT_NEAR(peak, truth, 0.01 * truth) << A << " deg, window " << r.nWindow;
    // The wider the swing, the narrower the window; its bias is in the u.
    EXPECT_LE(r.nWindow, previous) << A;
    previous = r.nWindow;
    EXPECT_GE(r.dVelocityUncertainty, r.dVelocityBias);
    EXPECT_NE(r.szMethod.find("its bias on the harmonics, at most "), std::string::npos)
        << r.szMethod;
  }
  EXPECT_LT(previous, 35);
}

TEST(Derivative, TheStatedBiasIsTheWindowsOwn) {
  // A window of a third of the period on a 120 deg swing: the peak comes out
  // low by what the stated bias says, within a third of it.
  const double w0 = 2 * PI / 1.5, A = 120;
  const std::vector<double> v = IntegratePendulum(1.5, A, 1e9, 12, 0.0, 1);
  TDerivativeOptions o;
  o.nWindow = 61;
  const TDerivativeResult r = Differentiate(SeriesOf(v), o);
  ASSERT_TRUE(r) << r.Reason;
  double peak = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!r.IsEdge(i)) peak = std::max(peak, std::abs(r.aVelocity[i]));
  const double error = 2 * w0 * std::sin(A * PI / 360) * 180 / PI - peak;
  EXPECT_GT(error, 0.01 * peak); // the fixture does show the fault
  EXPECT_NEAR(r.dVelocityBias, error, error / 3);
}

TEST(Derivative, StatedUncertaintiesMatchTheErrorsOverSeeds) {
  // The board's own rounding, on sines off the sample grid in 20 phases: the
  // errors' rms over every sample against the stated u, within 30 %.
  const double A = 25, T = 1.3717, w = 2 * PI / T;
  double sv = 0, sa = 0, uv = 0, ua = 0;
  int n = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const double phase = seed * 0.37;
    const std::vector<double> v =
        SampleMotion([&](double t) { return A * std::sin(w * t + phase); }, 20);
    const TDerivativeResult r = Differentiate(SeriesOf(v));
    ASSERT_TRUE(r) << r.Reason;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (r.IsEdge(i)) continue;
      const double t = double(i) * 0.01;
      sv += std::pow(r.aVelocity[i] - A * w * std::cos(w * t + phase), 2);
      sa += std::pow(r.aAcceleration[i] + A * w * w * std::sin(w * t + phase), 2);
      ++n;
    }
    uv = r.dVelocityUncertainty;
    ua = r.dAccelerationUncertainty;
  }
  EXPECT_NEAR(uv / std::sqrt(sv / n), 1, 0.3) << uv << " against " << std::sqrt(sv / n);
  EXPECT_NEAR(ua / std::sqrt(sa / n), 1, 0.3) << ua << " against " << std::sqrt(sa / n);
}
