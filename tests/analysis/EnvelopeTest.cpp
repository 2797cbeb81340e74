#include "analysis/Envelope.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

TEST(Envelope, DampedPendulumTauDecrementAndQ) {
  const std::vector<double> v = SampleMotion([](double t) { return Pendulum(t); }, 20, 0.05, 11);
  const TEnvelopeResult r = MeasureEnvelope(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  // Extremes every half period after the start (which is at the range's edge).
  EXPECT_EQ(r.aAmplitudes.size(), 26u);
  ASSERT_TRUE(r.Tau.Known()) << r.Tau.WhyNot;
  EXPECT_NEAR(r.Tau.dValue, 20, 3 * r.Tau.dUncertainty);
  EXPECT_LT(r.Tau.dUncertainty, 0.2);
  EXPECT_NEAR(r.LogDecrement.dValue, 1.5 / 20, 3 * r.LogDecrement.dUncertainty);
  EXPECT_NEAR(r.QualityFactor.dValue, PI * 20 / 1.5, 3 * r.QualityFactor.dUncertainty);
  EXPECT_NEAR(r.StartAmplitude.dValue, 30, 3 * r.StartAmplitude.dUncertainty + 0.05);
  EXPECT_EQ(r.BestLaw, TDampingLaw::dlViscous) << r.LawReason;
}

TEST(Envelope, NamesTheDampingLawOfEachFixtureAndGivesItsOwnParameter) {
  const double w0 = 2 * PI / 1.5;
  struct TCase {
    TDampingLaw law;
    std::function<double(double)> damping;
    // The law's own parameter, worked from the damping: tau, the fall per
    // second, the slope of 1/A.
    double dTruth;
  } cases[] = {
      // theta'' + (2/tau) theta' = ...: A = A0 exp(-t/tau), tau = 20 s.
      {TDampingLaw::dlViscous, [](double v) { return 2.0 / 20 * v; }, 20},
      // A friction of mu = 0.375 w0^2 takes 2 mu/w0^2 = 0.75 deg each half
      // period: 1.5 deg per period, 1 deg/s.
      {TDampingLaw::dlDry,
       [&](double v) { return v > 0   ? 0.375 * w0 * w0
                              : v < 0 ? -0.375 * w0 * w0
                                      : 0; }, 1.0},
      // k v|v| drains the energy at k A^3 w0^3 4/(3 pi) on average: d(1/A)/dt
      // = 4 k w0 / (3 pi).
      {TDampingLaw::dlQuadratic, [](double v) { return 0.0019 * v * std::abs(v); },
       4 * 0.0019 * w0 / (3 * PI)},
  };
  for (const TCase& c : cases) {
    const std::vector<double> v = IntegrateMotion(c.damping, 20, 0.05, 5);
    const TEnvelopeResult r = MeasureEnvelope(SeriesOf(v));
    const char* name = DampingLawName(c.law);
    ASSERT_TRUE(r) << name << ": " << r.Reason;
    EXPECT_EQ(r.BestLaw, c.law) << name << ": " << r.LawReason;
    const TLawCheck& own = r.aLaws[std::size_t(c.law) - 1];
    EXPECT_EQ(own.Law, c.law);
    for (const TLawCheck& other : r.aLaws) {
      if (other.Law != c.law) {
        EXPECT_GT(other.dResidualRms, 1.5 * own.dResidualRms);
      }
    }
    const TQuantity& p = c.law == TDampingLaw::dlViscous ? r.Tau
                         : c.law == TDampingLaw::dlDry   ? r.FallPerSecond
                                                         : r.InverseAmplitudeSlope;
    ASSERT_TRUE(p.Known()) << name << ": " << p.WhyNot;
    EXPECT_NEAR(p.dValue, c.dTruth, 3 * p.dUncertainty + 0.01 * c.dTruth) << name;
    EXPECT_LT(p.dUncertainty, 0.05 * c.dTruth) << name;
    if (c.law == TDampingLaw::dlDry) {
      ASSERT_TRUE(r.FallPerPeriod.Known());
      EXPECT_NEAR(r.FallPerPeriod.dValue, 1.5, 3 * r.FallPerPeriod.dUncertainty + 0.015);
    }
  }
}

TEST(Envelope, SteadyAmplitudeHasNoTauNorLaw) {
  const std::vector<double> v =
      SampleMotion([](double t) { return 20 * std::sin(2 * PI * t / 1.2); }, 15, 0.05, 2);
  const TEnvelopeResult r = MeasureEnvelope(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_FALSE(r.Tau.Known());
  EXPECT_NE(r.Tau.WhyNot.Str().find("does not decrease"), std::string::npos);
  EXPECT_FALSE(r.LogDecrement.Known());
  EXPECT_FALSE(r.QualityFactor.Known());
  EXPECT_FALSE(r.FallPerSecond.Known());
  EXPECT_FALSE(r.InverseAmplitudeSlope.Known());
  EXPECT_EQ(r.BestLaw, TDampingLaw::dlUndecided) << r.LawReason;
  // It says so, and how high a Q the range leaves possible.
  EXPECT_NE(r.NoDecay.Str().find("does not decrease measurably over the range (Q above "),
            std::string::npos)
      << r.NoDecay;
  EXPECT_EQ(r.LawReason.Str(), r.NoDecay.Str());
  EXPECT_NEAR(r.StartAmplitude.dValue, 20, 0.05);
}

TEST(Envelope, BadInputSaysWhy) {
  std::vector<double> nan = SampleMotion([](double t) { return Pendulum(t); }, 20);
  nan[10] = NAN;
  const std::vector<double> flat(300, 0.0);
  for (const std::vector<double>* v : {static_cast<const std::vector<double>*>(&nan), &flat}) {
    const TEnvelopeResult r = MeasureEnvelope(SeriesOf(*v));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.Reason.Empty());
    EXPECT_FALSE(r.Tau.Known());
    EXPECT_EQ(r.BestLaw, TDampingLaw::dlNone);
    EXPECT_STREQ(DampingLawName(r.BestLaw), "no oscillation");
  }
}

TEST(Envelope, HalfViscousHalfQuadraticStaysUndecided) {
  // Between the laws, neither is named, whatever the seed; a little either
  // side, the law that dominates is.
  auto mix = [](double f) {
    return [f](double v) { return f * 2.0 / 20 * v + (1 - f) * 0.0019 * v * std::abs(v); };
  };
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    const TEnvelopeResult r = MeasureEnvelope(SeriesOf(IntegrateMotion(mix(0.55), 20, 0.05, seed)));
    ASSERT_TRUE(r) << r.Reason;
    EXPECT_EQ(r.BestLaw, TDampingLaw::dlUndecided) << seed << ": " << r.LawReason;
    EXPECT_NE(r.LawReason.Str().find("about equally well"), std::string::npos) << r.LawReason;
  }
  EXPECT_EQ(MeasureEnvelope(SeriesOf(IntegrateMotion(mix(0.3), 20, 0.05, 1))).BestLaw,
            TDampingLaw::dlQuadratic);
  EXPECT_EQ(MeasureEnvelope(SeriesOf(IntegrateMotion(mix(0.75), 20, 0.05, 1))).BestLaw,
            TDampingLaw::dlViscous);
}

TEST(Envelope, StatedUncertaintiesMatchTheSpreadOverSeeds) {
  // Periods off the sample grid; u(tau) and u(A0) neither too narrow (the
  // truth within 2u) nor too wide (within 30 % of the spread).
  struct TCase {
    double dPeriod, dTau, dAmplitude, dDuration;
  } cases[] = {{1.4837, 20, 30, 20}, {2.2013, 60, 15, 60}};
  for (const TCase& c : cases) {
    std::vector<std::pair<double, double>> tau, a0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      const std::vector<double> v = SampleMotion(
          [&](double t) {
            return c.dAmplitude * std::exp(-t / c.dTau) * std::cos(2 * PI * t / c.dPeriod);
          },
          c.dDuration, 0.05, seed);
      const TEnvelopeResult r = MeasureEnvelope(SeriesOf(v));
      ASSERT_TRUE(r.Tau.Known()) << seed << ": " << r.Tau.WhyNot;
      tau.push_back({r.Tau.dValue, r.Tau.dUncertainty});
      a0.push_back({r.StartAmplitude.dValue, r.StartAmplitude.dUncertainty});
    }
    for (const auto& [name, results, truth] :
         {std::tuple{"tau", tau, c.dTau}, std::tuple{"A0", a0, c.dAmplitude}}) {
      const TSeedSpread s = SpreadOver(results, truth);
      EXPECT_NEAR(s.dStatedU / s.dSpread, 1, 0.3)
          << name << " at T = " << c.dPeriod << ": stated " << s.dStatedU << ", spread "
          << s.dSpread;
      EXPECT_GE(s.nWithin2u, 52) << name << " at T = " << c.dPeriod;
    }
  }
}
