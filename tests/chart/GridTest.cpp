#include "chart/Grid.h"
#include "chart/Chart2D.h"
#include "chart/Rules.h"

#include "ChartTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

using TPositions = std::vector<std::int32_t>;

TEST(GridLinesTest, VerticalLinesOfZeroToTen) {
  // Work area 701 wide at column 40: RatioX = 700 / 10 = 70 pixels per unit.
  const TGridLines lines = GridColumns(0, 10, 70, 5, LINEAR, 40, 701);
  ASSERT_TRUE(lines.bComputed);
  EXPECT_DOUBLE_EQ(lines.Step, 2);
  // 0 ... 8 inside the work area at 40 + 1 + Trunc(v * 70); 10 lands on column 741, in the
  // right lane that covers it; 12, the seventh of Round(10 / 2) + 2, is past the end.
  EXPECT_EQ(lines.Positions, (TPositions{41, 181, 321, 461, 601, 741}));
}

TEST(GridLinesTest, HorizontalLinesOfMinus360To360) {
  // Work area 301 high at row 25: RatioY = 300 / 720; the bottom row is 325.
  const TGridLines lines = GridRows(-360, 720, 300.0 / 720, 5, LINEAR, 25, 301);
  ASSERT_TRUE(lines.bComputed);
  EXPECT_DOUBLE_EQ(lines.Step, 100); // RoundStep(144)
  // -300 ... 300, then three lines above the top row that the top lane covers.
  EXPECT_EQ(lines.Positions, (TPositions{300, 259, 217, 175, 134, 92, 50, 9, -33, -75}));
}

TEST(GridLinesTest, NoLineOnTheBottomRow) {
  // Offset 0 on a step: the first line would fall on the bottom row itself.
  const TGridLines lines = GridRows(0, 10, 30, 5, LINEAR, 25, 301);
  ASSERT_FALSE(lines.Positions.empty());
  EXPECT_EQ(lines.Positions.front(), 325 - 60);
}

TEST(GridLinesTest, LogarithmicAxesStepByDecades) {
  // Three decades over 301 columns: one line per decade, from the first column on.
  const TGridLines columns = GridColumns(0, 3, 100, 5, LOGARITMIC, 40, 301);
  EXPECT_DOUBLE_EQ(columns.Step, 1);
  EXPECT_EQ(columns.Positions, (TPositions{40, 140, 240, 340}));
  // Rows below the bottom row are drawn too on a logarithmic axis (the lane covers them).
  const TGridLines rows = GridRows(0.5, 2, 100, 5, LOGARITMIC, 25, 201);
  EXPECT_DOUBLE_EQ(rows.Step, 1);
  EXPECT_EQ(rows.Positions, (TPositions{275, 175, 75, -25}));
  // ... but never on the bottom row.
  const TGridLines onDecade = GridRows(-1, 2, 100, 5, LOGARITMIC, 25, 201);
  EXPECT_EQ(onDecade.Positions, (TPositions{125, 25, -75}));
}

TEST(GridLinesTest, OutOfRangeWindowsGiveNoLines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double Offset, Extent, Ratio;
    std::int32_t nLines;
    CHART2D_TAxisMode Mode;
  } cases[] = {
      {0, 0, 70, 5, LINEAR},       // zero extent: a 1e-10 step and 1e11 lines
      {0, -10, 70, 5, LINEAR},     // negative extent
      {0, -3, 100, 5, LOGARITMIC}, //
      {0, 10, 0, 5, LINEAR},       // no scale yet
      {0, 10, 70, 0, LINEAR},      // no interval wanted
      {0, 10, 70, -5, LINEAR},     //
      {1e300, 10, 70, 5, LINEAR},  // offset quotient beyond 64 bits
      {nan, 10, 70, 5, LINEAR},    //
      {0, 10, 1e-300, 5, LOGARITMIC},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(GridColumns(c.Offset, c.Extent, c.Ratio, c.nLines, c.Mode, 40, 701).bComputed)
        << c.Offset << " " << c.Extent << " " << c.Ratio << " " << c.nLines;
  }
  EXPECT_FALSE(GridRows(0, 0, 0.4, 5, LINEAR, 25, 301).bComputed);
  EXPECT_FALSE(GridRows(0, 720, 1e-300, 5, LINEAR, 25, 301).bComputed);
}

} // namespace

// ---------------------------------------------------------------------------
// The grid as drawn on the chart's bitmap.

namespace {

// A 756 x 376 control: work area 701 x 301 at (40, 25), 0 ... 10 at 70 pixels per unit and
// -360 ... 360 at 300 / 720. No curve, no rules: only the grid draws in the work area.
class GridDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureChartTestApp();
    chart = std::make_unique<TChart2D>();
    chart->resize(756, 376);
    chart->Rules()->SetVisible(false);
    TSignal& s = *chart->Signal();
    s.SetCurveState(0, false);
    s.SetOffsetX(0);
    s.SetWidth(10);
    s.SetOffsetY(-360);
    s.SetHeight(720);
    chart->Grid()->SetActive(true);
  }

  // Pixels of colour c on column x (rows of the work area) or on row y (its columns).
  int OnColumn(int x, TColor c) const {
    int n = 0;
    for (int y = 25; y < 326; ++y)
      n += chart->MyBitmap.pixel(x, y) == ColorToRgb(c);
    return n;
  }
  int OnRow(int y, TColor c) const {
    int n = 0;
    for (int x = 40; x < 741; ++x)
      n += chart->MyBitmap.pixel(x, y) == ColorToRgb(c);
    return n;
  }
  // Columns and rows of the work area that carry colour c.
  std::vector<int> Columns(TColor c) const {
    std::vector<int> v;
    for (int x = 40; x < 741; ++x)
      if (OnColumn(x, c) > 60) v.push_back(x);
    return v;
  }
  std::vector<int> Rows(TColor c) const {
    std::vector<int> v;
    for (int y = 25; y < 326; ++y)
      if (OnRow(y, c) > 140) v.push_back(y);
    return v;
  }

  std::unique_ptr<TChart2D> chart;
};

TEST_F(GridDrawingTest, LinesOfTheTwoExamples) {
  chart->Paint2D();
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepX, 2);
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepY, 100);
  // Dotted silver lines at 0 ... 8; the one of 10 fell in the right lane, which covers it.
  EXPECT_EQ(Columns(clSilver), (std::vector<int>{41, 181, 321, 461, 601}));
  EXPECT_EQ(Rows(clSilver), (std::vector<int>{50, 92, 134, 175, 217, 259, 300}));
  EXPECT_EQ(chart->MyBitmap.pixel(741, 100), ColorToRgb(clSilver)); // the lane's own colour
  // Dotted, not solid.
  EXPECT_LT(OnColumn(181, clSilver), 250);
  EXPECT_LT(OnRow(175, clSilver), 600);
}

TEST_F(GridDrawingTest, InactiveDrawsNothingAndKeepsTheSteps) {
  chart->Grid()->SetActive(false);
  chart->Grid()->fStepX = 7;
  chart->Grid()->fStepY = 9;
  chart->Paint2D();
  EXPECT_TRUE(Columns(clSilver).empty());
  EXPECT_TRUE(Rows(clSilver).empty());
  for (int y = 25; y < 326; ++y)
    for (int x = 40; x < 741; ++x)
      ASSERT_EQ(chart->MyBitmap.pixel(x, y), ColorToRgb(clWhite)) << x << "," << y;
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepX, 7);
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepY, 9);
}

TEST_F(GridDrawingTest, PenSettings) {
  chart->Grid()->SetPenColor(clGreen);
  chart->Grid()->SetPenStyle(psSolid);
  chart->Grid()->SetThickness(1);
  chart->Paint2D();
  EXPECT_EQ(OnColumn(181, clGreen), 301);
  EXPECT_EQ(OnColumn(180, clGreen), 7); // where the seven horizontal lines cross it
  EXPECT_EQ(OnRow(175, clGreen), 701);
  EXPECT_EQ(OnRow(176, clGreen), 5); // where the five vertical lines cross it
}

TEST_F(GridDrawingTest, BlackAndThreeTimesAsThickOnPaper) {
  chart->Paint2D(); // the work area comes from the screen render and stays on paper
  chart->BitmapCanvas.SetPrinter(true);
  chart->MyBitmap.fill(Qt::white);
  chart->Paint2D();
  chart->BitmapCanvas.SetPrinter(false);
  EXPECT_TRUE(Columns(clSilver).empty());
  // Counted between the lines that cross: rows 180 ... 210 and columns 200 ... 300.
  auto column = [&](int x) {
    int n = 0;
    for (int y = 180; y <= 210; ++y)
      n += chart->MyBitmap.pixel(x, y) == ColorToRgb(clBlack);
    return n;
  };
  auto row = [&](int y) {
    int n = 0;
    for (int x = 200; x <= 300; ++x)
      n += chart->MyBitmap.pixel(x, y) == ColorToRgb(clBlack);
    return n;
  };
  for (int x : {180, 181, 182})
    EXPECT_GT(column(x), 5) << x;
  for (int x : {179, 183})
    EXPECT_EQ(column(x), 0) << x;
  for (int y : {174, 175, 176})
    EXPECT_GT(row(y), 20) << y;
  for (int y : {173, 177})
    EXPECT_EQ(row(y), 0) << y;
  // The lanes are white on paper and cover the line of 10.
  EXPECT_EQ(chart->MyBitmap.pixel(741, 100), ColorToRgb(clWhite));
}

TEST_F(GridDrawingTest, ZeroZoomExtentDrawsNoLines) {
  chart->Paint2D();
  chart->Zoom()->Width = 0;
  chart->Zoom()->Height = -5;
  chart->Paint2D();
  EXPECT_TRUE(Columns(clSilver).empty());
  EXPECT_TRUE(Rows(clSilver).empty());
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepX, 2);
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepY, 100);
}

TEST_F(GridDrawingTest, LogarithmicAxesOneLinePerDecade) {
  chart->Signal()->SetWidth(999); // three decades once logarithmic
  chart->Paint2D();
  chart->SetAxisXMode(LOGARITMIC);
  chart->Paint2D();
  EXPECT_DOUBLE_EQ(chart->Grid()->fStepX, 1);
  // RatioX = 700 / 3: decades at 40 + Trunc(r * 233.33), no + 1 on a logarithmic axis; the
  // third product is exactly 700.
  EXPECT_EQ(Columns(clSilver), (std::vector<int>{40, 273, 506, 740}));
}

} // namespace
