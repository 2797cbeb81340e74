// Marker readout and the view commands (grid, zoom, display all) through the real buttons
// and mouse drags on the chart, after a run on the simulated board.
#include "UiTestSupport.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/Grid.h"

#include <QTest>

// Each marker pair is switched on through its button, the readout formats are checked (seconds
// with three decimals, degrees with one), a marker is then dragged past the other one, and
// switching a pair off is checked to blank its labels.
TEST_F(MainWindowTest, ReadoutOfTheMarkers) {
  StartUp();
  TfrmMain& w = *Window;
  Click(w.btnTpsReel);
  TChart2D& g = *w.MainGraph;

  Click(w.btnCursV);
  EXPECT_TRUE(g.aCursor[0]->Active());
  EXPECT_TRUE(g.aCursor[1]->Active());
  EXPECT_TRUE(w.lblCursX1->text().startsWith("X1=")) << w.lblCursX1->text().toStdString();
  EXPECT_TRUE(w.lblCursX1->text().endsWith("s"));
  for (QLabel* l : {w.lblCursY1, w.lblCursY2, w.lblDeltaY})
    EXPECT_EQ(l->text(), "-") << "the horizontal pair is off";

  // The two examples: values placed directly (a redraw would re-derive them from their
  // pixels), then the chart's notification.
  Click(w.btnCursH);
  g.aCursor[0]->SetValue(1.5);
  g.aCursor[1]->SetValue(4);
  g.aCursor[2]->SetValue(-12.34);
  g.aCursor[3]->SetValue(30);
  // Calling the chart's notification directly refreshes the labels from the values just set,
  // without a repaint.
  g.OnCursorMove()(&g);
  // Worked numbers: X2-X1 = 4 - 1.5 = 2.5, and Y2-Y1 = 30 - (-12.34) = 42.34, which shows rounded
  // to one decimal as 42.3.
  EXPECT_EQ(w.lblCursX1->text(), "X1=1.500s");
  EXPECT_EQ(w.lblCursX2->text(), "X2=4.000s");
  EXPECT_EQ(w.lblDeltaX->text(), "X2-X1=2.500s");
  EXPECT_EQ(w.lblCursY1->text(), "Y1=-12.3deg");
  EXPECT_EQ(w.lblCursY2->text(), "Y2=30.0deg");
  EXPECT_EQ(w.lblDeltaY->text(), "Y2-Y1=42.3deg");

  // Drag cursor 1 (the nearest to the press) to the left of cursor 0.
  g.Paint2D();
  // Pressing 10 pixels below the work area's top keeps the press inside the plotted area.
  const int y = g.Appearance()->WorkOrigin.Y + 10;
  const int x1 = g.aCursor[1]->Position();
  const int x0 = g.aCursor[0]->Position();
  // The two cursors must be at least 20 pixels apart, so the press at x1 picks cursor 1 and the
  // drop 15 pixels left of x0 lands beyond cursor 0.
  ASSERT_GT(x1, x0 + 20);
  QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(x1, y));
  QTest::mouseMove(&g, QPoint(x0 - 15, y));
  QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(x0 - 15, y));
  // The pair's order is not kept after the drag, so the difference comes out negative.
  EXPECT_LT(g.aCursor[1]->Value(), g.aCursor[0]->Value());
  EXPECT_TRUE(w.lblDeltaX->text().startsWith("X2-X1=-")) << w.lblDeltaX->text().toStdString();
  EXPECT_TRUE(w.lblDeltaX->text().endsWith("s"));

  // Off blanks the pair; on again refills it from the stored values.
  Click(w.btnCursV);
  for (QLabel* l : {w.lblCursX1, w.lblCursX2, w.lblDeltaX})
    EXPECT_EQ(l->text(), "-");
  EXPECT_FALSE(g.aCursor[0]->Active());
  Click(w.btnCursV);
  EXPECT_TRUE(w.lblCursX2->text().startsWith("X2="));
}

// The grid button must toggle cleanly, a dragged rectangle must zoom, and btnUnZoom must restore
// the start-up scale of 0 to 10.03 s and -360 to 360 deg.
TEST_F(MainWindowTest, GridZoomAndDisplayAll) {
  StartUp();
  TfrmMain& w = *Window;
  Click(w.btnTpsReel);
  TChart2D& g = *w.MainGraph;
  const int nLeft = g.Appearance()->WorkOrigin.X, nTop = g.Appearance()->WorkOrigin.Y;
  const int nBottom = nTop + g.Appearance()->WorkHeight - 1;

  // A copy is taken before the grid goes on, so that switching it off can be compared pixel for
  // pixel.
  const QImage plain = g.MyBitmap.copy();
  const int nCursor = g.aCursor[0]->Position();
  Click(w.btnGrille);
  EXPECT_TRUE(g.Grid()->Active());
  EXPECT_NE(g.MyBitmap, plain) << "grid lines drawn";
  Click(w.btnGrille);
  EXPECT_FALSE(g.Grid()->Active());
  EXPECT_EQ(g.MyBitmap, plain);
  // Toggling the grid leaves the marker on the same column.
  EXPECT_EQ(g.aCursor[0]->Position(), nCursor);

  Click(w.btnZoom);
  EXPECT_TRUE(g.Zoom()->Active());
  QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(nLeft + 50, nTop + 30));
  QTest::mouseMove(&g, QPoint(nLeft + 250, nBottom - 30));
  QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(nLeft + 250, nBottom - 30));
  // The zoom mode ends after a single rectangle.
  EXPECT_FALSE(g.Zoom()->Active());
  EXPECT_GT(g.Zoom()->OffsetX, 0);
  EXPECT_LT(g.Zoom()->Width, 10.03);

  Click(w.btnUnZoom);
  EXPECT_EQ(g.Zoom()->OffsetX, 0);
  EXPECT_DOUBLE_EQ(g.Zoom()->Width, 10.03);
  // An OffsetY of -360 with a Height of 720 spans -360 to 360 deg.
  EXPECT_EQ(g.Zoom()->OffsetY, -360);
  EXPECT_EQ(g.Zoom()->Height, 720);
}

// Long readout values must widen their labels and move the widgets after them, with no overlap,
// and short values must bring every widget back to its fixed place.
TEST_F(MainWindowTest, LongReadoutValuesDoNotOverlap) {
  StartUp();
  TfrmMain& w = *Window;
  TChart2D& g = *w.MainGraph;
  Click(w.btnCursV);
  Click(w.btnCursH);
  const std::array<QLabel*, 6> labels = {w.lblCursX1, w.lblCursX2, w.lblDeltaX,
                                         w.lblCursY1, w.lblCursY2, w.lblDeltaY};
  auto readout = [&](double x0, double x1, double y0, double y1) {
    g.aCursor[0]->SetValue(x0);
    g.aCursor[1]->SetValue(x1);
    g.aCursor[2]->SetValue(y0);
    g.aCursor[3]->SetValue(y1);
    g.OnCursorMove()(&g);
  };

  // The longest the start-up scales give (time 0 ... 2047 s, angles -360 ... 360).
  readout(2046.789, 0.012, -208.8, 359.9);
  // Worked numbers: 0.012 - 2046.789 = -2046.777, and 359.9 - (-208.8) = 568.7.
  ASSERT_EQ(w.lblCursX1->text(), "X1=2046.789s");
  ASSERT_EQ(w.lblDeltaX->text(), "X2-X1=-2046.777s");
  ASSERT_EQ(w.lblCursY1->text(), "Y1=-208.8deg");
  ASSERT_EQ(w.lblDeltaY->text(), "Y2-Y1=568.7deg");
  for (int i = 0; i < 6; ++i) {
    QLabel* l = labels[i];
    // Each label must be wide enough for its text in its own font.
    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << i;
    EXPECT_LE(l->geometry().right(), w.gbxCurseurs->width()) << i << " inside the box";
    if (i > 0) {
      // The labels run left to right in the array's order, each starting past the previous one's
      // right edge.
      EXPECT_GT(l->x(), labels[i - 1]->geometry().right()) << i << " after " << i - 1;
    }
  }
  // Bevel2 must stay between the X labels and the Y labels.
  EXPECT_GT(w.Bevel2->x(), w.lblDeltaX->geometry().right());
  EXPECT_LT(w.Bevel2->geometry().right(), w.lblCursY1->x());
  // The box to the right must move along when the readout box grows.
  EXPECT_GT(w.ebxGroupFFT->x(), w.gbxCurseurs->geometry().right());

  // Short values: every widget back at its design place.
  readout(1.5, 4, -12.34, 30);
  // These are the x positions of the six labels, all on the row at y 16.
  const int design[6] = {4, 64, 124, 208, 278, 348};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(labels[i]->pos(), QPoint(design[i], 16)) << i;
  EXPECT_EQ(w.Bevel2->geometry(), QRect(198, 10, 2, 20));
  EXPECT_EQ(w.gbxCurseurs->geometry(), QRect(1, 39, 432, 35));
  EXPECT_EQ(w.ebxGroupFFT->geometry(), QRect(439, 39, 221, 35));
}
