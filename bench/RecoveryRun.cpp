// What the recovery copies written while a run records cost: the whole unpaced run of the
// longest total time through StartRealTime on an offscreen 1920 x 1080 window, alternately
// without and with the copies, into a temporary recovery folder.
//
//   build/bin/RecoveryRun
//
// Counters: the cost per sample of each (the fastest of its runs, so that another process
// taking the CPU for a moment does not count), and with_over_without, their ratio (the goal is
// at most 1.10).
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Signal.h"
#include "files/Dialogs.h"
#include "files/RecoveryStore.h"
#include "ui/FMain.h"
#include "ui/FParameters.h"
#include "ui/RunsMenu.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

void WaitForStartUp(TfrmMain& w) {
  while (!w.StartedUp()) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

// Microseconds per recorded sample of one run.
double RunCost(TfrmMain& w, bool bCopies) {
  w.Runs->bLiveCopies = bCopies;
  w.btnTpsReel->setChecked(true);
  const auto t0 = std::chrono::steady_clock::now();
  w.StartRealTimeExecute();
  const auto t1 = std::chrono::steady_clock::now();
  // The run's last copy is written before the next run starts, outside the time taken.
  w.Runs->Store->Flush();
  const double dSamples = static_cast<double>(w.MainGraph->Signal()->NbPts() - 1);
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / dSamples;
}

void BM_LongestRunRecoveryCopies(benchmark::State& state) {
  const int nPairs = static_cast<int>(state.range(0));
  TfrmMain w;
  TfrmAngleDisplay angle;
  frmAngleDisplay = &angle;
  w.show();
  w.resize(1920, 1080);
  WaitForStartUp(w);
  w.ebxTotalTime->setText(QStringLiteral("2500"));
  w.ebxTotalTimeKeyPress(13);
  double dWithout = std::numeric_limits<double>::infinity(), dWith = dWithout;
  for (auto _ : state) {
    for (int k = 0; k < nPairs; ++k) {
      dWithout = std::min(dWithout, RunCost(w, false));
      dWith = std::min(dWith, RunCost(w, true));
    }
  }
  state.counters["without_us"] = dWithout;
  state.counters["with_us"] = dWith;
  state.counters["with_over_without"] = dWith / dWithout;
  std::printf("Per sample: %.2f us without recovery copies, %.2f us with them; ratio %.3f "
              "(goal at most 1.10)\n",
              dWithout, dWith, dWith / dWithout);
  frmAngleDisplay = nullptr;
}
BENCHMARK(BM_LongestRunRecoveryCopies)
    ->Arg(2)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

class TSilentBox : public TMessageBox {
public:
  TMsgDlgButton Show(const std::string&, const std::string&, TMsgDlgType, uint32_t) override {
    return mbOK;
  }
};

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("VORLINA_UNPACED", "1", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VORLINEX"));
  // Never the user's own recovery folder.
  QTemporaryDir recovery;
  if (!recovery.isValid()) {
    std::fprintf(stderr, "No temporary folder for the recovery copies.\n");
    return 1;
  }
  SetRecoveryFolder(recovery.path().toStdString());
  TSilentBox box;
  SetMessageBoxes(&box);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetMessageBoxes(nullptr);
  SetRecoveryFolder({});
  return 0;
}
