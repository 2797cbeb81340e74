// The analysis panel while a marker is dragged over a run of 250,004 points (2500 s at 10 ms),
// with each fit the panel offers (0 none, then line, parabola, sine, damped sine, exponential),
// applied to both angles:
//  - MarkerMove: the window thread's processor time per mouse move, the request to the panel
//    and the results it shows between two moves (16 ms apart, as a mouse reports them);
//  - ResultAfterRelease: after a drag of 20 moves, the time from the last move to its result
//    shown in the panel (cpu_ms: the processor time of the whole process meanwhile);
//  - NonConvergingFitAfterRelease: the same for a fit that does not converge: the drag is
//    released on the range from 3 s to the run's end, where the exponential fit of angle 2 (a
//    swing of 300 degrees, no decay) runs to its evaluation limit; fitted to angle 2 alone
//    (argument 2) and to both angles (3, angle 1's fit converging).
#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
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

constexpr std::size_t POINTS = 250004;
constexpr double STEP = 0.01;

// A damped pendulum and a slow swing of large amplitude, quantised to the encoder's counts.
const std::vector<double>& Angle(bool bPendulum) {
  static const auto make = [](bool bP) {
    std::vector<double> v(POINTS);
    const double q = 360.0 / 2048;
    for (std::size_t i = 0; i < POINTS; ++i) {
      const double t = double(i) * STEP;
      const double a = bP ? 35 * std::exp(-t / 900) * std::sin(2 * M_PI * t / 1.52)
                          : 300 * std::sin(2 * M_PI * t / 23);
      v[i] = std::floor(a / q) * q;
    }
    return v;
  };
  static const std::vector<double> a1 = make(true), a2 = make(false);
  return bPendulum ? a1 : a2;
}

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

// The processor time of all the process's threads (the window's and the panel's worker): on a
// shared machine the wall clock from the release to the result also counts the other programs.
double ProcessSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

// Runs the window's event loop for that long (idle waiting costs the thread no time).
void RunEvents(int nMs) {
  QEventLoop loop;
  QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until the panel shows its latest result.
void WaitForResult(TAnalysisPanel& Panel) {
  if (!Panel.Pending()) return;
  QEventLoop loop;
  QObject::connect(&Panel, &TAnalysisPanel::resultReady, &loop, &QEventLoop::quit);
  loop.exec();
}

// The k-th position of a marker dragged back from the run's end: a new range each move.
TAnalysisRange Move(std::uint64_t k) {
  const double end = double(POINTS - 1) * STEP;
  return {false, 3.0, end - 0.37 * double(k % 500)};
}

struct TPanel {
  explicit TPanel(int nFit) : app(App()) { panel.cmbFit->setCurrentIndex(nFit); }
  bool Update(std::uint64_t k) {
    return panel.Update(Angle(true), Angle(false), STEP, Move(k), 1);
  }
  QApplication& app; // before the panel, a widget
  TAnalysisPanel panel;
};

void MarkerMove(benchmark::State& state) {
  TPanel p(int(state.range(0)));
  std::uint64_t k = 0;
  p.Update(k++);
  WaitForResult(p.panel);
  int nShown = 0;
  QObject::connect(&p.panel, &TAnalysisPanel::resultReady, [&] { ++nShown; });
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    p.Update(k++);
    RunEvents(16);
    state.SetIterationTime(ThreadSeconds() - t0);
  }
  WaitForResult(p.panel);
  state.counters["results_shown"] = double(nShown);
}
BENCHMARK(MarkerMove)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The release cases' iterations: a drag of 20 moves from move k on, then the release on the
// range of move nReleaseMove (the next move when none), timed until its result is shown: the
// wall clock as the iteration's time, the processor time into cpu_ms (averaged over the
// iterations); fit_ok and evaluations of angle nAngle's fit (0 or 1).
void DragsAndReleases(benchmark::State& state, TPanel& p, std::uint64_t k, int nAngle,
                      std::optional<std::uint64_t> nReleaseMove) {
  double cpuSum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      p.Update(k++);
      RunEvents(16);
    }
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ProcessSeconds();
    p.Update(nReleaseMove ? *nReleaseMove : k++);
    WaitForResult(p.panel);
    cpuSum += ProcessSeconds() - c0;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.counters["cpu_ms"] = benchmark::Counter(1e3 * cpuSum, benchmark::Counter::kAvgIterations);
    const std::optional<TFitResult>& f = p.panel.Report().Angle[nAngle].Fit;
    state.counters["fit_ok"] = f && *f ? 1 : 0;
    state.counters["evaluations"] = f ? f->nEvaluations : 0;
  }
}

void ResultAfterRelease(benchmark::State& state) {
  TPanel p(int(state.range(0)));
  DragsAndReleases(state, p, 0, 0, std::nullopt);
}
BENCHMARK(ResultAfterRelease)
    ->DenseRange(0, 5)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void NonConvergingFitAfterRelease(benchmark::State& state) {
  TPanel p(5); // exponential
  p.panel.cmbFitAngle->setCurrentIndex(p.panel.cmbFitAngle->findData(int(state.range(0))));
  // Released on the range 3 s to the run's end, move 0, which the drags never come back to in
  // five times 20 moves.
  DragsAndReleases(state, p, 1, 1, 0);
}
BENCHMARK(NonConvergingFitAfterRelease)
    ->Arg(faAngle2)
    ->Arg(faBoth)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
