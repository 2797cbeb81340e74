/*
 * Drives a shown chart with simulated mouse events. An armed zoom turns a left-button drag into a
 * new view window; the rectangle is drawn on MyAuxBitmap while the drag lasts, and both ends are
 * clamped to the work area. Spans at or below their minimum cancel the zoom. Without zoom, a press
 * moves the nearest active cursor and the drag carries it. The fixture sets X 0..20 and Y
 * -360..360 and paints once, so the work area is known before any event.
 */
#include "ChartTestApp.h"

#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/Rules.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A view window in data units, compared field by field with the zoom.
struct Window {
  double OffsetX, Width, OffsetY, Height;
};

void ExpectWindow(const TZoom& z, const Window& w) {
  EXPECT_DOUBLE_EQ(z.OffsetX, w.OffsetX);
  EXPECT_DOUBLE_EQ(z.Width, w.Width);
  EXPECT_DOUBLE_EQ(z.OffsetY, w.OffsetY);
  EXPECT_DOUBLE_EQ(z.Height, w.Height);
}

// A shown chart whose work area is 701 x 301 at (40, 25), showing X 0 ... 20
// and Y -360 ... 360.
class MouseTest : public ::testing::Test, protected WithChartTestApp {
protected:
  // A size of 756 x 376 gives a 701 x 301 work area at (40, 25); the first test asserts this.
  MouseTest() {
    chart.resize(756, 376);
    TSignal& s = *chart.Signal();
    s.SetWidth(20);
    s.SetOffsetY(-360);
    s.SetHeight(720);
    // The red principal ticks of the rules would count as zoom-border pixels.
    chart.Rules()->SetVisible(false);
    chart.show();
    chart.Paint2D();
  }

  // Only one move is sent between press and release, so the rectangle's far corner is `to`.
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(&chart, button, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, button, {}, to);
  }

  // Returns a reference into chart.aCursor, so later changes to it show on the chart.
  TUCursor& Cursor(int i, TOrientation o, int position) {
    TUCursor& c = *chart.aCursor[i];
    c.SetOrientation(o);
    c.SetPosition(position);
    c.SetActive(true);
    return c;
  }

  // Pixels of the overlay's work area in the zoom rectangle's border colour
  // (the rules in the margins have colours of their own).
  int BorderPixels() const {
    // Masks off alpha and scans only the work area, 40..740 by 25..325.
    int n = 0;
    for (int y = 25; y < 326; ++y)
      for (int x = 40; x < 741; ++x)
        n += (chart.MyAuxBitmap.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return n;
  }

  TChart2D chart;
  // Members initialise in declaration order, so chart exists when this reference binds.
  TZoom& zoom = *chart.Zoom();
  const Window full{0, 20, -360, 720};
};

TEST_F(MouseTest, DraggedRectangleBecomesTheZoomWindowWhicheverWayItIsDrawn) {
  ASSERT_EQ(chart.Appearance()->WorkWidth, 701);
  ASSERT_EQ(chart.Appearance()->WorkHeight, 301);
  // Dragging from 140 to 341 covers 200 of the 700 columns that span 20 units, offset 100 from
  // column 40: X goes from 2.857 to 8.571. In Y the rows run 50..150 from the top, of 300 for 720
  // units. The bottom gives 360 - 150 * 2.4 = 0, and the height is 100 * 2.4 = 240.
  const Window zoomed{100 * 20.0 / 700, 200 * 20.0 / 700, 0, 240};
  // The same rectangle is drawn from each of its four corners.
  const std::pair<QPoint, QPoint> drags[] = {{{140, 75}, {341, 176}},
                                             {{341, 176}, {140, 75}},
                                             {{341, 75}, {140, 176}},
                                             {{140, 176}, {341, 75}}};
  for (const auto& [from, to] : drags) {
    // Each zoom works on the current window, so the view is reset first.
    chart.UnZoom();
    zoom.SetActive(true);
    Drag(from, to);
    SCOPED_TRACE(testing::Message()
                 << from.x() << "," << from.y() << " -> " << to.x() << "," << to.y());
    ExpectWindow(zoom, zoomed);
    // The second axis spans 0..100 over 300 rows. The bottom row, 150 rows up, maps to 50, and the
    // height is 100 / 3.
    EXPECT_DOUBLE_EQ(zoom.OffsetY2, 150 * 100.0 / 300); // the second axis follows
    EXPECT_DOUBLE_EQ(zoom.Height2, 100 * 100.0 / 300);
    EXPECT_FALSE(zoom.Active()); // one-shot
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
  }
  // The new window is drawn: the scale follows it.
  EXPECT_DOUBLE_EQ(chart.Signal()->RatioX, 700 / zoomed.Width);
}

TEST_F(MouseTest, RectangleIsDrawnWhileDraggingAndGoneAfterwards) {
  zoom.SetActive(true);
  QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(140, 75));
  QTest::mouseMove(&chart, QPoint(341, 176));
  EXPECT_EQ(zoom.RectZoom, Rect(140, 75, 341, 176));
  EXPECT_EQ(chart.cursor().shape(), Qt::SizeAllCursor);
  const QImage& aux = chart.MyAuxBitmap;
  int border = 0, fill = 0;
  for (int x = 140; x < 341; ++x)
    border += (aux.pixel(x, 75) & 0xFFFFFF) == 0xFF0000;
  for (int y = 76; y < 175; ++y)
    for (int x = 141; x < 340; ++x)
      fill += (aux.pixel(x, y) & 0xFFFFFF) == 0xEEEEEE;
  EXPECT_GT(border, 50);           // dotted red border
  EXPECT_GT(fill, 1000);           // light-grey diagonal cross
  // 199 * 99 is the whole inside scanned (141..339 by 76..174), so any smaller count means some
  // inside pixels are not grey.
  EXPECT_LT(fill, 199 * 99);       // a hatch, not a solid fill
  for (int y = 25; y < 326; ++y) { // red only on the rectangle's outline
    for (int x = 40; x < 741; ++x) {
      if ((aux.pixel(x, y) & 0xFFFFFF) != 0xFF0000) continue;
      ASSERT_TRUE(((y == 75 || y == 175) && x >= 140 && x <= 340) ||
                  ((x == 140 || x == 340) && y >= 75 && y <= 175))
          << x << "," << y;
    }
  }
  for (int x = 341; x < 360; ++x) // right column of the rectangle excluded
    EXPECT_NE(aux.pixel(x, 100) & 0xFFFFFF, 0xEEEEEEu) << x;
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(341, 176));
  EXPECT_EQ(BorderPixels(), 0);
}

TEST_F(MouseTest, PressOutsideTheWorkAreaIsClampedToItsEdges) {
  zoom.SetActive(true);
  QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(5, 5));
  // The press at (5, 5) is clamped to the work origin (40, 25).
  EXPECT_EQ(zoom.RectZoom, Rect(40, 25, 40, 25));
  QTest::mouseMove(&chart, QPoint(2000, 2000));
  // The far corner is clamped to (741, 326), one past the last work pixel in each direction.
  EXPECT_EQ(zoom.RectZoom, Rect(40, 25, 741, 326));
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(2000, 2000));
  // The whole work area: the window never grows beyond the current one.
  ExpectWindow(zoom, full);
  EXPECT_FALSE(zoom.Active());
}

TEST_F(MouseTest, SpansAtOrBelowTheMinimumCancelTheZoom) {
  struct Case {
    QPoint from, to;
  } cases[] = {
      {{200, 100}, {200, 100}}, // a click
      {{140, 75}, {141, 176}},  // one pixel wide
      {{140, 75}, {341, 76}},   // one pixel high
  };
  for (const Case& k : cases) {
    zoom.SetActive(true);
    Drag(k.from, k.to);
    ExpectWindow(zoom, full);
    EXPECT_FALSE(zoom.Active());
  }
  // A minimum span just under the span a drag gives lets it through, at or above cancels.
  zoom.SetZXMax(200 * 20.0 / 700);
  zoom.SetActive(true);
  Drag({140, 75}, {341, 176});
  ExpectWindow(zoom, full);
  zoom.SetZXMax(200 * 20.0 / 700 - 1e-9);
  zoom.SetActive(true);
  Drag({140, 75}, {341, 176});
  EXPECT_DOUBLE_EQ(zoom.Width, 200 * 20.0 / 700);
}

TEST_F(MouseTest, SecondAxisSpanCancelsOnlyWithTheThirdAxisOn) {
  // 100 rows of a 0.002 second-axis height give 100 * 0.002 / 300 = 0.000667. That cancels the
  // zoom only while the third axis is on.
  chart.Signal()->SetHeight2(0.002); // a drag 100 rows high gives 0.00067
  chart.UnZoom();
  chart.SetTriAxisEnabled(true);
  zoom.SetActive(true);
  Drag({140, 75}, {341, 176});
  ExpectWindow(zoom, full);
  EXPECT_DOUBLE_EQ(zoom.Height2, 0.002);
  EXPECT_FALSE(zoom.Active());

  chart.SetTriAxisEnabled(false);
  zoom.SetActive(true);
  Drag({140, 75}, {341, 176});
  EXPECT_DOUBLE_EQ(zoom.Height, 240);
  EXPECT_DOUBLE_EQ(zoom.Height2, 100 * 0.002 / 300);
}

TEST_F(MouseTest, OtherButtonsAndOverviewModeAreIgnored) {
  zoom.SetActive(true);
  // Neither button arms a rectangle; RectZoom stays empty and the zoom stays armed.
  Drag({140, 75}, {341, 176}, Qt::RightButton);
  Drag({140, 75}, {341, 176}, Qt::MiddleButton);
  EXPECT_TRUE(zoom.Active());
  EXPECT_EQ(zoom.RectZoom, Rect(0, 0, 0, 0));
  ExpectWindow(zoom, full);

  // In overview mode a left drag neither zooms nor moves a cursor.
  chart.bOverview = true;
  TUCursor& c = Cursor(0, VERTICAL, 100);
  Drag({140, 75}, {341, 176});
  EXPECT_TRUE(zoom.Active());
  ExpectWindow(zoom, full);
  zoom.SetActive(false);
  Drag({300, 75}, {400, 176});
  EXPECT_EQ(c.Position(), 100);
  chart.bOverview = false;

  // Still armed after the ignored presses: a left drag zooms.
  zoom.SetActive(true);
  Drag({140, 75}, {341, 176});
  EXPECT_DOUBLE_EQ(zoom.Height, 240);
}

// The pointer shape is updated on a move, so each check is preceded by one.
TEST_F(MouseTest, PointerShowsWhetherZoomIsArmed) {
  QTest::mouseMove(&chart, QPoint(300, 100));
  EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
  zoom.SetActive(true);
  QTest::mouseMove(&chart, QPoint(310, 100));
  EXPECT_EQ(chart.cursor().shape(), Qt::SizeAllCursor);
  zoom.SetActive(false);
  QTest::mouseMove(&chart, QPoint(320, 100));
  EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MouseTest, PressPicksTheNearestActiveCursorAndDragsIt) {
  TUCursor& c0 = Cursor(0, VERTICAL, 100);
  TUCursor& c1 = Cursor(1, VERTICAL, 300);
  TUCursor& c2 = Cursor(2, HORIZONTAL, 50);
  TUCursor& c3 = Cursor(3, HORIZONTAL, 200);
  std::vector<double> seen;
  chart.SetOnCursorMove([&](TChart2D* sender) {
    EXPECT_EQ(sender, &chart);
    seen.push_back(c2.Value());
  });
  // From (290, 52) the distances are 190 to cursor 0 (x 100), 10 to cursor 1 (x 300), 2 to cursor
  // 2 (y 50) and 148 to cursor 3 (y 200). Cursor 2 is the nearest.
  QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(290, 52));
  EXPECT_EQ(c2.Position(), 52);
  ASSERT_FALSE(seen.empty());
  EXPECT_DOUBLE_EQ(seen.front(), chart.ValueY(52)); // the handler sees the moved cursor
  EXPECT_EQ(chart.XNearestCursor, -1);              // only cursors 0 and 1 are remembered
  QTest::mouseMove(&chart, QPoint(100, 80));
  EXPECT_EQ(c2.Position(), 80);
  QTest::mouseMove(&chart, QPoint(100, 1000)); // held in the work area
  // Row 1000 is clamped to 325, the last row of the work area (25 + 301 - 1).
  EXPECT_EQ(c2.Position(), 325);
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(100, 1000));
  QTest::mouseMove(&chart, QPoint(100, 60)); // button up: nothing is dragged
  EXPECT_EQ(c2.Position(), 325);
  EXPECT_EQ(c0.Position(), 100);
  EXPECT_EQ(c1.Position(), 300);
  EXPECT_EQ(c3.Position(), 200);
}

TEST_F(MouseTest, TiesGoToTheHigherIndexAndThereIsNoDistanceLimit) {
  TUCursor& c0 = Cursor(0, VERTICAL, 100);
  TUCursor& c1 = Cursor(1, VERTICAL, 120);
  // The point 110 lies 10 from both 100 and 120; the higher index wins.
  EXPECT_EQ(chart.FindNearestCursor(110, 60), 1);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(110, 60));
  EXPECT_EQ(c1.Position(), 110);
  EXPECT_EQ(c0.Position(), 100);
  EXPECT_EQ(chart.XNearestCursor, 1);

  TUCursor& c3 = Cursor(3, HORIZONTAL, 62);
  c1.SetPosition(300);
  EXPECT_EQ(chart.FindNearestCursor(290, 52), 3); // |300 - 290| = |62 - 52|

  c1.SetActive(false);
  c3.SetActive(false);
  // Cursor 0 is 600 pixels away and still the only active cursor, so it jumps there.
  QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(700, 300)); // far from cursor 0
  EXPECT_EQ(c0.Position(), 700);
  EXPECT_EQ(chart.XNearestCursor, 0);
}

TEST_F(MouseTest, UnZoomRestoresTheFullViewInOneStep) {
  zoom.SetActive(true);
  Drag({140, 75}, {341, 176});
  zoom.SetActive(true);
  // The second drag works on the first zoom's window. It starts at the work origin, so OffsetX
  // stays the same, and it covers 350 of the 700 columns. Its bottom row, 150 of 300, gives 150 *
  // 240 / 300 = 120.
  Drag({40, 25}, {391, 176});
  EXPECT_DOUBLE_EQ(zoom.OffsetX, 100 * 20.0 / 700);
  EXPECT_DOUBLE_EQ(zoom.Width, 350 * (200 * 20.0 / 700) / 700);
  EXPECT_DOUBLE_EQ(zoom.OffsetY, 150 * 240.0 / 300);
  zoom.SetActive(true);
  chart.UnZoom();
  ExpectWindow(zoom, full);
  EXPECT_DOUBLE_EQ(zoom.OffsetY2, 0);
  EXPECT_DOUBLE_EQ(zoom.Height2, 100);
  EXPECT_TRUE(zoom.Active()); // UnZoom leaves zoom mode as it was
  // The full view restores the scale of 700 / 20 = 35 pixels per unit.
  EXPECT_DOUBLE_EQ(chart.Signal()->RatioX, 700 / 20.0);
}

} // namespace
