// The point a run makes room for and never writes (time 0 after a run, the next step's time
// after an open; angle 0) is not a sample: no drawing of the chart shows it, however far the
// view reaches, and a fit to the data leaves it out.
#include "chart/Chart2D.h"

#include "chart/Printer.h"

#include "ChartTestApp.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

namespace {

constexpr int kSamples = 1000; // 0 .. 9.99 s at 10 ms
constexpr double kStep = 0.01;

// Angle 1 about +100 deg, angle 2 about -100 deg: a line to (t, 0) crosses empty rows.
double Angle(int c, int i) {
  return (c == 0 ? 100 : -100) + 20 * std::sin(i * kStep * 3);
}

QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

class TrailingPointTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureChartTestApp(); }

  // A chart of the samples; with bTrailing the store holds one point more, at time dTrailing
  // and angle 0, marked as the trailing point (or not, with bMarked false).
  std::unique_ptr<TChart2D> Make(bool bTrailing, double dTrailing, bool bMarked = true) {
    auto chart = std::make_unique<TChart2D>();
    chart->resize(640, 360);
    TSignal& s = *chart->Signal();
    s.SetNbPts(kSamples + (bTrailing ? 1 : 0));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kSamples; ++i) {
        s.XData[c][i] = i * kStep;
        s.YData[c][i] = Angle(c, i);
      }
    if (bTrailing)
      for (int c = 0; c < 2; ++c) {
        s.XData[c][kSamples] = dTrailing;
        s.YData[c][kSamples] = 0;
      }
    s.SetTrailingPoint(bTrailing && bMarked);
    s.SetCurveState(1, true);
    s.Color[0] = clBlack;
    s.Color[1] = 150;
    s.SetOffsetX(0);
    // Twice the run's length, as a zoom out or the wheel shows it.
    s.SetWidth(20);
    s.SetOffsetY(-360);
    s.SetHeight(720);
    chart->show();
    chart->Paint2D();
    return chart;
  }

  // Pixels of the curves' colours in the rows between -60 and +60 deg over the columns of
  // 0.3 .. 12 s: where a line to (t, 0) would run, and where no sample lies.
  static int PhantomPixels(const TChart2D& g, const QImage& image) {
    int n = 0;
    for (int x = g.PixelX(0.3); x <= g.PixelX(12); ++x)
      for (int y = g.PixelY(60); y <= g.PixelY(-60); ++y) {
        const QRgb p = image.pixel(x, y);
        n += p == Rgb(clBlack) || p == Rgb(150);
      }
    return n;
  }
};

} // namespace

TEST_F(TrailingPointTest, NotDrawnOnScreenNorInTheBitmapAfterARunOrAnOpen) {
  const auto reference = Make(false, 0);
  ASSERT_EQ(PhantomPixels(*reference, reference->MyBitmap), 0) << "the samples leave it empty";
  // After a run the point is at 0 s; after an open, one step after the last sample.
  for (double dAt : {0.0, kSamples * kStep}) {
    SCOPED_TRACE(dAt);
    const auto unmarked = Make(true, dAt, false);
    EXPECT_GT(PhantomPixels(*unmarked, unmarked->MyBitmap), 20) << "a point counted is drawn";
    const auto chart = Make(true, dAt);
    EXPECT_EQ(chart->Signal()->NbSamples(), kSamples);
    EXPECT_EQ(PhantomPixels(*chart, chart->MyBitmap), 0);
    EXPECT_TRUE(chart->MyBitmap == reference->MyBitmap) << "as without the point";
    EXPECT_TRUE(chart->MyAuxBitmap == reference->MyAuxBitmap) << "what the bitmap export saves";
  }
}

TEST_F(TrailingPointTest, NotDrawnByTheRefreshOfNewSamplesWhenARunEnds) {
  const auto reference = Make(false, 0);
  // A run: every point a sample while it records, then the room for one more, never written.
  auto chart = std::make_unique<TChart2D>();
  chart->resize(640, 360);
  TSignal& s = *chart->Signal();
  s.SetNbPts(1);
  s.SetCurveState(1, true);
  s.Color[1] = 150;
  s.SetWidth(20);
  s.SetOffsetY(-360);
  s.SetHeight(720);
  chart->show();
  for (int i = 0; i < kSamples; ++i) {
    s.SetNbPts(i + 1);
    s.SetCurveState(1, true);
    for (int c = 0; c < 2; ++c) {
      s.XData[c][i] = i * kStep;
      s.YData[c][i] = Angle(c, i);
    }
    if (i % 20 == 0) chart->Paint2DNewSamples();
  }
  s.SetNbPts(kSamples + 1);
  s.SetCurveState(1, true);
  s.SetTrailingPoint(true);
  chart->Paint2DNewSamples();
  EXPECT_EQ(PhantomPixels(*chart, chart->MyBitmap), 0);
  EXPECT_TRUE(chart->MyBitmap == reference->MyBitmap);
}

TEST_F(TrailingPointTest, NotDrawnOnPaper) {
  const auto reference = Make(false, 0);
  const auto chart = Make(true, 0);
  auto print = [](TChart2D& g) {
    QImage page(1200, 900, QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lrint(150 / 0.0254)));
    page.setDotsPerMeterY(int(std::lrint(150 / 0.0254)));
    page.fill(Qt::white);
    TChartPrinterScope scope(&page, true);
    g.Print();
    return page;
  };
  const QImage expected = print(*reference);
  EXPECT_TRUE(print(*chart) == expected);
  const auto unmarked = Make(true, 0, false);
  EXPECT_FALSE(print(*unmarked) == expected) << "the page shows a point that counts";
}

TEST_F(TrailingPointTest, FitToDataLeavesItOut) {
  for (double dAt : {0.0, kSamples * kStep}) {
    const auto chart = Make(true, dAt);
    chart->FitToData(0.05);
    const TZoom& z = *chart->Zoom();
    // Samples from 0 to 9.99 s and from -120 to +120 deg, 5 % of each span on each side.
    EXPECT_NEAR(z.OffsetX, -0.05 * 9.99, 1e-9) << dAt;
    EXPECT_NEAR(z.Width, 1.1 * 9.99, 1e-9) << dAt;
    double lo = 1e9, hi = -1e9;
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kSamples; ++i) {
        lo = std::min(lo, Angle(c, i));
        hi = std::max(hi, Angle(c, i));
      }
    EXPECT_NEAR(z.OffsetY, lo - 0.05 * (hi - lo), 1e-9) << dAt;
    EXPECT_NEAR(z.Height, 1.1 * (hi - lo), 1e-9) << dAt;
  }
}

TEST_F(TrailingPointTest, AStoreOfTheTrailingPointAloneDrawsNothing) {
  auto chart = std::make_unique<TChart2D>();
  chart->resize(640, 360);
  TSignal& s = *chart->Signal();
  s.SetNbPts(1);
  s.SetTrailingPoint(true);
  s.SetOffsetY(-360);
  s.SetHeight(720);
  s.SetWidth(10);
  chart->show();
  chart->Paint2D();
  EXPECT_TRUE(chart->Columns(0).empty());
  EXPECT_EQ(chart->MyBitmap.pixel(chart->PixelX(0), chart->PixelY(0)), Rgb(clWhite));
}
