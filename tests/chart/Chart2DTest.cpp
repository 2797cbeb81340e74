#include "chart/Chart2D.h"

#include "chart/Cursor.h"
#include "chart/Rules.h"
#include "chart/ScaleChain.h"

#include <QTemporaryDir>

#include "ChartTestApp.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr TColor kCurve = 150; // dark red
constexpr TColor kOther = clBlue;

// A chart as the main window sets it up, with the rules hidden so that only
// the curves draw inside the control. Its work area is the control less 55
// pixels of width and 75 of height; the zoom window maps one unit to one pixel.
class ChartTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureChartTestApp();
    chart = std::make_unique<TChart2D>();
    chart->Appearance()->SetBackgroundColor(clBtnFace);
    chart->Rules()->SetVisible(false);
    Size(300, 250); // work area 245 x 175 at (40, 25)
  }

  void Size(int w, int h) {
    chart->resize(w, h);
    TSignal& s = *chart->Signal();
    s.SetOffsetX(0);
    s.SetWidth(w - 55 - 1);
    s.SetOffsetY(0);
    s.SetHeight(h - 75 - 1);
  }

  // Curve c from (x, y) pairs; the store gets their count.
  void Curve(int c, const std::vector<std::pair<double, double>>& pts) {
    TSignal& s = *chart->Signal();
    if (s.NbPts() != static_cast<int>(pts.size())) s.SetNbPts(static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i) {
      s.SetXData(c, static_cast<int>(i), pts[i].first);
      s.SetYData(c, static_cast<int>(i), pts[i].second);
    }
    s.Color[c] = c == 0 ? kCurve : kOther;
  }

  // Row of value y and column of value x with the unit mapping.
  static int Row(double y) { return 25 + 175 - 1 - int(y); }
  static double ValueOfRow(int row) { return 25 + 175 - 1 - row; }
  static int Col(double x) { return 40 + int(x); }

  Pixels Ink(TColor c, const QImage& im) const {
    Pixels p;
    const QRgb rgb = ColorToRgb(c);
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        if (im.pixel(x, y) == rgb) p.insert({x, y});
    return p;
  }
  Pixels Ink(TColor c) const { return Ink(c, chart->MyBitmap); }

  std::unique_ptr<TChart2D> chart;
};

TEST_F(ChartTest, CreationValues) {
  TChart2D c;
  EXPECT_EQ(c.CursorNumber(), 4);
  EXPECT_EQ(c.aCursor.size(), 4u);
  EXPECT_EQ(c.DrawingMode(), CHART2D_NORMAL);
  EXPECT_EQ(c.AxisXMode(), LINEAR);
  EXPECT_EQ(c.AxisYMode(), LINEAR);
  EXPECT_FALSE(c.TriAxisEnabled());
  EXPECT_EQ(c.Spectre(), "None");
  EXPECT_TRUE(c.IsFirstShow());
  EXPECT_FALSE(c.bOverview);
  EXPECT_EQ(c.XNearestCursor, -1);
  EXPECT_EQ(c.MyCanvas, &c.BitmapCanvas);
  EXPECT_EQ(c.OffsetX, 0);
  EXPECT_EQ(c.Columns(0).size(), c.Columns(1).size());
  const TAppearance& a = *c.Appearance();
  EXPECT_EQ(a.WorkOrigin, (TPoint{40, 25}));
  EXPECT_EQ(a.RightLane(), 15);
  EXPECT_EQ(a.BottomLane(), 50);
  EXPECT_EQ(a.BackgroundColor(), clSilver);
  EXPECT_EQ(a.GraphBackgroundColor(), clWhite);
  EXPECT_EQ(a.WorkWidth, 0);
  EXPECT_EQ(a.WorkHeight, 0);
  EXPECT_EQ(c.Zoom()->Width, 10); // spans of the zoom window until the first paint
}

TEST_F(ChartTest, FirstPaintCopiesTheFullViewAndSizesTheWorkArea) {
  chart->resize(785, 377);
  TSignal& s = *chart->Signal();
  s.SetWidth(2047);
  s.SetHeight(512);
  s.SetHeight2(100);
  s.OriginalWidth = s.OriginalHeight = s.OriginalHeight2 = 0;
  chart->Zoom()->Width = chart->Zoom()->Height = chart->Zoom()->Height2 = 10;
  chart->Paint2D();
  EXPECT_FALSE(chart->IsFirstShow());
  EXPECT_EQ(chart->Appearance()->WorkWidth, 730);
  EXPECT_EQ(chart->Appearance()->WorkHeight, 302);
  EXPECT_EQ(s.OriginalWidth, 2047);
  EXPECT_EQ(s.OriginalHeight, 512);
  EXPECT_EQ(s.OriginalHeight2, 100);
  EXPECT_EQ(chart->Zoom()->Width, 2047);
  EXPECT_EQ(chart->Zoom()->Height, 512);
  EXPECT_EQ(chart->MyBitmap.size(), QSize(785, 377));
  EXPECT_EQ(chart->MyAuxBitmap.size(), QSize(785, 377));
  // Only the first paint copies.
  chart->Zoom()->Width = 5;
  chart->Paint2D();
  EXPECT_EQ(chart->Zoom()->Width, 5);
}

TEST_F(ChartTest, RatiosFromTheZoomWindowAndTheWorkArea) {
  chart->resize(701 + 55, 301 + 75);
  chart->Paint2D();
  TZoom& z = *chart->Zoom();
  z.OffsetX = 0;
  z.Width = 7;
  z.OffsetY = -360;
  z.Height = 720;
  z.Height2 = 100;
  chart->UpdateScale();
  EXPECT_EQ(chart->Signal()->RatioX, 100);
  EXPECT_EQ(chart->PixelX(7), 740);
  EXPECT_EQ(chart->PixelY(0), 25 + 150);
  EXPECT_EQ(chart->ValueY(25), 360);
  EXPECT_EQ(chart->Signal()->RatioY2, chart->Signal()->RatioY); // second axis off
  chart->SetTriAxisEnabled(true);
  chart->UpdateScale();
  EXPECT_EQ(chart->Signal()->RatioY2, 3);
  // A span of 0 keeps the previous ratio.
  z.Width = 0;
  chart->UpdateScale();
  EXPECT_EQ(chart->Signal()->RatioX, 100);
}

TEST_F(ChartTest, CentimetresToPrinterPixels) {
  chart->SetPrinterResolution(600, 300);
  EXPECT_EQ(chart->CmToPixelsX(2.0), 472);
  EXPECT_EQ(chart->CmToPixelsY(2.0), 236);
  EXPECT_EQ(chart->CmToPixelsX(17.5), 4134);
  chart->SetPrinterResolution(0, 0); // no printer installed
  EXPECT_EQ(chart->CmToPixelsX(2.0), 0);
  EXPECT_EQ(chart->CmToPixelsY(2.0), 0);
}

TEST_F(ChartTest, ScreenFramesAndBitmapsNeverAskThePrintSystem) {
  chart->Rules()->SetVisible(true);
  chart->Paint2D();
  chart->Paint();
  QTemporaryDir dir;
  chart->ExportToBMP(dir.filePath("chart.bmp").toStdString());
  EXPECT_FALSE(chart->PrinterResolutionKnown());
  // A length in centimetres is what asks it.
  chart->CmToPixelsX(1.0);
  EXPECT_TRUE(chart->PrinterResolutionKnown());
}

// Samples on one pixel x spanning rows 100 to 140: a vertical segment there
// (its end row left out), and the connecting line leaves from row 120.
TEST_F(ChartTest, ColumnSegmentAndConnectingLineFromItsMiddle) {
  const double y100 = ValueOfRow(100), y140 = ValueOfRow(140), y120 = ValueOfRow(120);
  Curve(0, {{10, y100}, {10.5, y140}, {20, y120}, {30, y120}});
  chart->Paint2D();
  ASSERT_EQ(chart->Columns(0).size(), 3u);
  EXPECT_EQ(chart->Columns(0)[0].Min, 100);
  EXPECT_EQ(chart->Columns(0)[0].Max, 140);
  Pixels expected;
  for (int y = 100; y < 140; ++y)
    expected.insert({50, y});
  for (int x = 50; x <= 70; ++x)
    expected.insert({x, 120});
  EXPECT_EQ(Ink(kCurve), expected);
}

TEST_F(ChartTest, FlatCurveLinkedAndNotLinked) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i <= 40; ++i)
    pts.push_back({i * 5.0, 60});
  Curve(0, pts);
  chart->Paint2D();
  Pixels line;
  for (int x = Col(0); x <= Col(200); ++x)
    line.insert({x, Row(60)});
  EXPECT_EQ(Ink(kCurve), line);

  chart->Signal()->SetLink(NOT_LINKED);
  chart->Paint2D();
  Pixels dots;
  for (int i = 0; i <= 40; ++i)
    dots.insert({Col(i * 5.0), Row(60)});
  EXPECT_EQ(Ink(kCurve), dots);
}

TEST_F(ChartTest, CurveAboveTheWorkAreaLeavesNoTrace) {
  Curve(0, {{0, 500}, {50, 800}, {100, 1e6}, {244, 300}});
  chart->Paint2D();
  for (const CHART2D_TColumn& c : chart->Columns(0))
    EXPECT_EQ(c.Max, 25);
  EXPECT_TRUE(Ink(kCurve).empty());
  // The top lane covers the connecting lines above the work area.
  EXPECT_EQ(chart->MyBitmap.pixel(100, 10), ColorToRgb(clBtnFace));
}

TEST_F(ChartTest, MarginsCoverWhatTheCurvesDrawOutside) {
  // A steep line from inside the work area down through the bottom lane, and
  // points left and right of the work area.
  Curve(0, {{-30, 50}, {10, 50}, {11, -400}, {300, 20}});
  chart->Paint2D();
  const QImage& im = chart->MyBitmap;
  const int W = 300, H = 250, L = 40, T = 25, R = 40 + 245, B = 25 + 175;
  for (auto [x, y] : Ink(kCurve)) {
    EXPECT_GE(x, L);
    EXPECT_LT(x, R);
    EXPECT_GE(y, T);
    EXPECT_LT(y, B);
  }
  const QRgb lane = ColorToRgb(clBtnFace);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x < L || x >= R || y < T || y >= B) {
        ASSERT_EQ(im.pixel(x, y), lane) << x << "," << y;
      }
  EXPECT_EQ(im.pixel(L + 100, T + 10), 0xFFFFFFFFu); // work area background
}

TEST_F(ChartTest, LastActivatedCurveIsOnTop) {
  const std::vector<std::pair<double, double>> pts = {{0, 80}, {244, 80}};
  Curve(0, pts);
  Curve(1, pts);
  chart->Signal()->SetCurveState(1, true); // [0, 1]
  chart->Paint2D();
  EXPECT_EQ(chart->MyBitmap.pixel(Col(100), Row(80)), ColorToRgb(kOther));
  chart->Signal()->SetCurveState(0, false);
  chart->Signal()->SetCurveState(0, true); // [1, 0]
  chart->Paint2D();
  EXPECT_EQ(chart->MyBitmap.pixel(Col(100), Row(80)), ColorToRgb(kCurve));
}

int InkWidthAt(const Pixels& ink, int row) {
  int n = 0;
  for (auto [x, y] : ink)
    n += y == row;
  return n;
}

TEST_F(ChartTest, ThicknessOnScreenAndOnPaper) {
  Curve(0, {{100, 10}, {100.2, 150}, {100.4, 10}});
  chart->Signal()->Thickness[0] = 2;
  chart->Paint2D();
  EXPECT_EQ(InkWidthAt(Ink(kCurve), Row(80)), 2);

  // On paper: a printer canvas, the work area set by the page layout, and a
  // 600 pixels-per-inch printer (6.25 printer pixels per screen pixel):
  // Round(6.25 * 2) = 12, halves to even.
  QImage paper(600, 500, QImage::Format_RGB32);
  paper.fill(Qt::white);
  Canvas printer(&paper);
  printer.SetPrinter(true);
  chart->MyCanvas = &printer;
  chart->CoefX = chart->CoefY = 6.25;
  chart->Paint2D();
  printer.End();
  chart->MyCanvas = &chart->BitmapCanvas;
  EXPECT_EQ(InkWidthAt(Ink(kCurve, paper), Row(80)), 12);
  // Lanes are white on paper, and no background is drawn there.
  EXPECT_EQ(paper.pixel(10, 10), 0xFFFFFFFFu);
}

TEST_F(ChartTest, PointMarkersAndMarkedPoints) {
  TSignal& s = *chart->Signal();
  QImage im(120, 100, QImage::Format_RGB32);
  im.fill(Qt::white);
  {
    Canvas c(&im);
    s.PointForm[0] = CROIX;
    s.PutPixel({50, 60}, c, 0);
  }
  Pixels cross;
  for (int y = 56; y <= 64; ++y)
    cross.insert({50, y});
  for (int x = 46; x <= 53; ++x)
    cross.insert({x, 60});
  EXPECT_EQ(Ink(clBlack, im), cross);

  // A marked point is drawn as a square in the pen of each drawn curve.
  Curve(0, {{0, 10}, {244, 10}});
  chart->AddMarker(100, 100);
  chart->Paint2D();
  const Pixels ink = Ink(kCurve);
  EXPECT_TRUE(ink.count({Col(100) - 4, Row(100) - 4}));
  EXPECT_TRUE(ink.count({Col(100) + 3, Row(100) + 3}));
  EXPECT_FALSE(ink.count({Col(100), Row(100)})); // clear brush: only the outline
  EXPECT_EQ(s.PointForm[0], CROIX);
  chart->ClearMarker();
  chart->Paint2D();
  EXPECT_FALSE(Ink(kCurve).count({Col(100) - 4, Row(100) - 4}));
}

TEST_F(ChartTest, InvisibleControlStillRebuildsItsBitmap) {
  Curve(0, {{0, 10}, {244, 10}});
  ASSERT_FALSE(chart->isVisible());
  chart->Paint2D();
  EXPECT_EQ(chart->MyBitmap.size(), QSize(300, 250));
  EXPECT_FALSE(Ink(kCurve).empty());
  EXPECT_TRUE(Ink(kCurve, chart->MyAuxBitmap).empty()); // Paint did nothing

  chart->show();
  chart->Paint2D();
  EXPECT_EQ(chart->MyAuxBitmap, chart->MyBitmap); // no cursor, no zoom rectangle
  chart->hide();
}

// With nothing drawn over it the shown image is the chart's bitmap itself; a
// cursor gets a composed copy, and an image a caller kept never changes.
TEST_F(ChartTest, ComposedImageFollowsTheCursorsAndKeptImagesStayAsTheyWere) {
  chart->show();
  Curve(0, {{0, 10}, {244, 10}});
  chart->Paint2D();
  const QImage kept = chart->MyAuxBitmap; // what a caller may hold (the clipboard, an export)
  const QImage keptPixels = kept.copy();
  ASSERT_TRUE(Ink(kCurve, kept).count({Col(100), Row(10)}));

  Curve(0, {{0, 90}, {244, 90}});
  chart->Paint2D();
  EXPECT_EQ(kept, keptPixels);
  EXPECT_EQ(chart->MyAuxBitmap, chart->MyBitmap);
  EXPECT_TRUE(Ink(kCurve, chart->MyAuxBitmap).count({Col(100), Row(90)}));
  EXPECT_FALSE(Ink(kCurve, chart->MyAuxBitmap).count({Col(100), Row(10)}));

  TUCursor& c = *chart->aCursor[0];
  c.SetOrientation(VERTICAL);
  c.SetPosition(Col(50));
  c.SetColor(clBlue);
  c.SetStyle(psSolid);
  c.SetActive(true);
  chart->Paint();
  EXPECT_EQ(chart->MyAuxBitmap.pixel(Col(50), Row(40)), ColorToRgb(clBlue));
  EXPECT_EQ(chart->MyBitmap.pixel(Col(50), Row(40)), 0xFFFFFFFFu);
  const QImage withCursor = chart->MyAuxBitmap;
  const QImage withCursorPixels = withCursor.copy();

  c.SetActive(false);
  chart->Paint2D();
  EXPECT_EQ(chart->MyAuxBitmap, chart->MyBitmap);
  EXPECT_EQ(chart->MyAuxBitmap.pixel(Col(50), Row(40)), 0xFFFFFFFFu);
  c.SetActive(true);
  c.SetPosition(Col(150));
  chart->Paint();
  EXPECT_EQ(withCursor, withCursorPixels);
  EXPECT_EQ(chart->MyAuxBitmap.pixel(Col(150), Row(40)), ColorToRgb(clBlue));
  EXPECT_EQ(chart->MyAuxBitmap.pixel(Col(50), Row(40)), 0xFFFFFFFFu);
  chart->hide();
}

// A run grows the store one sample at a time and redraws every few samples:
// the columns, found again only from the new samples on, are those of the
// whole curve, also after a write in the middle (through the setter and the
// arrays), a new view and a new size.
TEST_F(ChartTest, ColumnsDuringARunAreThoseOfTheWholeCurve) {
  chart->show();
  TSignal& s = *chart->Signal();
  s.SetNbPts(1);
  s.SetWidth(60);
  s.SetOffsetY(-200);
  s.SetHeight(400);
  auto check = [&](int i) {
    for (int c = 0; c < 2; ++c) {
      std::vector<CHART2D_TColumn> expected;
      const TScaleMap map = MapOf(*chart->Appearance(), *chart->Zoom(), s, false);
      const TVisibleRange r = FindVisibleRangeOf(s.XData[c].data(), s.NbPts(), map.OffsetX,
                                                 map.OffsetX + chart->Zoom()->Width);
      BuildColumnsBySample(s.XData[c].data(), s.YData[c].data(), r.IndiceMin, r.IndiceMax, map,
                           expected);
      ASSERT_EQ(chart->Columns(c), expected) << "sample " << i << ", curve " << c;
    }
  };
  s.SetCurveState(1, true);
  for (int i = 0; i < 6000; ++i) {
    s.SetNbPts(i + 1);
    for (int c = 0; c < 2; ++c) {
      s.XData[c][i] = i * 0.01;
      s.SetYData(c, i, 150 * std::sin(i * (c ? 0.013 : 0.002)) + (i % 3));
    }
    if (i % 20 != 0) continue;
    if (i == 2000) s.YData[0][1500] = 190; // the middle of a column
    if (i == 3000) s.SetYData(1, 10, -190);
    if (i == 4000) chart->Zoom()->OffsetX = 5;
    if (i == 5000) chart->resize(400, 250);
    chart->Paint2D();
    check(i);
  }
  chart->hide();
}

// The whole pipeline gives the same image through the direct pixel path and
// through QPainter alone.
TEST_F(ChartTest, DirectPixelsAndQPainterRenderTheSameChart) {
  std::mt19937 rng(11);
  std::vector<std::pair<double, double>> a, b;
  for (int i = 0; i < 3000; ++i) {
    a.push_back({i * 0.09, 80 + 60 * std::sin(i * 0.01) + double(rng() % 40)});
    b.push_back({i * 0.09, double(rng() % 400) - 100});
  }
  Curve(0, a);
  Curve(1, b);
  chart->Signal()->SetCurveState(1, true);
  chart->Signal()->PointForm[1] = CROIX;
  chart->Signal()->PointArea = 2;
  chart->Zoom()->OffsetX = 50; // zoomed in: lines leave the work area
  chart->Zoom()->Width = 60;
  chart->Paint2D();
  const QImage direct = chart->MyBitmap.copy();
  chart->BitmapCanvas.SetDirectPixels(false);
  chart->Paint2D();
  EXPECT_EQ(chart->MyBitmap, direct);
}

TEST_F(ChartTest, LogarithmicAxesAndBackRestoreTheLinearData) {
  Curve(0, {{0, -9}, {9, 0}, {99, 99}});
  TSignal& s = *chart->Signal();
  s.SetWidth(99);
  s.SetHeight(720);
  s.SetHeight2(100);
  s.SetNbPts(3); // the snapshot the axis modes read
  chart->SetAxisXMode(LOGARITMIC);
  chart->SetAxisYMode(LOGARITMIC);
  EXPECT_DOUBLE_EQ(s.XData[0][2], 2);
  EXPECT_DOUBLE_EQ(s.YData[0][0], -1);
  EXPECT_DOUBLE_EQ(s.YData[0][2], 2);
  EXPECT_DOUBLE_EQ(s.Width(), 2);
  EXPECT_DOUBLE_EQ(chart->Zoom()->Width, 2);
  EXPECT_DOUBLE_EQ(s.Height(), std::log10(721.0));
  chart->SetAxisXMode(LINEAR);
  chart->SetAxisYMode(LINEAR);
  EXPECT_EQ(s.XData[0][2], 99);
  EXPECT_EQ(s.YData[0][0], -9);
  EXPECT_EQ(s.Width(), 99);
  EXPECT_EQ(s.Height(), 720);
  EXPECT_EQ(s.Height2(), 100);
  EXPECT_EQ(chart->Zoom()->Height, 720);
  EXPECT_EQ(chart->Zoom()->Height2, 720); // second axis off: the zoom follows Height
}

TEST_F(ChartTest, DrawingModeStaysNormalWithoutSpectrum) {
  chart->SetDrawingMode(CHART2D_SPECTRAL);
  EXPECT_EQ(chart->DrawingMode(), CHART2D_NORMAL);
  chart->SetDrawingMode(CHART2D_VISUAL);
  EXPECT_EQ(chart->DrawingMode(), CHART2D_NORMAL);
}

TEST_F(ChartTest, OverviewKeepsTheWorkAreaAndWhitensTheMargins) {
  chart->Paint2D();
  chart->bOverview = true;
  chart->Appearance()->WorkWidth = 100;
  chart->Appearance()->WorkHeight = 80;
  chart->Paint2D();
  EXPECT_EQ(chart->Appearance()->WorkWidth, 100);
  EXPECT_EQ(chart->MyBitmap.pixel(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(chart->MyBitmap.pixel(40 + 2 * 100 + 5, 10), ColorToRgb(clBtnFace)); // beyond W2
}

} // namespace

namespace {

// NaN values are gaps: their columns draw nothing and are not joined.
TEST_F(ChartTest, NaNValuesLeaveAGap) {
  const double nan = std::nan("");
  Curve(0, {{0, 50}, {10, 50}, {20, nan}, {30, 50}, {40, 50}});
  chart->Paint2D();
  Pixels expected;
  for (int x = Col(0); x <= Col(10); ++x)
    expected.insert({x, Row(50)});
  for (int x = Col(30); x <= Col(40); ++x)
    expected.insert({x, Row(50)});
  EXPECT_EQ(Ink(kCurve), expected);
}

} // namespace
