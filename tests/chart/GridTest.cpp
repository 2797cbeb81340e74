#include "chart/Grid.h"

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
