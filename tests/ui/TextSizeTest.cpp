// View > Text size through the real menu, measured on the chart's rendered pixels, remembered
// between sessions; and the chart at a screen ratio of 2 (run by ui_scale_factor_2).
#include "UiTestSupport.h"

#include "chart/Chart2D.h"
#include "chart/Rules.h"
#include "ui/AnalysisPanel.h"

#include <QImage>
#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

namespace {

bool Ink(QRgb p) {
  return qGray(p) < 128;
}

// Heights of the bands of rows that hold ink within columns [x0, x1) and rows [y0, y1).
std::vector<int> InkBands(const QImage& image, int x0, int x1, int y0, int y1) {
  std::vector<int> bands;
  int run = 0;
  for (int y = y0; y < y1; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x)
      ink = Ink(image.pixel(x, y));
    if (ink) {
      ++run;
    } else if (run > 0) {
      bands.push_back(run);
      run = 0;
    }
  }
  if (run > 0) bands.push_back(run);
  return bands;
}

class TextSizeTest : public MainWindowTest {
protected:
  void StartOnFullHd() {
    StartUp();
    Window->resize(1920, 1080);
    ASSERT_TRUE(WaitFor([&] { return Window->MainGraph->MyAuxBitmap.width() > 1800; }));
  }
  // The heights of the vertical axis's numbers (one band per number) in the left lane.
  std::vector<int> AxisNumberHeights() {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    const int nTextRight = a.WorkOrigin.X - 1 - g.Rules()->Principal.Width - 1;
    return InkBands(g.MyAuxBitmap, 0, nTextRight, a.WorkOrigin.Y, a.WorkOrigin.Y + a.WorkHeight);
  }
  // Below the time axis's ticks: its numbers, then its unit text.
  std::vector<int> TimeAxisBands() {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    const int nBelow = a.WorkOrigin.Y + a.WorkHeight + g.Rules()->Principal.Height + 1;
    return InkBands(g.MyAuxBitmap, a.WorkOrigin.X, a.WorkOrigin.X + a.WorkWidth, nBelow,
                    g.MyAuxBitmap.height());
  }
};

} // namespace

TEST_F(TextSizeTest, LargeMakesTheAxisDigitsAtLeast14PixelsAndNormalKeepsTheDesign) {
  StartOnFullHd();
  EXPECT_TRUE(Window->TextNormal1->isChecked());
  const QImage normal = Window->MainGraph->MyAuxBitmap.copy();
  const std::vector<int> small = AxisNumberHeights();
  ASSERT_GE(small.size(), 3u);
  EXPECT_LT(*std::max_element(small.begin(), small.end()), 9) << "the design's small numbers";
  const QRect readout = Window->gbxCurseurs->geometry();

  Window->TextLarge1->trigger();
  const std::vector<int> large = AxisNumberHeights();
  ASSERT_GE(large.size(), 3u) << "the numbers still fit the lane";
  for (int h : large)
    EXPECT_GE(h, 14);
  const std::vector<int> below = TimeAxisBands();
  ASSERT_GE(below.size(), 2u);
  EXPECT_GE(below[0], 14) << "time axis numbers";
  EXPECT_GE(below[1], 14) << "its unit text";
  // The readout and the panel grow with it, and the chart stays below the readout.
  EXPECT_EQ(Window->lblCursX1->font().pixelSize(), 17);
  EXPECT_GT(Window->gbxCurseurs->height(), readout.height());
  EXPECT_LT(Window->gbxCurseurs->geometry().bottom(), Window->MainGraph->y());
  EXPECT_GT(Window->ebxGroupFFT->x(), Window->gbxCurseurs->geometry().right());
  EXPECT_EQ(Window->AnalysisPanel->txtResults->font().pixelSize(), 18);

  Window->TextVeryLarge1->trigger();
  const std::vector<int> veryLarge = AxisNumberHeights();
  ASSERT_FALSE(veryLarge.empty());
  EXPECT_GT(*std::min_element(veryLarge.begin(), veryLarge.end()),
            *std::min_element(large.begin(), large.end()));

  // Back to normal: the design's pixels and places again.
  Window->TextNormal1->trigger();
  EXPECT_EQ(Window->gbxCurseurs->geometry(), readout);
  EXPECT_EQ(Window->MainGraph->y(), 80);
  EXPECT_TRUE(Window->MainGraph->MyAuxBitmap == normal);
}

TEST_F(TextSizeTest, TheChoiceIsRememberedForTheNextStart) {
  StartUp();
  Window->TextLarge1->trigger();
  Window->close();
  Window.reset();
  StartUp();
  EXPECT_TRUE(Window->TextLarge1->isChecked());
  EXPECT_EQ(Window->TextSize(), TfrmMain::tsLarge);
  EXPECT_EQ(Window->MainGraph->Rules()->Text.VSize, 16);
}

// With QT_SCALE_FACTOR=2 the chart's image has the screen's own pixels: twice the widget's size,
// its axes one screen pixel wide, and the widget shows it unscaled.
TEST_F(TextSizeTest, AtAScreenRatioOf2TheChartDrawsItsOwnPixels) {
  if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2"))
    GTEST_SKIP() << "runs as ui_scale_factor_2, with QT_SCALE_FACTOR=2";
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
