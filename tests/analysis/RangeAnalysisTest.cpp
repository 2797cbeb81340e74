/*
 * Tests AnalyseRange, which takes both angle series, a time step and a pair of time markers, and
 * analyses each angle over the samples between the markers, or over the whole run when no range is
 * given. The report holds the point count and, for each angle, statistics, a period, an optional
 * fit, and a reason whenever that angle cannot be analysed. The fixture gives the two angles
 * different periods, with one of them off the sample grid.
 */
#include "analysis/RangeAnalysis.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

// A period off the sample grid (123.4 samples), angle 2 at twice the frequency.
constexpr double kT1 = 1.234, kT2 = 0.617;

struct RangeAnalysisTest : ::testing::Test {
  std::vector<double> A1 =
      SampleMotion([](double t) { return 20 * std::sin(2 * PI * t / kT1); }, 12, 0.05, 3);
  std::vector<double> A2 =
      SampleMotion([](double t) { return 10 * std::cos(2 * PI * t / kT2) + 5; }, 12, 0.05, 4);
};

TEST_F(RangeAnalysisTest, TheWholeRunMeasuresEachAngleOnItsOwnSamples) {
  const TAnalysisReport r = AnalyseRange(A1, A2, 0.01, 0, {});
  // 12 s at a step of 0.01 s gives 1201 samples, counting both ends.
  EXPECT_EQ(r.nPoints, 1201u);
  ASSERT_TRUE(r.Angle[0].WhyNot.Empty());
  ASSERT_TRUE(r.Angle[1].WhyNot.Empty());
  ASSERT_TRUE(r.Angle[0].Period);
  ASSERT_TRUE(r.Angle[1].Period);
  // The period is checked to within three of its own stated uncertainties.
  EXPECT_NEAR(r.Angle[0].Period.Period.dValue, kT1, 3 * r.Angle[0].Period.Period.dUncertainty);
  EXPECT_NEAR(r.Angle[1].Period.Period.dValue, kT2, 3 * r.Angle[1].Period.Period.dUncertainty);
  EXPECT_NEAR(r.Angle[1].Statistics.Mean.dValue, 5, 0.1);
  // No fit model was asked for, so no fit is made.
  EXPECT_FALSE(r.Angle[0].Fit);
}

TEST_F(RangeAnalysisTest, ARangeTakesTheSamplesBetweenTheMarkersInEitherOrder) {
  // 2.005 s to 6.995 s: samples 201 to 699.
  for (const TAnalysisRange range :
       {TAnalysisRange{false, 2.005, 6.995}, TAnalysisRange{false, 6.995, 2.005}}) {
    // Either marker order selects samples 201 to 699, which is 499 points.
    const TAnalysisReport r = AnalyseRange(A1, A2, 0.01, 0, range);
    EXPECT_EQ(r.nPoints, 499u);
    EXPECT_NEAR(r.Angle[0].Statistics.dMinimum, -20, 0.2);
    ASSERT_TRUE(r.Angle[0].Period);
    EXPECT_NEAR(r.Angle[0].Period.Period.dValue, kT1, 3 * r.Angle[0].Period.Period.dUncertainty);
  }
}

TEST_F(RangeAnalysisTest, ARangeOfOneSampleSaysWhyForBothAngles) {
  // Only sample 300 lies in [2.995, 3.005].
  const TAnalysisReport r = AnalyseRange(A1, A2, 0.01, 0, {false, 2.995, 3.005});
  EXPECT_EQ(r.nPoints, 1u);
  for (const TAngleReport& a : r.Angle) {
    EXPECT_FALSE(a.WhyNot.Empty());
    EXPECT_FALSE(a.Period);
  }
  // Markers past the 12 s run select nothing. The report still gives a reason rather than failing
  // silently.
  const TAnalysisReport outside = AnalyseRange(A1, A2, 0.01, 0, {false, 20, 30});
  EXPECT_EQ(outside.nPoints, 0u);
  EXPECT_FALSE(outside.Angle[0].WhyNot.Empty());
}

TEST_F(RangeAnalysisTest, AFitAskedForIsMadeOnTheRange) {
  // A sine fit over 1 s to 9 s. Its time origin is checked to be the start of the range, 1 s.
  const TAnalysisReport r = AnalyseRange(A1, A2, 0.01, 0, {false, 1, 9}, TFitModel::fmSine);
  ASSERT_TRUE(r.FitModel);
  for (const TAngleReport& a : r.Angle) {
    ASSERT_TRUE(a.Fit);
    ASSERT_TRUE(*a.Fit);
    EXPECT_NEAR(a.Fit->dTimeOrigin, 1, 1e-9);
  }
}

} // namespace
