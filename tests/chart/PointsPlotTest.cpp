// The series graph drawn by the canvas: points, hollow points left out of the fit, error bars
// and the fitted curve at the pixels their values map to.
#include "chart/PointsPlot.h"

#include "ChartTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlue = 0xFF0000FFu, kGray = 0xFF808080u, kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;

} // namespace

TEST(PointsPlot, PointsBarsAndCurveLandOnTheirValues) {
  EnsureChartTestApp();
  TPointsPlot plot;
  plot.aPoints = {{0, 0, 0, true}, {1, 1, 0, false}, {2, 2, 0.5, true}};
  plot.Curve = [](double x) { return x; };
  plot.szXLabel = "L (m)";
  plot.szYLabel = "T^2 (s^2)";
  const int W = 400, H = 300;
  QImage image(W, H, QImage::Format_RGB32);
  Canvas c(&image);
  DrawPointsPlot(c, plot, W, H);
  c.End();

  // The ranges: x from 0 to 2, y from 0 to the bar's top 2.5, each with 5 % to spare.
  const TPlotFrame f = PointsPlotFrame(plot, W, H);
  EXPECT_DOUBLE_EQ(f.dX0, -0.1);
  EXPECT_DOUBLE_EQ(f.dX1, 2.1);
  EXPECT_DOUBLE_EQ(f.dY0, -0.125);
  EXPECT_DOUBLE_EQ(f.dY1, 2.625);
  EXPECT_EQ(f.XPixel(f.dX0), f.Area.Left);
  EXPECT_EQ(f.XPixel(f.dX1), f.Area.Right - 1);
  EXPECT_EQ(f.YPixel(f.dY0), f.Area.Bottom - 1);
  EXPECT_EQ(f.YPixel(f.dY1), f.Area.Top);

  // A point is a filled square of 7 pixels; one left out is hollow and grey.
  const int x0 = f.XPixel(0), y0 = f.YPixel(0);
  EXPECT_EQ(image.pixel(x0, y0), kBlue);
  EXPECT_EQ(image.pixel(x0 + 3, y0 + 3), kBlue);
  EXPECT_NE(image.pixel(x0 + 4, y0), kBlue);
  const int x1 = f.XPixel(1), y1 = f.YPixel(1);
  EXPECT_EQ(image.pixel(x1 - 3, y1), kGray);
  EXPECT_EQ(image.pixel(x1 + 3, y1 + 2), kGray);
  EXPECT_EQ(image.pixel(x1 + 1, y1 + 1), kWhite);
  // The error bar from 1.5 to 2.5 with its caps, nothing beyond.
  const int x2 = f.XPixel(2), top = f.YPixel(2.5), bottom = f.YPixel(1.5);
  EXPECT_EQ(image.pixel(x2, top), kBlue);
  EXPECT_EQ(image.pixel(x2, bottom), kBlue);
  EXPECT_EQ(image.pixel(x2, (top + f.YPixel(2)) / 2), kBlue);
  EXPECT_NE(image.pixel(x2, top - 1), kBlue);
  EXPECT_NE(image.pixel(x2, bottom + 1), kBlue);
  EXPECT_EQ(image.pixel(x2 - 3, top), kBlue);
  EXPECT_EQ(image.pixel(x2 + 3, bottom), kBlue);
  EXPECT_NE(image.pixel(x2 + 4, bottom), kBlue);
  // The curve y = x between the points, red within a pixel of its value.
  const int xm = f.XPixel(0.5), ym = f.YPixel(0.5);
  int red = 0;
  for (int dy = -1; dy <= 1; ++dy)
    red += image.pixel(xm, ym + dy) == kRed;
  EXPECT_GE(red, 1);
  EXPECT_NE(image.pixel(xm, ym + 10), kRed);
  // Nothing of the plot outside its frame but the axes' ticks and texts: the curve is clipped.
  for (int x = 0; x < W; ++x)
    EXPECT_NE(image.pixel(x, f.Area.Top - 2), kRed);
}
