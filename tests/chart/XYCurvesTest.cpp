#include "chart/XYCurves.h"

#include "chart/Chart2D.h"

#include "ChartTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace {

QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

// A chart whose own curves are off, its window [-1.25, 1.25] on both axes.
class XYChartTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureChartTestApp();
    chart = std::make_unique<TChart2D>();
    chart->resize(700, 500);
    TSignal& s = *chart->Signal();
    s.SetNbCrv(2);
    s.SetNbPts(4);
    s.SetCurveState(0, false);
    s.SetCurveState(1, false);
    chart->AddLayer(&xy);
    chart->show();
    chart->Paint2D(); // the first drawing sets the full view
    chart->ShowView({-1.25, 2.5, -1.25, 2.5, 0, 100});
  }
  // A circle of radius r, a few turns of n samples each, so that the samples are not ordered
  // in x and come back over the same pixels.
  static TXYCurves::TCurve Circle(double r, int n, int nTurns) {
    TXYCurves::TCurve c;
    c.szName = "omega1";
    c.Color = 0x0000C0;
    for (int k = 0; k < n * nTurns; ++k) {
      const double a = 2 * M_PI * k / n + 0.1;
      c.X.push_back(r * std::cos(a));
      c.Y.push_back(r * std::sin(a));
    }
    return c;
  }
  std::unique_ptr<TChart2D> chart;
  TXYCurves xy;
};

} // namespace

TEST_F(XYChartTest, APhasePortraitIsTheCircleDrawnByHand) {
  xy.SetCurves({Circle(1.0, 720, 3)});
  chart->Paint2D();
  const QImage& img = chart->MyBitmap;
  const QRgb ink = Rgb(0x0000C0);
  // Every point of the hand-made circle, mapped as the chart maps, is on the curve (or its
  // neighbour pixel, where the line from the previous point ends one short).
  int nOn = 0, nTotal = 0;
  for (int k = 0; k < 360; ++k) {
    const double a = 2 * M_PI * k / 360;
    const int x = chart->PixelX(std::cos(a)), y = chart->PixelY(std::sin(a));
    bool on = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) on |= img.pixel(x + dx, y + dy) == ink;
    nOn += on;
    ++nTotal;
  }
  EXPECT_EQ(nOn, nTotal);
  // Nothing inside nor outside the ring: the radius at every ink pixel is 1 within a pixel.
  const double px = std::abs(chart->ValueX(1) - chart->ValueX(0));
  const double py = std::abs(chart->ValueY(1) - chart->ValueY(0));
  int nInk = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == ink) {
        ++nInk;
        const double r = std::hypot(chart->ValueX(x), chart->ValueY(y));
        ASSERT_NEAR(r, 1.0, 1.5 * std::max(px, py)) << x << "," << y;
      }
  EXPECT_GT(nInk, 300);
}

TEST_F(XYChartTest, TheRangeSelectsThePointsAndTheFitTakesTheirExtent) {
  // Half a turn: the upper half of the circle only.
  TXYCurves::TCurve c = Circle(2.0, 720, 1);
  xy.SetCurves({c});
  chart->ShowView({-2.5, 5, -2.5, 5, 0, 100});
  // Samples 0 … 359 span angles 0.1 … 0.1 + pi (upper half, a little past on the left).
  xy.SetRange(0, 340);
  chart->Paint2D();
  const QImage& img = chart->MyBitmap;
  const QRgb ink = Rgb(0x0000C0);
  for (int y = chart->PixelY(-0.05); y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_NE(img.pixel(x, y), ink) << x << "," << y;
  // Fit to data: the window is the points' extent with 5 % to spare on either side.
  chart->FitToData();
  const TView v = chart->CurrentView();
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (int k = 0; k < 340; ++k) {
    xmin = std::min(xmin, c.X[std::size_t(k)]);
    xmax = std::max(xmax, c.X[std::size_t(k)]);
    ymin = std::min(ymin, c.Y[std::size_t(k)]);
    ymax = std::max(ymax, c.Y[std::size_t(k)]);
  }
  EXPECT_NEAR(v.OffsetX, xmin - 0.05 * (xmax - xmin), 1e-9);
  EXPECT_NEAR(v.Width, 1.1 * (xmax - xmin), 1e-9);
  EXPECT_NEAR(v.OffsetY, ymin - 0.05 * (ymax - ymin), 1e-9);
  EXPECT_NEAR(v.Height, 1.1 * (ymax - ymin), 1e-9);
}

TEST_F(XYChartTest, NoCurveLeavesTheChartAsItWas) {
  chart->Paint2D();
  const QImage bare = chart->MyBitmap.copy();
  xy.SetCurves({Circle(1.0, 100, 1)});
  chart->Paint2D();
  EXPECT_NE(chart->MyBitmap, bare);
  xy.SetCurves({});
  chart->Paint2D();
  EXPECT_EQ(chart->MyBitmap, bare);
}

TEST_F(XYChartTest, TheCurveIsEachSegmentDrawnOnItsOwn) {
  // Noise, sharp turns, runs of samples on one pixel, points just off and far off the image
  // (beyond any pixel range), a break: the curve is exactly the segments from one sample's
  // pixel to the next, each drawn the plain way, and not one pixel more.
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0, 0.01);
  TXYCurves::TCurve c;
  c.Color = 0x0000C0;
  for (int k = 0; k < 6000; ++k) {
    const double a = 2 * M_PI * k / 900;
    double x = std::cos(a) * (1 + 0.2 * std::sin(7 * a)) + noise(rng);
    double y = std::sin(3 * a) + noise(rng);
    if (k % 97 == 0) x = (k % 2 ? 1 : -1) * 1.4;       // a spike just off the work area
    if (k % 389 == 0) y = (k % 2 ? 1 : -1) * 1e15;     // far beyond any pixel
    if (k % 1201 == 0) y = std::numeric_limits<double>::quiet_NaN();
    if (k >= 3000 && k < 3200) x = y = 0.3 + 1e-6 * k; // one pixel for many samples
    c.X.push_back(x);
    c.Y.push_back(y);
  }
  chart->Paint2D();
  QImage expected = chart->MyBitmap.copy();
  xy.SetCurves({c});
  chart->Paint2D();
  {
    Canvas ref(&expected);
    ref.SetDirectPixels(false);
    ref.Pen.Color = c.Color;
    bool bPen = false;
    for (std::size_t k = 0; k < c.X.size(); ++k) {
      if (!std::isfinite(c.X[k]) || !std::isfinite(c.Y[k])) {
        bPen = false;
        continue;
      }
      const std::int32_t x = chart->PixelX(c.X[k]), y = chart->PixelY(c.Y[k]);
      if (bPen)
        ref.LineTo(x, y);
      else
        ref.MoveTo(x, y);
      bPen = true;
    }
  }
  // Inside the work area: the margins and what is drawn over the curves cover the rest.
  const TAppearance& area = *chart->Appearance();
  int nInk = 0;
  for (int y = area.WorkOrigin.Y; y < area.WorkOrigin.Y + area.WorkHeight; ++y)
    for (int x = area.WorkOrigin.X; x < area.WorkOrigin.X + area.WorkWidth; ++x) {
      ASSERT_EQ(chart->MyBitmap.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
      nInk += expected.pixel(x, y) == Rgb(c.Color);
    }
  EXPECT_GT(nInk, 2000);
}
