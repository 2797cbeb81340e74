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
  // Crossings at 0.375 + 0.75 k s up to 19.875 s: 27, 13 whole periods.
  EXPECT_EQ(r.nFullPeriods, 13);
  EXPECT_NE(r.szMethod.find("27 crossings (rising and falling)"), std::string::npos) << r.szMethod;
  EXPECT_FALSE(r.Changes()) << r.Trend;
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

namespace {

// The usual run: released, recorded until it nearly stops. A periods off the
// sample grid, so that each crossing lies somewhere between two samples.
struct TDecayingRun {
  const char* szName;
  double dPeriod, dTau, dAmplitude, dDuration, dNoise;
};

const TDecayingRun kDecayingRuns[] = {
    // Q = 20 over 40 s, from 31 deg down to 0.45 deg (2.6 counts).
    {"Q = 20 to 0.45 deg", 1.4837, 20 * 1.4837 / PI, 31.3, 40, 0.05},
    // A long, lightly damped run that ends at a few counts.
    {"tau = 250 s over 1000 s", 1.2113, 250, 25, 1000, 0.05},
    // A torsion pendulum's small swing: 2 deg, 11 counts.
    {"2 deg torsion pendulum", 2.7391, 150, 2, 120, 0.05},
};

} // namespace

TEST(Period, DecayingRunsHoldTheTruthWithinTheirUncertainty) {
  for (const TDecayingRun& run : kDecayingRuns) {
    std::vector<std::pair<double, double>> results;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      const std::vector<double> v = SampleMotion(
          [&](double t) {
            return run.dAmplitude * std::exp(-t / run.dTau) * std::cos(2 * PI * t / run.dPeriod);
          },
          run.dDuration, run.dNoise, seed);
      const TPeriodResult r = MeasurePeriod(SeriesOf(v));
      ASSERT_TRUE(r) << run.szName << " seed " << seed << ": " << r.Reason;
      EXPECT_FALSE(r.Changes()) << run.szName << " seed " << seed << ": " << r.Trend;
      results.push_back({r.Period.dValue, r.Period.dUncertainty});
    }
    const TSeedSpread s = SpreadOver(results, run.dPeriod);
    EXPECT_LE(s.dWorstRelative, 2e-4) << run.szName;
    EXPECT_GE(s.nWithin2u, 27) << run.szName;
    // Not wider than the results' own spread either.
    EXPECT_NEAR(s.dStatedU / s.dSpread, 1, 0.3)
        << run.szName << ": stated " << s.dStatedU << ", spread " << s.dSpread;
  }
}

TEST(Period, RisingAndFallingCrossingsBothCount) {
  // 2.6 periods hold five or six crossings, four of them rising and falling
  // apart by more than two whole periods.
  const std::vector<double> v = SampleMotion(
      [](double t) { return 20 * std::cos(2 * PI * t / 1.7131 + 0.4); }, 2.6 * 1.7131, 0.05, 3);
  const TPeriodResult r = MeasurePeriod(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_EQ(r.nFullPeriods, 2);
  EXPECT_NEAR(r.Period.dValue, 1.7131, 2 * r.Period.dUncertainty);
  EXPECT_LT(r.Period.dUncertainty, 1e-3);
}

TEST(Period, CrossingsLostNearTheRestLevelKeepTheCount) {
  // Swings of a few counts about the rest level, some of which the
  // hysteresis misses: each crossing keeps its number in half periods.
  const double T = 1.3377;
  const std::vector<double> v = SampleMotion(
      [&](double t) { return (0.35 + 0.3 * std::cos(t / 7)) * std::sin(2 * PI * t / T); }, 60,
      0.08, 5);
  const TOscillation osc = FindOscillation(SeriesOf(v));
  ASSERT_TRUE(osc) << osc.Reason;
  const TPeriodResult r = MeasurePeriod(SeriesOf(v), osc);
  ASSERT_TRUE(r) << r.Reason;
  // The fixture does lose crossings: fewer than the 2 x 60/T there are.
  EXPECT_LT(r.aCrossingTimes.size(), std::size_t(2 * 60 / T) - 4);
  for (std::size_t i = 0; i < r.aCrossingTimes.size(); ++i)
    EXPECT_EQ(r.aHalfPeriods[i], std::lround((r.aCrossingTimes[i] - r.aCrossingTimes[0]) / (T / 2)))
        << i;
  EXPECT_NEAR(r.Period.dValue, T, 3 * r.Period.dUncertainty);
}

TEST(Period, LargeSwingSaysThePeriodChangesAndExtrapolatesToZeroAmplitude) {
  // A pendulum released at 110 deg: its period falls by a quarter as it
  // decays to 5 deg. The mean is labelled, the ends are given, and the
  // period at zero amplitude is the pendulum's own 1.6 s.
  const double T0 = 1.6;
  const std::vector<double> v = IntegratePendulum(T0, 110, 25, 150, 0.05, 2);
  const TPeriodResult r = MeasurePeriod(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  ASSERT_TRUE(r.Changes()) << r.szMethod;
  ASSERT_TRUE(r.StartPeriod.Known() && r.EndPeriod.Known());
  // 2 K(sin 55 deg)/pi = 1.2605 at the release; 5 deg lengthens it by 0.05 %.
  EXPECT_GT(r.StartPeriod.dValue, 1.15 * T0) << r.StartPeriod.dValue;
  EXPECT_LT(r.StartPeriod.dValue, 1.2605 * T0) << r.StartPeriod.dValue;
  EXPECT_NEAR(r.EndPeriod.dValue, T0, 0.002 * T0);
  EXPECT_NE(r.Trend.Str().find("the period changes over the range"), std::string::npos);
  ASSERT_TRUE(r.ZeroAmplitudePeriod.Known()) << r.ZeroAmplitudePeriod.WhyNot;
  // The damping lengthens the small swing's period by 1/(8 w0^2 tau^2).
  const double w0 = 2 * PI / T0, Td = T0 * (1 + 1 / (8 * w0 * w0 * 25 * 25));
  EXPECT_NEAR(r.ZeroAmplitudePeriod.dValue, Td, 2 * r.ZeroAmplitudePeriod.dUncertainty);
  EXPECT_LT(r.ZeroAmplitudePeriod.dUncertainty, 1e-4);
  EXPECT_NE(r.szMethod.find("k = 1 ("), std::string::npos) << r.szMethod;
}

TEST(Period, ATrendThatIsNotTheAmplitudeGivesNoZeroAmplitudePeriod) {
  // A period that lengthens steadily while the amplitude stays: a trend, but
  // nothing to extrapolate to.
  const std::vector<double> v = SampleMotion(
      [](double t) { return 20 * std::sin(2 * PI * (t / 1.5 - 0.002 * t * t / 1.5)); }, 60, 0.05,
      4);
  const TPeriodResult r = MeasurePeriod(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  ASSERT_TRUE(r.Changes());
  EXPECT_LT(r.StartPeriod.dValue, r.EndPeriod.dValue);
  EXPECT_FALSE(r.ZeroAmplitudePeriod.Known());
}
