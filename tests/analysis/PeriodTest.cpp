#include "analysis/Period.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<double> PendulumRun(uint32_t nSeed, double dRest = 0, double dDuration = 20) {
  return SampleMotion([&](double t) { return Pendulum(t, dRest); }, dDuration, 0.05, nSeed);
}

} // namespace

TEST(Period, DampedPendulumWithinTwoUncertainties) {
  const std::vector<double> v = PendulumRun(7);
  const TPeriodResult r = MeasurePeriod(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_LE(std::abs(r.Period.dValue - 1.5) / 1.5, 2e-4) << r.Period.dValue;
  EXPECT_LE(std::abs(r.Period.dValue - 1.5), 2 * r.Period.dUncertainty)
      << r.Period.dValue << " +- " << r.Period.dUncertainty;
  EXPECT_NEAR(r.Frequency.dValue, 1 / r.Period.dValue, 1e-12);
  EXPECT_NEAR(r.Frequency.dUncertainty, r.Period.dUncertainty / (1.5 * 1.5), 1e-6);
  EXPECT_EQ(r.nFullPeriods, 12); // rising crossings at 1.125 + 1.5 k s up to 19.125 s
  EXPECT_NE(r.szMethod.find("13 rising crossings"), std::string::npos) << r.szMethod;
}

TEST(Period, StatedUncertaintyIsHonestOverSeeds) {
  // About 95 % of the runs should hold the truth within 2 u(T).
  int nInside = 0;
  double worst = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    const std::vector<double> v = PendulumRun(seed);
    const TPeriodResult r = MeasurePeriod(SeriesOf(v));
    ASSERT_TRUE(r) << seed;
    worst = std::max(worst, std::abs(r.Period.dValue - 1.5) / 1.5);
    nInside += std::abs(r.Period.dValue - 1.5) <= 2 * r.Period.dUncertainty;
  }
  EXPECT_LE(worst, 2e-4);
  EXPECT_GE(nInside, 44);
}

TEST(Period, RestLevelIsTheCentreNotTheMean) {
  // 1.3 periods of damped swing about 12.3 deg: the mean is pulled towards the
  // first, largest half swing, the rest level must not be.
  const std::vector<double> v = PendulumRun(3, 12.3, 8.0);
  const TOscillation osc = FindOscillation(SeriesOf(v));
  ASSERT_TRUE(osc) << osc.Reason;
  EXPECT_NEAR(osc.dRestLevel, 12.3, 0.05);
  double mean = 0;
  for (double x : v)
    mean += x / double(v.size());
  EXPECT_GT(std::abs(mean - 12.3), 0.3); // the fixture does show the difference
  const TPeriodResult r = MeasurePeriod(SeriesOf(v));
  ASSERT_TRUE(r);
  EXPECT_NEAR(r.Period.dValue, 1.5, 1e-3);
}

TEST(Period, TooShortOrNoOscillationSaysWhy) {
  struct TCase {
    const char* name;
    std::vector<double> v;
    const char* reason;
  } cases[] = {
      {"1.9 periods", PendulumRun(1, 0, 1.9 * 1.5), "fewer than two full periods"},
      {"constant", std::vector<double>(500, 4.5), "constant"},
      {"two points", {1, 2}, "fewer than"},
      {"slow drift", SampleMotion([](double t) { return 3 * t; }, 10),
       "fewer than two full periods"},
      {"noise about a level", SampleMotion([](double) { return 5.0; }, 10, 0.01), "never crosses"},
      {"a NaN",
       [] {
         auto v = PendulumRun(1);
         v[700] = NAN;
         return v;
       }(),
       "sample 700 (t = 7 s) is not a number"},
      {"an infinity",
       [] {
         auto v = PendulumRun(1);
         v[3] = -INFINITY;
         return v;
       }(),
       "infinite"},
  };
  for (const TCase& c : cases) {
    const TPeriodResult r = MeasurePeriod(SeriesOf(c.v));
    EXPECT_FALSE(r) << c.name;
    EXPECT_NE(r.Reason.Str().find(c.reason), std::string::npos) << c.name << ": " << r.Reason;
    EXPECT_FALSE(r.Period.Known()) << c.name;
    EXPECT_EQ(r.Period.WhyNot.Str(), r.Reason.Str()) << c.name;
  }
}
