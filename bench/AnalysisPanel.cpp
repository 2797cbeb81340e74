// One update of the analysis panel (the whole analysis of both angles over the markers'
// range, and its text) on a run of 250,004 points: the cost of each step of a marker drag.
#include "ui/AnalysisPanel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "AnalysisPanel";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

// A damped pendulum and a slow rotation, quantised to the encoder's counts.
std::vector<double> Angle(std::size_t n, bool bPendulum) {
  std::vector<double> v(n);
  const double q = 360.0 / 2048;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) * 0.01;
    const double a = bPendulum ? 35 * std::exp(-t / 900) * std::sin(2 * M_PI * t / 1.52)
                               : 300 * std::sin(2 * M_PI * t / 23);
    v[i] = std::floor(a / q) * q;
  }
  return v;
}

void PanelUpdate(benchmark::State& state) {
  App();
  const std::size_t n = std::size_t(state.range(0));
  const std::vector<double> a1 = Angle(n, true), a2 = Angle(n, false);
  TAnalysisPanel panel;
  const double end = double(n - 1) * 0.01;
  std::uint64_t version = 0;
  for (auto _ : state) {
    // Each step of a drag is a new range over most of the run.
    const double to = end - 0.01 * double(version % 100);
    panel.Update(a1, a2, 0.01, {false, 0.0, to}, ++version);
    benchmark::DoNotOptimize(panel.Report().Angle[0].Period.Period.dValue);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}
BENCHMARK(PanelUpdate)->Arg(250004)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
