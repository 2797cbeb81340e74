// Mouse moves over the chart: dragging a cursor or a zoom rectangle only
// recomposes the finished chart image with the overlay (two image copies),
// it never renders the curves again. Paint2D, the full render, is shown beside
// them for scale.
#include "chart/Chart2D.h"
#include "chart/Cursor.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "ChartMouse";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return app;
}

// A chart of the given width, 377 pixels high, with the program's two curves
// of 2048 samples and its four cursors switched on.
std::unique_ptr<TChart2D> MakeChart(int width) {
  App();
  auto chart = std::make_unique<TChart2D>();
  chart->resize(width, 377);
  TSignal& s = *chart->Signal();
  s.SetWidth(20.47);
  s.SetOffsetY(-256);
  s.SetHeight(512);
  s.SetCurveState(1, true);
  for (int i = 0; i < s.NbPts(); ++i) {
    s.SetXData(0, i, i * 0.01);
    s.SetXData(1, i, i * 0.01);
    s.SetYData(0, i, 200 * std::sin(i / 50.0) * std::exp(-i / 1500.0));
    s.SetYData(1, i, 0.1 * i - 100);
  }
  for (int i = 0; i < 4; ++i) {
    TUCursor& c = *chart->aCursor[i];
    c.SetOrientation(i < 2 ? VERTICAL : HORIZONTAL);
    c.SetActive(true);
  }
  chart->show();
  chart->Paint2D();
  return chart;
}

void CursorDrag(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)));
  chart->OnMouseDownEvent(chart.get(), Qt::LeftButton, {}, 100, 60);
  int x = 100;
  for (auto _ : state) {
    x = x >= chart->width() - 20 ? 60 : x + 1;
    chart->OnMouseMoveEvent(chart.get(), {}, x, 60);
  }
  chart->OnMouseUpEvent(chart.get(), Qt::LeftButton, {}, x, 60);
}

void ZoomRectangleDrag(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)));
  chart->Zoom()->SetActive(true);
  chart->OnMouseDownEvent(chart.get(), Qt::LeftButton, {}, 60, 40);
  int x = 100;
  for (auto _ : state) {
    x = x >= chart->width() - 20 ? 100 : x + 1;
    chart->OnMouseMoveEvent(chart.get(), {}, x, 250);
  }
}

void FullRender(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)));
  for (auto _ : state)
    chart->Paint2D();
}

} // namespace

BENCHMARK(CursorDrag)->Arg(785)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZoomRectangleDrag)->Arg(785)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRender)->Arg(785)->Arg(1600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
