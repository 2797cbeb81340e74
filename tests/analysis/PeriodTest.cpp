#include "analysis/Period.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<double> PendulumRun(uint32_t nSeed, double dRest = 0, double dDuration = 20,
                                double dPeriod = 1.5) {
  return SampleMotion([&](double t) { return Pendulum(t, dRest, dPeriod); }, dDuration, 0.05,
                      nSeed);
}

} // namespace

TEST(Period, DampedPendulumWithinTwoUncertainties) {
  for (const double T : OFF_GRID_PERIODS) {
    const std::vector<double> v = PendulumRun(7, 0, 20, T);
    const TPeriodResult r = MeasurePeriod(SeriesOf(v));
    ASSERT_TRUE(r) << T << ": " << r.Reason;
    EXPECT_LE(std::abs(r.Period.dValue - T) / T, 2e-4) << T << ": " << r.Period.dValue;
    EXPECT_LE(std::abs(r.Period.dValue - T), 2 * r.Period.dUncertainty)
        << T << ": " << r.Period.dValue << " +- " << r.Period.dUncertainty;
    EXPECT_NEAR(r.Frequency.dValue, 1 / r.Period.dValue, 1e-12);
    EXPECT_NEAR(r.Frequency.dUncertainty, r.Period.dUncertainty / (T * T), 1e-6);
    // Crossings at T/4 + k T/2 up to 20 s, each at its own time.
    const int nCrossings = int(std::floor((20 - T / 4) / (T / 2))) + 1;
    ASSERT_EQ(int(r.aCrossingTimes.size()), nCrossings) << T;
    for (std::size_t k = 0; k < r.aCrossingTimes.size(); ++k)
      EXPECT_NEAR(r.aCrossingTimes[k], T / 4 + double(k) * T / 2, 1e-3) << T << " crossing " << k;
    EXPECT_EQ(r.nFullPeriods, (nCrossings - 1) / 2) << T;
    EXPECT_NE(r.szMethod.find(std::to_string(nCrossings) + " crossings (rising and falling)"),
              std::string::npos)
        << r.szMethod;
    EXPECT_FALSE(r.Changes()) << T << ": " << r.Trend;
  }
}

TEST(Period, StatedUncertaintyMatchesTheSpreadOverSeeds) {
  // The truth within 2 u(T) in at least 90 % of the runs, and u(T) within
  // 30 % of the spread of the periods (a u twice too wide fails). 100 seeds:
  // with a noise below one count the rounding is not smoothed out, and at
  // 2.0173 s it leaves a bias of about 0.4 u(T) that 50 seeds could not tell
  // from bad luck.
  for (const double T : OFF_GRID_PERIODS) {
    std::vector<std::pair<double, double>> results;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      const TPeriodResult r = MeasurePeriod(SeriesOf(PendulumRun(seed, 0, 20, T)));
      ASSERT_TRUE(r) << T << " seed " << seed << ": " << r.Reason;
      results.push_back({r.Period.dValue, r.Period.dUncertainty});
    }
    const TSeedSpread s = SpreadOver(results, T);
    EXPECT_LE(s.dWorstRelative, 2e-4) << T;
    EXPECT_GE(s.nWithin2u, 90) << T;
    EXPECT_NEAR(s.dStatedU / s.dSpread, 1, 0.3)
        << T << ": stated " << s.dStatedU << ", spread " << s.dSpread;
  }
}

// Each half period's duration, twice over, against T over 100 seeds: its
// stated u within 15 % of its scatter (it holds its two crossings' errors and
// the rest level's, which lengthens the half periods on one side of the level
// and shortens the others), and the truth within 2u in at least 90 %.
TEST(Period, HalfPeriodsStateTheirOwnScatter) {
  for (const double T : OFF_GRID_PERIODS) {
    TSpreadByIndex halves;
    int nInside = 0, n = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      const TPeriodResult r = MeasurePeriod(SeriesOf(PendulumRun(seed, 0, 20, T)));
      ASSERT_TRUE(r) << T << " seed " << seed << ": " << r.Reason;
      halves.AddSeed();
      for (const THalfPeriod& h : r.aSwings) {
        halves.Add(h.dPeriod, h.dUncertainty);
        nInside += std::abs(h.dPeriod - T) <= 2 * h.dUncertainty;
        ++n;
      }
    }
    const double ratio = halves.StatedOverSpread();
    EXPECT_GT(ratio, 0.85) << T;
    EXPECT_LT(ratio, 1.2) << T;
    EXPECT_GE(nInside, 0.9 * n) << T;
  }
}

TEST(Period, TwoFullPeriodsAtTheLeast) {
  // First crossing a tenth of a period in, then every half period: 2.05
  // periods hold four crossings (three half periods) and are refused, 2.25
  // periods hold a fifth, two full periods, and give T.
  for (const double T : OFF_GRID_PERIODS) {
    auto run = [&](double dPeriods) {
      return SampleMotion([&](double t) { return 20 * std::sin(2 * PI * (t / T - 0.1)); },
                          dPeriods * T, 0.05, 3);
    };
    const std::vector<double> shorter = run(2.05);
    const TPeriodResult refused = MeasurePeriod(SeriesOf(shorter));
    EXPECT_FALSE(refused) << T;
    EXPECT_EQ(refused.Reason.Str(),
              "fewer than two full periods in the range (4 crossings of the rest level)")
        << T;
    const std::vector<double> longer = run(2.25);
    const TPeriodResult r = MeasurePeriod(SeriesOf(longer));
    ASSERT_TRUE(r) << T << ": " << r.Reason;
    EXPECT_EQ(r.aCrossingTimes.size(), 5u) << T;
    EXPECT_EQ(r.nFullPeriods, 2) << T;
    EXPECT_NEAR(r.Period.dValue, T, 2 * r.Period.dUncertainty) << T;
  }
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
      {"1.9 periods", PendulumRun(1, 0, 1.9 * 1.5037, 1.5037), "fewer than two full periods"},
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

// 100 seeds: an honest u holds the truth within 2u in about 95 % of them, and
// 30 seeds would fall below 90 % one time in six by chance alone.
TEST(Period, DecayingRunsHoldTheTruthWithinTheirUncertainty) {
  for (const TDecayingRun& run : kDecayingRuns) {
    std::vector<std::pair<double, double>> results;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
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
    EXPECT_GE(s.nWithin2u, 90) << run.szName;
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

TEST(Period, ATrendIsSaidFromFourTimesTheCurvaturesUncertainty) {
  // A phase 2 pi (t/T - e t^2/T): the period lengthens by 2 e t, over 60 s
  // 12, 36 and 120 ppm. The parabola's curvature is about 1.5, 4.5 and 15
  // times its uncertainty there: a third of the threshold is never said, the
  // threshold itself for some seeds and not others, three times it always.
  struct TCase {
    double e;
    int nLeast, nMost; // of 10 seeds
  } cases[] = {{1e-7, 0, 0}, {3e-7, 1, 9}, {1e-6, 10, 10}};
  for (const TCase& c : cases) {
    int nSaid = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      const std::vector<double> v = SampleMotion(
          [&](double t) { return 20 * std::sin(2 * PI * (t - c.e * t * t) / 1.5037); }, 60, 0.05,
          seed);
      const TPeriodResult r = MeasurePeriod(SeriesOf(v));
      ASSERT_TRUE(r) << c.e << " seed " << seed << ": " << r.Reason;
      nSaid += r.Changes();
    }
    EXPECT_GE(nSaid, c.nLeast) << c.e;
    EXPECT_LE(nSaid, c.nMost) << c.e;
  }
}
