/*
 * Checks how a TUCursor turns a pixel position into axis values and back, clamping both to the
 * work area and to the zoom window. The first tests use a hand-built TCursorFrame; the later ones
 * use a shown TChart2D. FakeOwner gives each cursor a function that returns the current frame, so
 * a test can change the window after the cursor exists. The chart fixture renders once before any
 * check, because the work area and ratios come from that render. It also counts the cursor-move
 * notifications each paint sends.
 */
#include "ChartTestApp.h"

#include "chart/Chart2D.h"
#include "chart/Cursor.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A chart mapping set by hand; the ratios follow the chart's UpdateScale.
struct FakeOwner {
  // The frame that every cursor of this owner reads; tests may set its fields, such as the log
  // flags, directly.
  TCursorFrame f;
  FakeOwner(int ox, int oy, int ww, int wh) {
    f.nOriginX = ox;
    f.nOriginY = oy;
    f.nWorkWidth = ww;
    f.nWorkHeight = wh;
    // Default window: X 0 ... 20, Y -360 ... 360, Y' 0 ... 100.
    SetWindow(0, 20, -360, 720, 0, 100);
  }
  void SetWindow(double ox, double w, double oy, double h, double oy2, double h2) {
    f.dOffsetX = ox;
    f.dWidth = w;
    f.dOffsetY = oy;
    f.dHeight = h;
    f.dOffsetY2 = oy2;
    f.dHeight2 = h2;
    // Pixels per unit span the work size minus one, so the last column or row maps to the window's
    // upper edge: 730 columns over 20 units give 729 / 20.
    f.dRatioX = (f.nWorkWidth - 1) / w;
    f.dRatioY = (f.nWorkHeight - 1) / h;
    f.dRatioY2 = (f.nWorkHeight - 1) / h2;
  }
  // Cursors read the frame at every conversion, so later changes count.
  std::function<TCursorFrame()> Frame() {
    // Captures this, so the owner must outlive every cursor built from it; each call returns the
    // frame as it stands at that moment.
    return [this] { return f; };
  }
};

TEST(CursorTest, NewCursorHasConstructionValuesAndClampsItsPosition) {
  FakeOwner wide(40, 25, 730, 302);
  TUCursor c(wide.Frame());
  EXPECT_EQ(c.Orientation(), VERTICAL);
  EXPECT_FALSE(c.Active());
  EXPECT_EQ(c.Color(), clBlack);
  EXPECT_EQ(c.Style(), psDot);
  EXPECT_EQ(c.Thickness(), 1);
  EXPECT_EQ(c.CursorXText(), "X");
  EXPECT_EQ(c.CursorYText(), "Y");
  EXPECT_EQ(c.CursorY2Text(), "Y'");
  // Position 100 lies 60 columns past the origin 40; at 729 / 20 pixels per unit that is 60 x 20 /
  // 729 units.
  EXPECT_EQ(c.Position(), 100);
  EXPECT_DOUBLE_EQ(c.Value(), 60 * 20.0 / 729);
  EXPECT_EQ(c.SubValue(), 0);

  FakeOwner narrow(40, 25, 30, 302);
  // A work width of 30 puts the last column at 40 + 30 - 1 = 69, so the default 100 is pulled back
  // to it.
  EXPECT_EQ(TUCursor(narrow.Frame()).Position(), 69);
  // Before the first render the work area is empty: the lower bound wins.
  FakeOwner empty(40, 25, 0, 0);
  // The upper bound 40 + 0 - 1 = 39 lies below the origin, and the origin is returned.
  EXPECT_EQ(TUCursor(empty.Frame()).Position(), 40);
}

TEST(CursorTest, VerticalPositionIsClampedIntoTheWorkArea) {
  FakeOwner o(40, 25, 730, 302);
  // Offset 3 shifts every value: column 40 reads 3 and column 769 reads 3 + 729 x 20 / 729 = 23.
  o.SetWindow(3, 20, -360, 720, 0, 100);
  TUCursor c(o.Frame());
  // Each case is a requested pixel, the clamped pixel and the value read there; 404 is 364 columns
  // into the area.
  struct Case {
    int p, position;
    double value;
  } cases[] = {
      {1000, 769, 23}, {769, 769, 23}, {0, 40, 3}, {40, 40, 3}, {404, 404, 3 + 364 * 20.0 / 729}};
  for (const Case& k : cases) {
    c.SetPosition(k.p);
    EXPECT_EQ(c.Position(), k.position) << k.p;
    EXPECT_NEAR(c.Value(), k.value, 1e-12) << k.p;
  }
}

TEST(CursorTest, HorizontalCursorDerivesBothAxisValues) {
  // A work height of 301 at row 25 makes the bottom row 325 and RatioY 300 / 720; Y' runs 5 ...
  // 105 at 300 / 100.
  FakeOwner o(40, 25, 701, 301);
  o.SetWindow(0, 20, -360, 720, 5, 100);
  TUCursor c(o.Frame());
  c.SetOrientation(HORIZONTAL);
  c.SetPosition(325); // bottom row
  EXPECT_EQ(c.Position(), 325);
  // Horizontal values grow upward from the bottom row, so row 325 reads both offsets, -360 and 5.
  EXPECT_DOUBLE_EQ(c.Value(), -360);
  EXPECT_DOUBLE_EQ(c.SubValue(), 5);
  c.SetPosition(5000);
  EXPECT_EQ(c.Position(), 325);
  c.SetPosition(-7); // above the work area: the top row
  EXPECT_EQ(c.Position(), 25);
  EXPECT_DOUBLE_EQ(c.Value(), 360);
  EXPECT_DOUBLE_EQ(c.SubValue(), 105);
  // Row 175 is 150 rows up, half of 300: Y reads -360 + 360 = 0 and Y' reads 5 + 50 = 55.
  c.SetPosition(175);
  EXPECT_DOUBLE_EQ(c.Value(), 0);
  EXPECT_DOUBLE_EQ(c.SubValue(), 55);
}

TEST(CursorTest, SetValueClampsToTheZoomWindowAndPlacesThePixel) {
  FakeOwner o(40, 25, 730, 302);
  TUCursor v(o.Frame());
  v.SetValue(1e6); // above the visible range: last column, upper bound kept
  EXPECT_EQ(v.Position(), 769);
  EXPECT_DOUBLE_EQ(v.Value(), 20);
  v.SetValue(-4);
  EXPECT_EQ(v.Position(), 40);
  EXPECT_DOUBLE_EQ(v.Value(), 0);
  v.SetValue(10);
  EXPECT_EQ(v.Position(), 40 + 364); // 364.5 rounds to the even neighbour
  EXPECT_DOUBLE_EQ(v.Value(), 10);

  FakeOwner h(40, 25, 701, 301);
  TUCursor c(h.Frame());
  c.SetOrientation(HORIZONTAL);
  c.SetPosition(100);
  // Row 100 is 225 rows above the bottom, so Y' reads 225 x 100 / 300 = 75 here.
  const double sub = c.SubValue();
  // SetValue places the row from Y alone: 0 is 360 units, or 150 rows, above the bottom row 325.
  c.SetValue(0);
  EXPECT_EQ(c.Position(), 175);
  EXPECT_DOUBLE_EQ(c.SubValue(), sub); // untouched
  // 1000 is clamped to the top of the window, 360, which maps to the top row.
  c.SetValue(1000);
  EXPECT_EQ(c.Position(), 25);
  EXPECT_DOUBLE_EQ(c.Value(), 360);
}

TEST(CursorTest, SetSubValueMovesOnlyHorizontalCursors) {
  FakeOwner o(40, 25, 701, 301);
  o.SetWindow(0, 20, -360, 720, 0, 100);
  TUCursor v(o.Frame());
  v.SetPosition(300);
  const double value = v.Value();
  // A vertical cursor ignores SetSubValue: its position, its value and its zero sub-value stay as
  // they were.
  v.SetSubValue(50);
  EXPECT_EQ(v.Position(), 300);
  EXPECT_EQ(v.Value(), value);
  EXPECT_EQ(v.SubValue(), 0);

  TUCursor h(o.Frame());
  h.SetOrientation(HORIZONTAL);
  h.SetPosition(100);
  const double hv = h.Value();
  // Y' 50 of 0 ... 100 lies 150 of the 300 rows above the bottom; Value keeps the reading taken at
  // row 100.
  h.SetSubValue(50);
  EXPECT_EQ(h.Position(), 325 - 150);
  EXPECT_DOUBLE_EQ(h.SubValue(), 50);
  EXPECT_DOUBLE_EQ(h.Value(), hv);
  // -1 lies below the window, so it is clamped to 0, the bottom row.
  h.SetSubValue(-1);
  EXPECT_EQ(h.Position(), 325);
  EXPECT_DOUBLE_EQ(h.SubValue(), 0);
}

TEST(CursorTest, LogarithmicAxisHoldsValuesInsideTheVisibleDecades) {
  FakeOwner o(40, 25, 701, 301);
  o.SetWindow(0, 3, 1, 2, 0, 4); // X: 1 ... 1000, Y: 10 ... 1000, Y': 1 ... 10000
  o.f.bLogX = true;
  o.f.bLogY = true;
  // On a log axis the decimal logarithm of a value goes through the window, at 700 / 3 X pixels
  // per decade.
  TUCursor v(o.Frame());
  v.SetValue(100);
  EXPECT_EQ(v.Position(), 40 + 467); // log10(100) x 700 / 3 = 466.67
  EXPECT_DOUBLE_EQ(v.Value(), 100);
  // Values above 1000, and infinity, clamp to the last column 740; values below 1, zero, negatives
  // and NaN fall to the first column and read 1.
  struct Case {
    double x;
    int position;
    double value;
  } vcases[] = {{1e9, 740, 1000}, {INFINITY, 740, 1000}, {0.5, 40, 1},
                {0, 40, 1},       {-3, 40, 1},           {NAN, 40, 1}};
  for (const Case& k : vcases) {
    v.SetValue(k.x);
    EXPECT_EQ(v.Position(), k.position) << k.x;
    EXPECT_DOUBLE_EQ(v.Value(), k.value) << k.x;
  }
  // The pixel reads back through 10 to the power of the window value.
  v.SetPosition(740);
  EXPECT_NEAR(v.Value(), 1000, 1e-9);

  // On the same frame a horizontal cursor clamps Y to 10 ... 1000 and Y' to 1 ... 10000, and bLogY
  // makes both logarithmic.
  TUCursor h(o.Frame());
  h.SetOrientation(HORIZONTAL);
  h.SetValue(1);
  EXPECT_EQ(h.Position(), 325);
  EXPECT_DOUBLE_EQ(h.Value(), 10);
  h.SetValue(1e5);
  EXPECT_EQ(h.Position(), 25);
  EXPECT_DOUBLE_EQ(h.Value(), 1000);
  // 1e-3 lies below Y' 1, so it clamps to 1 and to the bottom row.
  h.SetSubValue(1e-3);
  EXPECT_EQ(h.Position(), 325);
  EXPECT_DOUBLE_EQ(h.SubValue(), 1);
  h.SetSubValue(100);
  // Y' 100 is two of the four decades, so it sits half of 300 rows above row 325.
  EXPECT_EQ(h.Position(), 175);
  EXPECT_DOUBLE_EQ(h.SubValue(), 100);
}

// A shown chart of 785 x 377: work area 730 x 302 at (40, 25), X 0 ... 20,
// Y -360 ... 360.
class ChartCursors : public ::testing::Test, protected WithChartTestApp {
protected:
  // The first Paint2D sets the work area and ratios the cursors read; the handler is set only
  // afterwards, so that render is not counted.
  ChartCursors() {
    chart.resize(785, 377);
    TSignal& s = *chart.Signal();
    s.SetWidth(20);
    s.SetOffsetY(-360);
    s.SetHeight(720);
    chart.show();
    chart.Paint2D();
    // Each notification must name this chart as its sender.
    chart.SetOnCursorMove([this](TChart2D* sender) {
      EXPECT_EQ(sender, &chart);
      ++nNotified;
    });
  }

  // Sets up cursor i and activates it, returning it so a test can adjust it further, as with
  // SetThickness.
  TUCursor& Cursor(int i, TOrientation o, int position, TColor color = clRed,
                   TPenStyle style = psSolid) {
    TUCursor& c = *chart.aCursor[i];
    c.SetOrientation(o);
    c.SetPosition(position);
    c.SetColor(color);
    c.SetStyle(style);
    c.SetActive(true);
    return c;
  }

  // Built after the WithChartTestApp base, so the application already exists.
  TChart2D chart;
  int nNotified = 0;
};

TEST_F(ChartCursors, CursorNumberGivesAtLeastFourFreshCursors) {
  EXPECT_EQ(chart.CursorNumber(), 4);
  // Every cursor is first moved away from its defaults, so each count, lower or higher, must hand
  // back all cursors freshly built.
  for (int n : {2, 6, 4}) {
    for (auto& c : chart.aCursor) {
      c->SetActive(true);
      c->SetOrientation(HORIZONTAL);
      c->SetColor(clRed);
      c->SetPosition(300);
      c->SetCursorXText("t");
    }
    chart.SetCursorNumber(n);
    // Counts under four are raised to four.
    const std::size_t expected = n < 4 ? 4 : n;
    EXPECT_EQ(chart.CursorNumber(), static_cast<int>(expected));
    ASSERT_EQ(chart.aCursor.size(), expected);
    for (const auto& c : chart.aCursor) {
      EXPECT_FALSE(c->Active());
      EXPECT_EQ(c->Orientation(), VERTICAL);
      EXPECT_EQ(c->Color(), clBlack);
      EXPECT_EQ(c->Style(), psDot);
      EXPECT_EQ(c->Thickness(), 1);
      EXPECT_EQ(c->CursorXText(), "X");
      EXPECT_EQ(c->Position(), 100);
      EXPECT_DOUBLE_EQ(c->Value(), 60 * 20.0 / 729); // through the chart's mapping
    }
  }
}

TEST_F(ChartCursors, EachScreenPaintNotifiesOncePerActiveCursor) {
  chart.Paint();
  EXPECT_EQ(nNotified, 0); // no active cursor
  Cursor(0, VERTICAL, 200);
  Cursor(3, HORIZONTAL, 100);
  nNotified = 0;
  // Paint notifies once for each of the two active cursors.
  chart.Paint();
  EXPECT_EQ(nNotified, 2);
  QCoreApplication::processEvents(); // shows what Paint composed
  nNotified = 0;
  chart.repaint(); // a platform repaint composes again
  EXPECT_EQ(nNotified, 2);
  nNotified = 0;
  chart.Paint2D(); // RefreshCursors, then the paint
  EXPECT_EQ(nNotified, 4);
  nNotified = 0;
  // RefreshCursors alone notifies each active cursor once, half of what Paint2D sends.
  chart.RefreshCursors();
  EXPECT_EQ(nNotified, 2);
}

TEST_F(ChartCursors, ActiveCursorsAreDrawnAcrossTheWorkArea) {
  Cursor(0, VERTICAL, 100);
  Cursor(2, HORIZONTAL, 200, clBlue).SetThickness(3);
  Cursor(1, VERTICAL, 500, clBlack, psDot);
  chart.aCursor[3]->SetPosition(600); // inactive: not drawn
  chart.Paint();
  // Paint draws the cursors on the auxiliary bitmap; rgb drops the alpha byte.
  const QImage& aux = chart.MyAuxBitmap;
  auto rgb = [&](int x, int y) { return aux.pixel(x, y) & 0xFFFFFF; };
  // The vertical line covers every work row, 25 through 25 + 302 - 1 = 326.
  for (int y = 25; y <= 326; ++y) {
    if (y >= 199 && y <= 201) continue; // under the horizontal cursor
    ASSERT_EQ(rgb(100, y), 0xFF0000u) << y;
  }
  EXPECT_NE(rgb(100, 327), 0xFF0000u); // the end pixel is not covered
  EXPECT_NE(rgb(100, 24), 0xFF0000u);
  // The horizontal line runs over every work column, 40 through 769, except where a vertical
  // cursor crosses it.
  for (int x = 40; x <= 769; ++x) {
    if (x == 100 || x == 500) continue;
    ASSERT_EQ(rgb(x, 200), 0x0000FFu) << x;
  }
  EXPECT_EQ(rgb(300, 199), 0x0000FFu); // three pixels thick
  EXPECT_EQ(rgb(300, 201), 0x0000FFu);
  EXPECT_NE(rgb(300, 196), 0x0000FFu);
  // Column 500, above the horizontal line, must hold both black dots and white gaps.
  int black = 0, white = 0;
  for (int y = 25; y < 190; ++y) {
    if (rgb(500, y) == 0) ++black;
    if (rgb(500, y) == 0xFFFFFF) ++white;
  }
  EXPECT_GT(black, 20); // dotted: both dots and gaps
  EXPECT_GT(white, 20);
  // Cursor 3 is inactive, so its column stays white.
  for (int y = 25; y < 190; ++y)
    ASSERT_EQ(rgb(600, y), 0xFFFFFFu) << y;
}

TEST_F(ChartCursors, PrinterCanvasGetsTheLinesButNoNotification) {
  Cursor(0, VERTICAL, 100);
  Cursor(2, HORIZONTAL, 200);
  // A separate image, drawn on through a Canvas marked as a printer.
  QImage page(785, 377, QImage::Format_RGB32);
  page.fill(Qt::white);
  Canvas paper(&page);
  paper.SetPrinter(true);
  nNotified = 0;
  chart.DrawCursors(paper);
  // End finishes the painting before the pixels are read.
  paper.End();
  EXPECT_EQ(nNotified, 0);
  EXPECT_EQ(page.pixel(100, 30) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(page.pixel(300, 200) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ChartCursors, RenderReclampsCursorsIntoAResizedWorkArea) {
  TUCursor& v = Cursor(0, VERTICAL, 760);
  TUCursor& h = Cursor(2, HORIZONTAL, 320);
  chart.resize(500, 300); // work area 445 x 225
  chart.RestoreCursPos();
  EXPECT_EQ(chart.Appearance()->WorkWidth, 445);
  EXPECT_EQ(chart.Appearance()->WorkHeight, 225);
  // RestoreCursPos recomputes the work area and ratios: 444 / 20 for 445 columns.
  EXPECT_DOUBLE_EQ(chart.Signal()->RatioX, 444 / 20.0);
  EXPECT_EQ(v.Position(), 760); // RestoreCursPos moves no cursor
  chart.Paint2D();
  // Paint2D clamps: 760 becomes the last column 40 + 445 - 1 = 484, reading the window top 20; 320
  // becomes the bottom row 25 + 225 - 1 = 249, reading -360.
  EXPECT_EQ(v.Position(), 484);
  EXPECT_DOUBLE_EQ(v.Value(), 20);
  EXPECT_EQ(h.Position(), 249);
  EXPECT_DOUBLE_EQ(h.Value(), -360);
  EXPECT_DOUBLE_EQ(h.SubValue(), chart.Zoom()->OffsetY2);
}

} // namespace
