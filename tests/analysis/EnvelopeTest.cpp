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

TEST(Envelope, NamesTheDampingLawOfEachFixture) {
  const double w0 = 2 * PI / 1.5;
  struct TCase {
    TDampingLaw law;
    std::function<double(double)> damping;
  } cases[] = {
      {TDampingLaw::dlViscous, [](double v) { return 2.0 / 20 * v; }},
      // About 0.75 deg less per half period.
      {TDampingLaw::dlDry,
       [&](double v) { return v > 0   ? 0.375 * w0 * w0
                              : v < 0 ? -0.375 * w0 * w0
                                      : 0; }},
      // 1/A up by about 0.0033 per second.
      {TDampingLaw::dlQuadratic, [](double v) { return 0.0019 * v * std::abs(v); }},
  };
  for (const TCase& c : cases) {
    const std::vector<double> v = IntegrateMotion(c.damping, 20, 0.05, 5);
    const TEnvelopeResult r = MeasureEnvelope(SeriesOf(v));
    ASSERT_TRUE(r) << DampingLawName(c.law) << ": " << r.Reason;
    EXPECT_EQ(r.BestLaw, c.law) << DampingLawName(c.law) << ": " << r.LawReason;
    const TLawCheck& own = r.aLaws[std::size_t(c.law) - 1];
    EXPECT_EQ(own.Law, c.law);
    for (const TLawCheck& other : r.aLaws) {
      if (other.Law != c.law) {
        EXPECT_GT(other.dResidualRms, 1.5 * own.dResidualRms);
      }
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
  EXPECT_EQ(r.BestLaw, TDampingLaw::dlUndecided) << r.LawReason;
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
