// What the recovery copies written while a run records cost: the whole unpaced run of the
// longest total time through StartRealTime on an offscreen 1920 x 1080 window, alternately
// without and with the copies, into a temporary recovery folder.
//
//   build/bin/RecoveryRun
//
// Counters: the cost per sample of each, in elapsed time and in the process's CPU time (all its
// threads, the copies' writer among them), the least of its runs, so that another process
// taking the CPU for a moment does not count; and their ratios with_over_without (elapsed) and
// cpu_with_over_without. The goal is at most 1.02.
#include "WindowRun.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Signal.h"
#include "ui/FMain.h"
#include "ui/RunsMenu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

double ProcessCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct TCost {
  double dElapsed = std::numeric_limits<double>::infinity(); // us per sample
  double dCpu = std::numeric_limits<double>::infinity();
  void Keep(const TCost& c) {
    dElapsed = std::min(dElapsed, c.dElapsed);
    dCpu = std::min(dCpu, c.dCpu);
  }
};

// The cost per recorded sample of one run.
TCost RunCost(TfrmMain& w, bool bCopies) {
  w.Runs->bLiveCopies = bCopies;
  w.btnTpsReel->setChecked(true);
  const double c0 = ProcessCpuUs();
  const auto t0 = std::chrono::steady_clock::now();
  w.StartRealTimeExecute();
  // The copies asked during the run are its cost; its last one, asked at its end, is not.
  const auto t1 = std::chrono::steady_clock::now();
  w.Runs->Store->Flush();
  const double c1 = ProcessCpuUs();
  const double dSamples = static_cast<double>(w.MainGraph->Signal()->NbPts() - 1);
  return {std::chrono::duration<double, std::micro>(t1 - t0).count() / dSamples,
          (c1 - c0) / dSamples};
}

void BM_LongestRunRecoveryCopies(benchmark::State& state) {
  const int nPairs = static_cast<int>(state.range(0));
  TfrmMain w;
  TfrmAngleDisplay angle;
  frmAngleDisplay = &angle;
  PrepareLongestRun(w);
  TCost without, with;
  for (auto _ : state) {
    for (int k = 0; k < nPairs; ++k) {
      without.Keep(RunCost(w, false));
      with.Keep(RunCost(w, true));
    }
  }
  state.counters["without_us"] = without.dElapsed;
  state.counters["with_us"] = with.dElapsed;
  state.counters["with_over_without"] = with.dElapsed / without.dElapsed;
  state.counters["cpu_with_over_without"] = with.dCpu / without.dCpu;
  std::printf("Per sample: %.2f us without recovery copies, %.2f us with them, ratio %.3f; "
              "CPU time %.2f us and %.2f us, ratio %.3f (goal at most 1.02)\n",
              without.dElapsed, with.dElapsed, with.dElapsed / without.dElapsed, without.dCpu,
              with.dCpu, with.dCpu / without.dCpu);
  frmAngleDisplay = nullptr;
}
BENCHMARK(BM_LongestRunRecoveryCopies)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv);
}
