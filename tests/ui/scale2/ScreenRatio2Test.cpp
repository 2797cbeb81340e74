// The chart on a screen scaled by 2: this program sets QT_SCALE_FACTOR=2 before its
// application starts (main below), so the screen's ratio is 2 wherever it runs.
#include "../TextSizeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

// With QT_SCALE_FACTOR=2 the chart's image has the screen's own pixels: twice the widget's size,
// its axes one screen pixel wide, and the widget shows it unscaled.
TEST_F(TextSizeTest, AtAScreenRatioOf2TheChartDrawsItsOwnPixels) {
  StartUp();
  TChart2D& g = *Window->MainGraph;
  ASSERT_EQ(g.PixelRatio(), 2.0);
  ASSERT_TRUE(WaitFor([&] { return g.MyAuxBitmap.width() == 2 * g.width(); }));
  EXPECT_EQ(g.MyAuxBitmap.height(), 2 * g.height());
  // The widget as the screen shows it.
  const QImage shown = g.grab().toImage();
  ASSERT_EQ(shown.size(), g.MyAuxBitmap.size());
  const TAppearance& a = *g.Appearance();
  EXPECT_EQ(a.WorkOrigin.X, 80) << "the lanes keep their size on the screen";
  const int nAxis = a.WorkOrigin.X - 1, nTop = a.WorkOrigin.Y;
  const int nBottom = a.WorkOrigin.Y + a.WorkHeight;
  const int x = a.WorkOrigin.X + a.WorkWidth / 3;
  for (const QImage* image : {static_cast<const QImage*>(&g.MyAuxBitmap), &shown}) {
    // The vertical axis is one column of ink: its neighbours hold ink only where a tick leaves
    // it to the left.
    int nAxisInk = 0, nLeftInk = 0, nRightInk = 0;
    for (int y = nTop; y < nBottom; ++y) {
      nAxisInk += Ink(image->pixel(nAxis, y));
      nLeftInk += Ink(image->pixel(nAxis - 1, y));
      nRightInk += Ink(image->pixel(nAxis + 1, y));
    }
    EXPECT_EQ(nAxisInk, nBottom - nTop);
    EXPECT_LT(nLeftInk, (nBottom - nTop) / 5);
    EXPECT_LE(nRightInk, 2) << "where a curve starts";
    // The time axis: one row.
    EXPECT_TRUE(Ink(image->pixel(x, nBottom)));
    EXPECT_FALSE(Ink(image->pixel(x, nBottom - 1)));
  }
  // The numbers are as tall on the screen as at a ratio of 1: twice the image pixels.
  const std::vector<int> heights = AxisNumberHeights();
  ASSERT_FALSE(heights.empty());
  EXPECT_GE(*std::min_element(heights.begin(), heights.end()), 8);
}

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
