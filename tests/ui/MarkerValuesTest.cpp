// The markers keep their values through every change of view, through the real window: set by
// dragging after a run, then fit, the wheel, a resize, the text size and Back; the readout and
// the analysis panel's range stay, a marker outside the view is not drawn and still read.
#include "UiTestSupport.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "ui/AnalysisPanel.h"
#include "ui/Markers.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace {

QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

class MarkerValuesTest : public MainWindowTest {
protected:
  std::array<QString, 6> Readout() const {
    const TfrmMain& w = *Window;
    return {w.lblCursX1->text(), w.lblCursX2->text(), w.lblDeltaX->text(),
            w.lblCursY1->text(), w.lblCursY2->text(), w.lblDeltaY->text()};
  }
  void Wheel(double t, int delta) {
    TChart2D* g = Window->MainGraph;
    const QPointF pos(g->PixelX(t), g->height() / 2);
    QWheelEvent e(pos, g->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g, &e);
  }
  // Drags a horizontal marker from its row to the angle v, across the left of the work area.
  void DragHorizontal(int nCursor, double v) {
    TChart2D* g = Window->MainGraph;
    const int x = g->Appearance()->WorkOrigin.X + 5;
    const int from = g->aCursor[std::size_t(nCursor)]->Position();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, QPoint(x, from));
    QTest::mouseMove(g, QPoint(x, g->PixelY(v)));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(x, g->PixelY(v)));
  }
  // The column a cursor placed at time t stands on: the origin plus the rounded pixels.
  int Column(double t) const {
    const TChart2D& g = *Window->MainGraph;
    return g.Appearance()->WorkOrigin.X +
           int(std::lrint((t - g.Zoom()->OffsetX) * g.Signal()->RatioX));
  }
  // Columns of the work area holding a pixel of the red marker (marker 2's cursor).
  int RedColumns() const {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    int n = 0;
    for (int x = a.WorkOrigin.X; x < a.WorkOrigin.X + a.WorkWidth; ++x)
      for (int y = a.WorkOrigin.Y; y < a.WorkOrigin.Y + a.WorkHeight; ++y)
        if (g.MyAuxBitmap.pixel(x, y) == Rgb(clRed)) {
          ++n;
          break;
        }
    return n;
  }
};

} // namespace

TEST_F(MarkerValuesTest, ValuesStayThroughEveryChangeOfView) {
  StartUp();
  TfrmMain& w = *Window;
  Run("10");
  TChart2D& g = *w.MainGraph;
  Click(w.Data->btnAnalyse);
  Click(w.btnCursV);
  Click(w.btnCursH);
  DragMarker(g.aCursor[0]->Position(), 3.963);
  DragMarker(g.aCursor[1]->Position(), 8.933);
  DragHorizontal(2, 188.8);
  DragHorizontal(3, -20);
  const double t0 = w.Markers->Value(0), t1 = w.Markers->Value(1);
  EXPECT_NEAR(t0, 3.963, 0.03) << "dragging sets the value from the pixel";
  EXPECT_NEAR(t1, 8.933, 0.03);
  EXPECT_NEAR(w.Markers->Value(2), 188.8, 2);
  const auto readout = Readout();
  ASSERT_TRUE(readout[0].startsWith("X1=")) << readout[0].toStdString();
  ASSERT_TRUE(readout[3].startsWith("Y1=")) << readout[3].toStdString();
  ASSERT_TRUE(WaitFor([&] { return !w.Data->AnalysisPanel->Report().Range.bWhole; }));
  auto rangeIs = [&] {
    const TAnalysisRange& r = w.Data->AnalysisPanel->Report().Range;
    return !r.bWhole && r.dFrom == t0 && r.dTo == t1;
  };
  ASSERT_TRUE(WaitFor(rangeIs)) << "the panel's range is the markers'";

  auto unchanged = [&](const char* what) {
    EXPECT_EQ(Readout(), readout) << what;
    EXPECT_EQ(w.Markers->Value(0), t0) << what;
    EXPECT_EQ(w.Markers->Value(1), t1) << what;
    EXPECT_TRUE(WaitFor(rangeIs)) << what << ": the panel's range";
    // A marker in the view is drawn at its value's pixel.
    if (w.Markers->Shown(1)) {
      EXPECT_TRUE(g.aCursor[1]->Active()) << what;
      EXPECT_EQ(g.aCursor[1]->Position(), Column(t1)) << what;
    }
  };

  Click(w.View->btnFitData);
  unchanged("fit to data");
  // The fit leaves the angle of 188.8 deg outside the view: not drawn, not clamped, still read.
  if (!w.Markers->Shown(2)) {
    EXPECT_FALSE(g.aCursor[2]->Active());
  }

  // Three notches in about 2 s: 8.933 s leaves the view.
  for (int k = 0; k < 3; ++k)
    Wheel(2.0, 120);
  ASSERT_LT(g.Zoom()->OffsetX + g.Zoom()->Width, t1) << "the second marker is outside the view";
  unchanged("wheel in");
  EXPECT_FALSE(w.Markers->Shown(1));
  EXPECT_FALSE(g.aCursor[1]->Active());
  EXPECT_EQ(RedColumns(), 0) << "a marker outside the view is not drawn at the edge";
  Wheel(2.0, -120);
  unchanged("wheel out");

  w.resize(w.width() - 120, w.height() - 60);
  QApplication::processEvents();
  unchanged("resize");

  w.TextSize->TextLarge1->trigger();
  unchanged("large text");
  w.TextSize->TextNormal1->trigger();
  unchanged("normal text");

  // Back to the view the run left.
  for (int k = 0; k < 10 && w.View->Back1->isEnabled(); ++k)
    w.View->Back1->trigger();
  unchanged("back");
  EXPECT_TRUE(w.Markers->Shown(1));
  EXPECT_GT(RedColumns(), 0) << "back in the view, drawn again";
}

TEST_F(MarkerValuesTest, AMarkerOutsideTheViewIsReadAtItsValueNotTheEdges) {
  StartUp();
  TfrmMain& w = *Window;
  Run("3");
  TChart2D& g = *w.MainGraph;
  Click(w.btnCursV);
  DragMarker(g.aCursor[1]->Position(), 2.5);
  DragMarker(g.aCursor[0]->Position(), 0.3);
  const double t1 = w.Markers->Value(1);
  // The zoom rectangle over the first second only.
  Click(w.btnZoom);
  const TAppearance& a = *g.Appearance();
  const int top = a.WorkOrigin.Y + 5, bottom = a.WorkOrigin.Y + a.WorkHeight - 5;
  QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(g.PixelX(0.1), top));
  QTest::mouseMove(&g, QPoint(g.PixelX(1.0), bottom));
  QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(g.PixelX(1.0), bottom));
  ASSERT_LT(g.Zoom()->OffsetX + g.Zoom()->Width, 1.01);
  EXPECT_EQ(w.Markers->Value(1), t1);
  EXPECT_EQ(w.lblCursX2->text(), QStringLiteral("X2=%1s").arg(t1, 0, 'f', 3));
  EXPECT_FALSE(g.aCursor[1]->Active());
  // Dragging the marker in view still works, and leaves the other one at its value.
  DragMarker(g.aCursor[0]->Position(), 0.5);
  EXPECT_NEAR(w.Markers->Value(0), 0.5, 0.01);
  EXPECT_EQ(w.Markers->Value(1), t1);
  Click(w.btnUnZoom);
  EXPECT_EQ(g.aCursor[1]->Position(), Column(t1));
  EXPECT_TRUE(g.aCursor[1]->Active());
}
