#include "chart/Canvas.h"

#include "ChartTestApp.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

class CanvasTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureChartTestApp(); }

  static QImage White(int w = 120, int h = 90) {
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(Qt::white);
    return im;
  }
  static Pixels Inked(const QImage& im) {
    Pixels p;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        if (im.pixel(x, y) != 0xFFFFFFFFu) p.insert({x, y});
    return p;
  }
};

TEST_F(CanvasTest, ColoursAreBgrWithSystemColoursFromThePalette) {
  EXPECT_EQ(ColorToRgb(clRed), 0xFFFF0000u);
  EXPECT_EQ(ColorToRgb(clBlue), 0xFF0000FFu);
  EXPECT_EQ(ColorToRgb(150), 0xFF960000u);
  EXPECT_EQ(ColorToRgb(clBtnFace), QGuiApplication::palette().color(QPalette::Button).rgb());
  EXPECT_EQ(RgbToColor(0xFF123456u), 0x563412);
}

// Both paths: direct pixels and QPainter only.
class BothPaths : public CanvasTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BothPaths, RectanglesLeaveOutTheirRightColumnAndBottomRow) {
  QImage im = White();
  {
    Canvas c(&im);
    c.SetDirectPixels(GetParam());
    c.Brush.Color = clBlack;
    c.FillRect({10, 20, 13, 22});
  }
  EXPECT_EQ(Inked(im), (Pixels{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));
}

TEST_P(BothPaths, LinesLeaveOutTheirEndPixelInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels p;
  };
  const Case cases[] = {
      {2, 2, 6, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {6, 2, 2, 2, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
      {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
      {3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {4, 4, 1, 1, {{4, 4}, {3, 3}, {2, 2}}},
      {5, 5, 5, 5, {}},
  };
  for (const Case& k : cases) {
    QImage im = White(20, 20);
    {
      Canvas c(&im);
      c.SetDirectPixels(GetParam());
      c.MoveTo(k.x1, k.y1);
      c.LineTo(k.x2, k.y2);
      EXPECT_EQ(c.PenPos, (TPoint{k.x2, k.y2}));
    }
    EXPECT_EQ(Inked(im), k.p) << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2;
  }
}

// The cross marker: polyline (50, 56), (50, 64), (50, 60), (46, 60), (54, 60).
TEST_P(BothPaths, CrossMarkerIsAPlusSign) {
  QImage im = White();
  {
    Canvas c(&im);
    c.SetDirectPixels(GetParam());
    const TPoint pts[] = {{50, 56}, {50, 64}, {50, 60}, {46, 60}, {54, 60}};
    c.Polyline(pts);
  }
  Pixels expected;
  for (int y = 56; y <= 64; ++y)
    expected.insert({50, y});
  for (int x = 46; x <= 53; ++x)
    expected.insert({x, 60});
  EXPECT_EQ(Inked(im), expected);
}

TEST_P(BothPaths, PixelsAndTheirColour) {
  QImage im = White();
  {
    Canvas c(&im);
    c.SetDirectPixels(GetParam());
    c.SetPixel(3, 4, 150);
    c.SetPixel(-1, 4, clBlack); // outside: ignored
    c.SetPixel(120, 0, clBlack);
    EXPECT_EQ(c.GetPixel(3, 4), 150);
  }
  EXPECT_EQ(Inked(im), (Pixels{{3, 4}}));
  EXPECT_EQ(im.pixel(3, 4), 0xFF960000u);
}

INSTANTIATE_TEST_SUITE_P(Canvas, BothPaths, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Direct" : "QPainter"; });

// Random 1-pixel lines, inside, across and far outside the image: the direct
// path writes exactly the pixels QPainter draws.
TEST_F(CanvasTest, DirectLinesMatchQPainterPixelForPixel) {
  std::mt19937 rng(3);
  const int W = 97, H = 61;
  for (int trial = 0; trial < 6000; ++trial) {
    const int reach = trial < 2000 ? 0 : (trial < 4000 ? 40 : 5000);
    std::uniform_int_distribution<int> dx(-reach, W - 1 + reach), dy(-reach, H - 1 + reach);
    int x1 = dx(rng), y1 = dy(rng), x2 = dx(rng), y2 = dy(rng);
    if (trial % 7 == 0) x2 = x1 + static_cast<int>(rng() % 5) - 2;  // steep
    if (trial % 11 == 0) y2 = y1 + static_cast<int>(rng() % 5) - 2; // flat
    if (trial % 13 == 0) y2 = (rng() % 2) ? 1 << 29 : -(1 << 29);   // saturated row
    QImage a = White(W, H), b = White(W, H);
    for (auto [im, direct] : {std::pair{&a, true}, std::pair{&b, false}}) {
      Canvas c(im);
      c.SetDirectPixels(direct);
      c.Pen.Color = 150;
      c.MoveTo(x1, y1);
      c.LineTo(x2, y2);
    }
    ASSERT_EQ(a, b) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

// Polylines of short segments in every direction (a phase portrait's), some with ends on the
// border or outside, some longer than a pattern reaches, clipped or not, batched or not: the
// direct path writes exactly the pixels QPainter draws segment by segment.
TEST_F(CanvasTest, ShortSegmentPolylinesMatchQPainterPixelForPixel) {
  std::mt19937 rng(11);
  const int W = 83, H = 67;
  for (int trial = 0; trial < 400; ++trial) {
    const int step = trial < 200 ? 4 : 30;
    std::vector<TPoint> pts{{int(rng() % W), int(rng() % H)}};
    for (int k = 0; k < 60; ++k) {
      std::uniform_int_distribution<int> d(-step, step);
      pts.push_back({std::clamp(pts.back().X + d(rng), -3, W + 2),
                     std::clamp(pts.back().Y + d(rng), -3, H + 2)});
    }
    const bool bClip = trial % 3 == 1, bBatch = trial % 4 == 2;
    QImage a = White(W, H), b = White(W, H);
    for (auto [im, direct] : {std::pair{&a, true}, std::pair{&b, false}}) {
      Canvas c(im);
      c.SetDirectPixels(direct);
      if (bClip) c.SetClip({9, 7, W - 11, H - 5});
      if (bBatch) c.BeginBatch();
      c.Pen.Color = 150;
      c.Polyline(pts);
      c.Pen.Color = clBlack;
      c.Polyline(std::span<const TPoint>(pts).subspan(20, 10));
      if (bBatch) c.EndBatch();
    }
    ASSERT_EQ(a, b) << trial;
  }
}

// Batches of vertical runs, taller than the image and short, side by side in
// one group of columns, repeated, out of order and partly outside: the direct
// path inks exactly what one QPainter line per run does.
TEST_F(CanvasTest, VerticalRunsMatchQPainterPixelForPixel) {
  std::mt19937 rng(5);
  const int W = 70, H = 300;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<TVerticalRun> runs;
    const int n = 1 + static_cast<int>(rng() % 60);
    std::uniform_int_distribution<int> x(-3, W + 2), row(-40, H + 40);
    int next = static_cast<int>(rng() % 20);
    for (int k = 0; k < n; ++k) {
      // Mostly neighbouring columns, as a curve gives them; now and then anywhere.
      const int X = trial % 3 == 0 ? x(rng) : next++;
      const int a = row(rng), b = trial % 5 == 0 ? a + static_cast<int>(rng() % 3) : row(rng);
      runs.push_back({X, std::min(a, b), std::max(a, b)});
    }
    QImage a = White(W, H), b = White(W, H);
    for (auto [im, direct] : {std::pair{&a, true}, std::pair{&b, false}}) {
      Canvas c(im);
      c.SetDirectPixels(direct);
      c.Pen.Color = 150;
      c.VerticalRuns(runs);
    }
    ASSERT_EQ(a, b) << "trial " << trial;
  }
}

// In a batch the direct path gathers pixels, runs and steep lines and writes
// them later: with two colours over each other, fills and reads in between,
// the image is still the one QPainter draws op by op.
TEST_F(CanvasTest, BatchedDrawingMatchesQPainterOpByOp) {
  std::mt19937 rng(9);
  const int W = 80, H = 200;
  for (int trial = 0; trial < 300; ++trial) {
    const std::uint32_t seed = rng();
    QImage a = White(W, H), b = White(W, H);
    // A hash of every pixel read, unsigned so that it may wrap.
    std::uint32_t readA = 0, readB = 0;
    for (auto [im, direct] : {std::pair{&a, true}, std::pair{&b, false}}) {
      std::mt19937 ops(seed);
      std::uniform_int_distribution<int> x(-5, W + 4), y(-60, H + 60);
      Canvas c(im);
      c.SetDirectPixels(direct);
      c.BeginBatch();
      std::uint32_t& read = direct ? readA : readB;
      int X = x(ops);
      for (int k = 0; k < 40; ++k) {
        c.Pen.Color = ops() % 4 == 0 ? clRed : 150;
        // Often the same column again, as a curve's column and its links.
        if (ops() % 2) X = x(ops);
        const int Y = y(ops);
        switch (ops() % 6) {
        case 0:
          c.SetPixel(X, Y, c.Pen.Color);
          break;
        case 1: {
          const TVerticalRun run{X, Y, Y + static_cast<int>(ops() % 150)};
          c.VerticalRuns(std::span(&run, 1));
          break;
        }
        case 2: // steep, as between neighbouring columns
          c.MoveTo(X, Y);
          c.LineTo(X + static_cast<int>(ops() % 5) - 2, y(ops));
          break;
        case 3: // anywhere, now and then far outside
          c.MoveTo(X, Y);
          c.LineTo(x(ops), ops() % 5 == 0 ? -(1 << 29) : y(ops));
          break;
        case 4:
          c.Brush.Color = clYellow;
          c.FillRect({X, Y, X + 7, Y + 9});
          break;
        default:
          read = read * 31 + static_cast<std::uint32_t>(
                                 c.GetPixel(std::clamp(X, 0, W - 1), std::clamp(Y, 0, H - 1)));
        }
      }
      c.EndBatch();
    }
    ASSERT_EQ(a, b) << "trial " << trial;
    ASSERT_EQ(readA, readB) << "trial " << trial;
  }
}

// Under a clip every operation writes inside it exactly the pixels it writes without one,
// and nothing outside: on both paths, batched or not, with thick, dotted and far-off lines,
// patterned fills and text.
TEST_F(CanvasTest, ClippedDrawingIsTheUnclippedDrawingInsideTheClipOnly) {
  std::mt19937 rng(21);
  const int W = 90, H = 120;
  const QRgb outside = 0xFF123456u;
  for (int trial = 0; trial < 240; ++trial) {
    const std::uint32_t seed = rng();
    const bool direct = trial % 2 == 0, batch = trial % 4 < 2;
    const int l = int(rng() % W), t = int(rng() % H);
    const TRect clip{l - 3, t - 3, l + 1 + int(rng() % 40), t + 1 + int(rng() % 60)};
    QImage free = White(W, H), clipped = White(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom)
          clipped.setPixel(x, y, outside);
    for (QImage* im : {&free, &clipped}) {
      std::mt19937 ops(seed);
      std::uniform_int_distribution<int> x(-5, W + 4), y(-40, H + 40);
      Canvas c(im);
      c.SetDirectPixels(direct);
      if (im == &clipped) c.SetClip(clip);
      if (batch) c.BeginBatch();
      for (int k = 0; k < 30; ++k) {
        c.Pen.Color = ops() % 3 == 0 ? clRed : 150;
        c.Pen.Width = 1;
        c.Pen.Style = psSolid;
        const int X = x(ops), Y = y(ops);
        switch (ops() % 9) {
        case 0:
          c.SetPixel(X, Y, c.Pen.Color);
          break;
        case 1: {
          const TVerticalRun run{X, Y, Y + static_cast<int>(ops() % 100)};
          c.VerticalRuns(std::span(&run, 1));
          break;
        }
        case 2:
          c.MoveTo(X, Y);
          c.LineTo(X + static_cast<int>(ops() % 5) - 2, y(ops));
          break;
        case 3:
          c.MoveTo(X, Y);
          c.LineTo(x(ops), ops() % 5 == 0 ? -(1 << 29) : y(ops));
          break;
        case 4:
          c.Pen.Width = 3;
          c.MoveTo(X, Y);
          c.LineTo(x(ops), y(ops));
          break;
        case 5:
          c.Pen.Style = psDot;
          c.MoveTo(X, Y);
          c.LineTo(ops() % 2 ? X : x(ops), ops() % 2 ? Y : y(ops));
          break;
        case 6:
          c.Brush.Color = clYellow;
          c.Brush.Style = ops() % 2 ? bsSolid : bsDiagCross;
          c.FillRect({X, Y, X + 17, Y + 23});
          break;
        case 7:
          c.Brush.Style = bsClear;
          c.Ellipse(X - 6, Y - 6, X + 6, Y + 6);
          break;
        default:
          c.Brush.Style = bsClear;
          c.Font.Size = 8;
          c.TextOut(X, Y, "-12.5");
        }
      }
      if (batch) c.EndBatch();
      c.End();
    }
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
        ASSERT_EQ(clipped.pixel(x, y), in ? free.pixel(x, y) : outside)
            << "trial " << trial << " at (" << x << ", " << y << ")";
      }
  }
}

TEST_F(CanvasTest, DrawCopiesAnImageAtAPoint) {
  QImage src = White(4, 3);
  src.setPixel(0, 0, 0xFF000000u);
  src.setPixel(3, 2, 0xFF0000FFu);
  for (bool direct : {true, false}) {
    QImage im = White(10, 10);
    {
      Canvas c(&im);
      c.SetDirectPixels(direct);
      c.Draw(8, 1, src); // clipped at the right edge
      c.Draw(-3, 6, src);
    }
    EXPECT_EQ(Inked(im), (Pixels{{8, 1}, {0, 8}})) << direct;
    EXPECT_EQ(im.pixel(0, 8), 0xFF0000FFu);
  }
}

TEST_F(CanvasTest, RectangleOutlineAndMarkersInTheirBox) {
  QImage im = White();
  {
    Canvas c(&im);
    c.Brush.Style = bsClear;
    c.Rectangle(14, 18, 10, 20); // corners in any order
  }
  EXPECT_EQ(
      Inked(im),
      (Pixels{{10, 18}, {11, 18}, {12, 18}, {13, 18}, {10, 19}, {11, 19}, {12, 19}, {13, 19}}));
}

TEST_F(CanvasTest, ThickLinesAreAsWideAsThePen) {
  QImage im = White();
  {
    Canvas c(&im);
    c.Pen.Width = 2;
    c.MoveTo(30, 20);
    c.LineTo(30, 60);
  }
  int w = 0;
  for (int x = 20; x < 40; ++x)
    w += im.pixel(x, 40) != 0xFFFFFFFFu;
  EXPECT_EQ(w, 2);
}

TEST_F(CanvasTest, TextIsMeasuredAndDrawnFromItsTopLeftCorner) {
  QImage im = White(200, 60);
  Canvas c(&im);
  c.Font.Size = 10;
  c.Brush.Style = bsClear;
  const int tw = c.TextWidth("100"), th = c.TextHeight("100");
  EXPECT_GT(tw, 5);
  EXPECT_GT(th, 5);
  EXPECT_GT(c.TextWidth("10000"), tw);
  c.TextOut(20, 10, "100");
  c.End();
  const Pixels ink = Inked(im);
  ASSERT_FALSE(ink.empty());
  for (auto [x, y] : ink) {
    EXPECT_GE(x, 20);
    EXPECT_LT(x, 20 + tw + 1);
    EXPECT_GE(y, 10);
    EXPECT_LT(y, 10 + th);
  }
}

} // namespace
