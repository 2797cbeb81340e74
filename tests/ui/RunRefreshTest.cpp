// During a run the chart draws and repaints only the strip its new samples changed: what the
// screen shows is still, at any refresh, what a full redraw of the chart gives.
#include "UiTestSupport.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <string>

namespace {

// Watches the chart's paint events during a run: every few, lets the paint happen, then
// compares the window's screen image of the chart with a full redraw of the same state.
class TPaintCheck : public QObject {
public:
  explicit TPaintCheck(TChart2D* chart) : g(chart) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != g || e->type() != QEvent::Paint || bInside || !bAcquiring) return false;
    if (++nPaints % 40 != 0) return false;
    bInside = true;
    QCoreApplication::sendEvent(g, e); // the paint itself, into the window's image
    bInside = false;
    const TRect drawn = g->LastDrawn();
    nStrips += drawn.Right - drawn.Left < g->BitmapWidth() / 4;
    const QPoint at = g->mapTo(g->window(), QPoint(0, 0));
    const QImage screen =
        g->window()
            ->windowHandle()
            ->screen()
            ->grabWindow(g->window()->winId(), at.x(), at.y(), g->width(), g->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage shown = g->MyAuxBitmap.copy();
    g->Paint2D();
    ++nChecked;
    if (!(g->MyBitmap == shown)) szFailure = "bitmap differs at paint " + std::to_string(nPaints);
    if (!(screen == shown)) szFailure = "screen differs at paint " + std::to_string(nPaints);
    return true;
  }

  TChart2D* g;
  bool bInside = false;
  int nPaints = 0, nChecked = 0, nStrips = 0;
  std::string szFailure;
};

TEST_F(MainWindowTest, TheScreenDuringARunIsTheFullRedrawOfTheChart) {
  StartUp();
  TChart2D& g = *Window->MainGraph;
  TPaintCheck check(&g);
  g.installEventFilter(&check);
  Run(QStringLiteral("60"));
  g.removeEventFilter(&check);
  EXPECT_EQ(check.szFailure, "");
  EXPECT_GE(check.nChecked, 5);
  // Those were refreshes of a strip, not of the whole chart.
  EXPECT_GE(check.nStrips, check.nChecked - 1);
}

} // namespace
