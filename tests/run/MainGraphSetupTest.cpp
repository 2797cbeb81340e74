// The main chart's shared set-up: size, time axis, the copy of the series.

#include "../vlxtool/VlxToolFixture.h"

#include "acquisition/Acquisition.h"
#include "chart/Cursor.h"
#include "chart/Rules.h"

namespace {

// Both sizes give a chart 15 narrower and 147 shorter than the window: 800 × 600 gives 785 × 453,
// and 1000 × 700 gives 985 × 553.
TEST(MainGraphSetup, SizeFollowsTheWindow) {
  TWindowSide side;
  SizeMainGraph(*side.Chart, 800, 600);
  EXPECT_EQ(side.Chart->width(), 785);
  EXPECT_EQ(side.Chart->height(), 453);
  SizeMainGraph(*side.Chart, 1000, 700);
  EXPECT_EQ(side.Chart->width(), 985);
  EXPECT_EQ(side.Chart->height(), 553);
}

// A fresh side starts with two curves of 2048 points, a vertical range from -360 to +360 degrees,
// seconds on the time axis and both curves active.
TEST(MainGraphSetup, StartUpStateIsAngleAgainstTime) {
  TWindowSide side;
  TChart2D& chart = *side.Chart;
  EXPECT_EQ(chart.Signal()->NbCrv(), 2);
  EXPECT_EQ(chart.Signal()->NbPts(), 2048);
  EXPECT_EQ(chart.Signal()->OffsetY(), -360);
  EXPECT_EQ(chart.Signal()->Height(), 720);
  EXPECT_EQ(chart.Rules()->HUnitText(), "s");
  EXPECT_EQ(chart.Rules()->VUnitText(), "deg");
  EXPECT_EQ(chart.Rules()->HDUnitText(), "X");
  EXPECT_EQ(chart.Rules()->DigitsX(), 3);
  EXPECT_EQ(chart.aCursor[1]->Orientation(), VERTICAL);
  EXPECT_EQ(chart.aCursor[2]->Orientation(), HORIZONTAL);
  EXPECT_EQ(chart.Signal()->ActiveCurves(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(chart.Signal()->Color[1], 150);
  EXPECT_EQ(aDataAngle1.size(), 2048u);
}

TEST(MainGraphSetup, ChangeXValuesAndCopySeries) {
  TWindowSide side;
  TSignal& s = *side.Chart->Signal();
  s.SetNbPts(500);
  aDataAngle1.assign(500, 0.0);
  aDataAngle2.assign(500, 0.0);
  for (int k = 0; k < 500; ++k) {
    aDataAngle1[size_t(k)] = k;
    aDataAngle2[size_t(k)] = -k;
  }
  // X values come from the point index times the time step, 499 × 0.01 = 4.99 for both curves. The
  // series copy needs both arrays to match the point count, so cutting aDataAngle2 to 10 makes it
  // throw.
  ChangeXValues(*side.Chart);
  CopySeriesToCurves(*side.Chart);
  EXPECT_DOUBLE_EQ(s.XData[0][499], 4.99);
  EXPECT_DOUBLE_EQ(s.XData[1][499], 4.99);
  EXPECT_EQ(s.YData[0][499], 499);
  EXPECT_EQ(s.YData[1][499], -499);
  EXPECT_EQ(s.ActiveCurves(), (std::vector<int32_t>{0, 1}));
  aDataAngle2.resize(10);
  EXPECT_THROW(CopySeriesToCurves(*side.Chart), std::logic_error);
}

} // namespace
