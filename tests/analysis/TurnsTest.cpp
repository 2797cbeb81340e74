#include "analysis/Turns.h"

#include "Fixtures.h"
#include "analysis/Analysis.h"

#include <gtest/gtest.h>

namespace {

// A rotation from rest at a constant 150 deg/s^2 over 12 s: 10,800 deg, 30 turns,
// up to 18 deg a sample at the end.
constexpr double ALPHA = 150;
double Rotation(double t) {
  return 0.5 * ALPHA * t * t;
}

std::vector<double> Truth(const std::function<double(double)>& f, double dDuration) {
  return SampleMotion(f, dDuration); // quantised, no noise
}

int Jumps(const std::vector<double>& v) {
  int n = 0;
  for (std::size_t i = 1; i < v.size(); ++i)
    n += std::abs(v[i] - v[i - 1]) > 180;
  return n;
}

} // namespace

TEST(Turns, AWrappedRecordingIsRestoredExactly) {
  struct TCase {
    const char* name;
    std::function<double(double)> f;
    double dDuration;
  } cases[] = {
      {"accelerating rotation", Rotation, 12},
      {"backwards", [](double t) { return -Rotation(t); }, 12},
      // 1.6 turns forward and back, across the turn both ways.
      {"forward and back", [](double t) { return 580 * std::sin(2 * PI * t / 8); }, 16},
  };
  for (const TCase& c : cases) {
    const std::vector<double> truth = Truth(c.f, c.dDuration);
    const std::vector<double> recorded = RecordTurns(truth, false);
    ASSERT_GT(Jumps(recorded), 0) << c.name << ": the fixture turns";
    const TUnwrapped u = UnwrapTurns(recorded);
    ASSERT_TRUE(u.Changed()) << c.name;
    EXPECT_EQ(u.nWraps, Jumps(recorded)) << c.name;
    EXPECT_EQ(u.nResets, 0) << c.name;
    EXPECT_EQ(u.aValues, truth) << c.name;
    EXPECT_NE(u.szMethod.find("(exact)"), std::string::npos) << u.szMethod;
  }
}

TEST(Turns, AnOldResetIsRestoredWithinItsStatedBound) {
  for (bool bBackwards : {false, true}) {
    const std::vector<double> truth =
        Truth([&](double t) { return bBackwards ? -Rotation(t) : Rotation(t); }, 12);
    const std::vector<double> recorded = RecordTurns(truth, true);
    const TUnwrapped u = UnwrapTurns(recorded);
    // Each reset drops the turn and the counts past it.
    ASSERT_EQ(u.nResets, Jumps(recorded));
    EXPECT_EQ(u.nWraps, 0);
    ASSERT_EQ(u.aValues.size(), truth.size());
    double worst = 0;
    for (std::size_t i = 0; i < truth.size(); ++i)
      worst = std::max(worst, std::abs(u.aValues[i] - truth[i]));
    EXPECT_LE(worst, u.dLostBound);
    // A constant acceleration: the velocity before and after tells each step
    // to about a count.
    EXPECT_LE(u.dLostBound, u.nResets * 2.5 * ANGLE_QUANTUM_DEG);
    EXPECT_NE(u.szMethod.find("may be off by up to"), std::string::npos) << u.szMethod;
  }
}

TEST(Turns, AnAngleWithinATurnStandsAsItIs) {
  // A pendulum over 300 deg, and slow steps up to the exact turn and back.
  const std::vector<double> pendulum = SampleMotion([](double t) {
    return 150 * std::cos(2 * PI * t / 1.1);
  }, 10, 0.05);
  const std::vector<double> edges = {350, 355, 360, 360, 358, 359.82421875, 360};
  for (const auto* v : {&pendulum, &edges}) {
    const TUnwrapped u = UnwrapTurns(*v);
    EXPECT_FALSE(u.Changed());
    EXPECT_TRUE(u.aValues.empty());
    EXPECT_TRUE(u.szMethod.empty());
  }
  EXPECT_EQ(TurnsSpanned(pendulum), 0);
  EXPECT_NEAR(TurnsSpanned(std::vector<double>{-10, 800}), 810.0 / 360, 1e-12);
}

// The rotation recorded with the old reset, analysed as a whole: no period
// from the saw teeth, the parabola and the derivative on the restored angle.
TEST(Turns, ARotationIsNoOscillationAndItsAccelerationIsRight) {
  for (bool bOldReset : {false, true}) {
    const std::vector<double> recorded =
        RecordTurns(SampleMotion(Rotation, 12, 0.05, 4), bOldReset);
    TAnalysisOptions o;
    o.Fit = TFitModel::fmParabola;
    const TAngleAnalysis a = AnalyseAngle(SeriesOf(recorded), o);
    EXPECT_TRUE(a.Turns.Changed());
    EXPECT_FALSE(a.Period) << a.Period.Period.dValue;
    EXPECT_NE(a.Period.Reason.Str().find("no oscillation: the angle turns (30 turns)"),
              std::string::npos)
        << a.Period.Reason;
    EXPECT_FALSE(a.Envelope);
    EXPECT_FALSE(a.Envelope.Tau.Known());
    ASSERT_TRUE(a.Fit && *a.Fit) << a.Fit->Reason;
    const TFitParameter* c = a.Fit->Parameter("c");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(2 * c->Value.dValue, ALPHA, 0.01 * ALPHA);
    ASSERT_TRUE(a.Derivative) << a.Derivative.Reason;
    double worstOmega = 0, sumAlpha = 0;
    int n = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
      if (a.Derivative.IsEdge(i)) continue;
      const double t = double(i) * 0.01;
      worstOmega = std::max(worstOmega, std::abs(a.Derivative.aVelocity[i] - ALPHA * t));
      sumAlpha += a.Derivative.aAcceleration[i];
      ++n;
    }
    EXPECT_LE(worstOmega, 5.0) << "no spike at a turn";
    EXPECT_NEAR(sumAlpha / n, ALPHA, 0.01 * ALPHA);
  }
}

// The derivative alone (the window's curves, the export's columns) restores
// the turns itself.
TEST(Turns, TheDerivativeOfAWrappedAngleHasNoSpike) {
  const std::vector<double> recorded = RecordTurns(SampleMotion(Rotation, 12, 0.05, 9), false);
  const TDerivativeResult d = Differentiate(SeriesOf(recorded));
  ASSERT_TRUE(d) << d.Reason;
  double worst = 0;
  for (std::size_t i = 0; i < recorded.size(); ++i)
    if (!d.IsEdge(i)) worst = std::max(worst, std::abs(d.aVelocity[i] - ALPHA * double(i) * 0.01));
  EXPECT_LE(worst, 5.0);
  EXPECT_NE(d.szMethod.find("turns restored"), std::string::npos) << d.szMethod;
}

// A torsion pendulum of 250 deg released from its start: it swings to -500 deg,
// wraps there, and still oscillates.
TEST(Turns, ALargeOscillationThatWrapsKeepsItsPeriod) {
  const double T = 2.337;
  const std::vector<double> recorded = RecordTurns(
      SampleMotion([&](double t) { return -250 + 250 * std::exp(-t / 60) * std::cos(2 * PI * t / T); },
                   40, 0.05, 2),
      false);
  ASSERT_EQ(Jumps(recorded), 1);
  const TAngleAnalysis a = AnalyseAngle(SeriesOf(recorded));
  ASSERT_TRUE(a.Period) << a.Period.Reason;
  EXPECT_NEAR(a.Period.Period.dValue, T, 2e-4 * T);
  EXPECT_NEAR(a.Period.dRestLevel, -250, 0.5);
}
