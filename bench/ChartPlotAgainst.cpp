// The chart's redraw with one quantity against another: the phase portrait ω1 against θ1 of
// the longest run (2500 s at 10 ms, 250 004 samples, not ordered in x), a whole Paint2D on a
// full-HD control. The goal is 5 ms.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>

#include "chart/Chart2D.h"
#include "chart/XYCurves.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "ChartPlotAgainst";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

void BM_PhasePortrait(benchmark::State& state) {
  App();
  const int n = int(state.range(0));
  auto chart = std::make_unique<TChart2D>();
  chart->resize(1920, 1080);
  chart->Appearance()->SetBackgroundColor(clBtnFace);
  TSignal& s = *chart->Signal();
  s.SetNbPts(4);
  s.SetCurveState(0, false);
  s.SetCurveState(1, false);
  TXYCurves xy;
  TXYCurves::TCurve c;
  c.Color = clGreen;
  for (int i = 0; i < n; ++i) {
    // A damped swing about 32°: θ and its velocity spiral inwards.
    const double t = i * 0.01, w = 2 * M_PI / 1.5, a = 33 * std::exp(-t / 1500);
    c.X.push_back(32 + a * std::cos(w * t));
    c.Y.push_back(-a * w * std::sin(w * t));
  }
  xy.SetCurves({std::move(c)});
  chart->AddLayer(&xy);
  chart->show();
  chart->Paint2D(); // the first drawing sets the full view
  chart->FitToData();
  chart->Paint2D();
  for (auto _ : state) chart->Paint2D();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhasePortrait)->Arg(250004)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
