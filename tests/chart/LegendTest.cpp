/*
 * Checks where the legend goes and how it is drawn. ChooseLegendCorner is tested alone: it gets
 * the work area, the box size, an inset and the curves' pixel columns, and it returns a box in one
 * corner. The fixture builds a shown chart with two curves and a TLegend added as a layer. Those
 * tests paint with and without the legend and compare the bitmaps, then print to a page-sized
 * image. LastBox gives the box the last drawing used.
 */
#include "chart/Legend.h"

#include "chart/Chart2D.h"
#include "chart/Printer.h"
#include "chart/Rules.h"

#include "ChartTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Builds a pixel column at abscissa x that covers rows top to bottom; top is the smaller row,
// higher on screen.
CHART2D_TColumn Column(int x, int top, int bottom) {
  CHART2D_TColumn c;
  c.Abscisse = x;
  c.Min = top;
  c.Max = bottom;
  return c;
}

// Sets the alpha byte so the value matches what QImage::pixel returns for an RGB32 image.
QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

} // namespace

TEST(LegendTest, ChoosesTheCornerTheCurvesLeaveFree) {
  // The corners follow from the inset. Top right: right 440 - 5 = 435, left 435 - 100 = 335, top
  // 25 + 5 = 30, bottom 30 + 40 = 70. The bottom boxes end at 325 - 5 = 320.
  const TRect work{40, 25, 440, 325}; // 400 x 300
  const int w = 100, h = 40, inset = 5;
  const TRect topRight{335, 30, 435, 70}, topLeft{45, 30, 145, 70};
  const TRect bottomRight{335, 280, 435, 320}, bottomLeft{45, 280, 145, 320};
  // The cases show the order of preference: top right, then top left, bottom right, bottom left.
  // In the last case no corner is free, so the overlapping rows are counted: top right 30..69 =
  // 40, top left 60..69 = 10, bottom left 290..300 = 11, bottom right 281..319 = 39. Top left
  // wins.
  struct {
    const char* what;
    std::vector<CHART2D_TColumn> columns;
    TRect want;
  } cases[] = {
      {"no curve: top right", {}, topRight},
      {"a curve high on the right: top left", {Column(400, 30, 60), Column(401, 30, 60)}, topLeft},
      {"curves high everywhere: bottom right",
       {Column(100, 26, 80), Column(400, 26, 80)},
       bottomRight},
      {"only the bottom left is free", {Column(100, 26, 80), Column(400, 26, 300)}, bottomLeft},
      {"a curve passing just outside the box does not count",
       {Column(334, 30, 70), Column(380, 71, 200)},
       topRight},
      {"the fewest pixels win when no corner is free",
       {Column(400, 30, 69), Column(100, 60, 69), Column(100, 290, 300), Column(400, 281, 319)},
       topLeft},
  };
  for (const auto& c : cases) {
    // Each edge is compared on its own, so a failure names both the case and the edge.
    const TRect r = ChooseLegendCorner(work, w, h, inset, c.columns);
    EXPECT_EQ(r.Left, c.want.Left) << c.what;
    EXPECT_EQ(r.Top, c.want.Top) << c.what;
    EXPECT_EQ(r.Right, c.want.Right) << c.what;
    EXPECT_EQ(r.Bottom, c.want.Bottom) << c.what;
  }
}

class LegendChartTest : public ::testing::Test {
protected:
  // The test application must exist before the widget is made.
  void SetUp() override {
    EnsureChartTestApp();
    chart = std::make_unique<TChart2D>();
    chart->resize(600, 400);
    TSignal& s = *chart->Signal();
    s.SetNbCrv(2);
    s.SetNbPts(1000);
    s.SetWidth(9.99);
    s.SetOffsetY(-100);
    s.SetHeight(200);
    // Angle 1 swings through the top right; angle 2 stays low.
    for (int i = 0; i < 1000; ++i) {
      s.SetXData(0, i, i * 0.01);
      s.SetXData(1, i, i * 0.01);
      s.SetYData(0, i, i < 500 ? -10 : 95);
      s.SetYData(1, i, -80);
    }
    s.SetCurveState(0, true);
    s.SetCurveState(1, true);
    s.Color[0] = clBlack;
    s.Color[1] = 150;
    legend.SetCurveNames({"Angle 1", "Angle 2"});
    // SetUp never makes the legend visible. The first test depends on that default.
    chart->AddLayer(&legend);
    chart->show();
  }
  // The chart is freed here, before the members are destroyed. Otherwise legend, declared after
  // chart, would be destroyed first while the chart still holds it as a layer.
  void TearDown() override { chart.reset(); }

  std::unique_ptr<TChart2D> chart;
  TLegend legend;
};

TEST_F(LegendChartTest, HiddenLegendDrawsNothing) {
  chart->Paint2D();
  const QImage with = chart->MyBitmap.copy();
  chart->RemoveLayer(&legend);
  chart->Paint2D();
  EXPECT_EQ(chart->MyBitmap, with);
  // A right edge of 0 means no box was recorded.
  EXPECT_EQ(legend.LastBox().Right, 0);
}

TEST_F(LegendChartTest, NamesEachCurveInItsColourInAFreeCorner) {
  chart->Paint2D();
  const QImage bare = chart->MyBitmap.copy();
  legend.SetVisible(true);
  chart->Paint2D();
  const QImage& img = chart->MyBitmap;
  const TRect box = legend.LastBox();
  const TAppearance& a = *chart->Appearance();
  // Angle 1 runs high on the right half, so the box goes to the top left.
  EXPECT_LT(box.Left, a.WorkOrigin.X + a.WorkWidth / 2);
  EXPECT_LT(box.Bottom, a.WorkOrigin.Y + a.WorkHeight / 2);
  EXPECT_GE(box.Left, a.WorkOrigin.X);
  EXPECT_GE(box.Top, a.WorkOrigin.Y);
  // A black frame round a white box, with both names' colours inside.
  EXPECT_EQ(img.pixel(box.Left, box.Top), Rgb(clBlack));
  EXPECT_EQ(img.pixel(box.Right - 1, box.Bottom - 1), Rgb(clBlack));
  // The scan leaves out the one-pixel frame and counts only the inside.
  int nBlack = 0, nRed = 0;
  for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
    for (int x = box.Left + 1; x < box.Right - 1; ++x) {
      nBlack += img.pixel(x, y) == Rgb(clBlack);
      nRed += img.pixel(x, y) == Rgb(150);
    }
  EXPECT_GT(nBlack, 20);
  EXPECT_GT(nRed, 20);
  // Nothing changes outside the box.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (x < box.Left || x >= box.Right || y < box.Top || y >= box.Bottom) {
        // ASSERT stops at the first changed pixel instead of reporting every one.
        ASSERT_EQ(img.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
      }
}

TEST_F(LegendChartTest, IsDrawnOnPaperToo) {
  legend.SetVisible(true);
  chart->Paint2D();
  const int dpi = 300;
  // A 27 x 19 cm page at 300 dpi: 300 * 27 / 2.54 = 3188.98, rounded to 3189 wide, and 2244 high.
  QImage page(int(std::lrint(dpi * 27.0 / 2.54)), int(std::lrint(dpi * 19.0 / 2.54)),
              QImage::Format_RGB32);
  page.setDotsPerMeterX(int(std::lrint(dpi / 0.0254)));
  page.setDotsPerMeterY(int(std::lrint(dpi / 0.0254)));
  page.fill(Qt::white);
  {
    // The scope's block closes before the box and the page are read.
    TChartPrinterScope scope(&page, true);
    chart->Print();
  }
  const TRect box = legend.LastBox();
  // The page's own work area starts 2 cm in; the box lies inside it, larger than on screen.
  const int margin = int(std::lrint(dpi * 2.0 / 2.54));
  EXPECT_GE(box.Left, margin);
  EXPECT_GE(box.Top, margin);
  EXPECT_GT(box.Right - box.Left, 200);
  EXPECT_EQ(page.pixel(box.Left + 1, box.Top + 1), Rgb(clBlack)) << "a frame three dots thick";
  int nRed = 0;
  // Starting 4 dots in skips the frame.
  for (int y = box.Top + 4; y < box.Bottom - 4; ++y)
    for (int x = box.Left + 4; x < box.Right - 4; ++x)
      nRed += page.pixel(x, y) == Rgb(150);
  EXPECT_GT(nRed, 100);
  // Back on screen the box is where it was.
  chart->Paint2D();
  // Painting on screen again sets LastBox back to screen coordinates, inside the 600-pixel-wide
  // control.
  EXPECT_LT(legend.LastBox().Right, chart->width());
}
