// The chart's redraw: Paint2D (scale chain, backgrounds, curves, margins and
// the composition of Paint) of two curves at full view, and Paint alone (what a
// cursor drag costs), on a full-HD control and on the program's usual size.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>

#include "chart/Chart2D.h"
#include "chart/Rules.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "ChartPaint";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

// Two angle curves against time as a run leaves them, set up like the main
// window's chart (rules hidden: they are not this benchmark's subject).
std::unique_ptr<TChart2D> MakeChart(int n, int w, int h) {
  App();
  auto chart = std::make_unique<TChart2D>();
  chart->resize(w, h);
  chart->Appearance()->SetBackgroundColor(clBtnFace);
  chart->Rules()->SetVisible(false);
  TSignal& s = *chart->Signal();
  s.SetNbPts(n);
  s.SetWidth((n - 1) * 0.01);
  s.SetHeight(720);
  s.SetOffsetY(-360);
  for (int i = 0; i < n; ++i) {
    const double t = i * 0.01;
    s.XData[0][i] = t;
    s.XData[1][i] = t;
    s.YData[0][i] = 300 * std::exp(-t / 900) * std::sin(t * 2.1) + std::fmod(i * 7.0, 3.0);
    s.YData[1][i] = std::fmod(t * 40, 720) - 360;
  }
  s.Color[1] = 150;
  s.SetCurveState(1, true);
  chart->show();
  chart->Paint2D();
  return chart;
}

// A full refresh: the first samples written again (unchanged) through the
// store's setter, so that every column is found again, as after new data.
void BM_Paint2D(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2)));
  TSignal& s = *chart->Signal();
  for (auto _ : state) {
    for (int c = 0; c < 2; ++c)
      s.SetYData(c, 0, s.YData[c][0]);
    chart->Paint2D();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_Paint2D)
    ->ArgNames({"N", "W", "H"})
    ->Args({2048, 1920, 1080})
    ->Args({250004, 1920, 1080})
    ->Args({1000000, 1920, 1080})
    ->Args({10000000, 1920, 1080})
    ->Args({2048, 785, 453})
    ->Args({250004, 785, 453})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Paint(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)), 1920, 1080);
  for (auto _ : state)
    chart->Paint();
}
BENCHMARK(BM_Paint)
    ->ArgName("N")
    ->Arg(2048)
    ->Arg(250004)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
