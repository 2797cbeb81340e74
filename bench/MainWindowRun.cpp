// A whole unpaced run of the longest total time through StartRealTime on an offscreen
// 1920 x 1080 window, and the time from creating the window to its first painted frame.
//
//   build/bin/MainWindowRun
//
// The run, repeated, reports its mean time and the medians of the cost per sample in its first
// and last tenth (counters first_tenth_us and last_tenth_us) and of their ratio
// (last_over_first; worst_last_over_first the largest), which stays near 1 when nothing in the
// loop grows with the number of samples already taken.
#include "WindowRun.h"

#include "acquisition/Global.h"
#include "acquisition/VorlinaUSB.h"
#include "chart/Chart2D.h"
#include "ui/DataTable.h"
#include "ui/FMain.h"
#include "ui/RunsMenu.h"

#include "base/CheckedFile.h"
#include "run/RunRecord.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
std::vector<TClock::time_point> aSampleTimes;

using TMakeAcquisition = int32_t (*)(int32_t*, int32_t*, uint16_t*);

} // namespace

// The program's sample call lands here first: note the time, then ask the board.
extern "C" int32_t VORLINA_MakeAcquisition(int32_t* pStatus, int32_t* pN, uint16_t* pBuffer) {
  static auto real =
      reinterpret_cast<TMakeAcquisition>(dlsym(RTLD_NEXT, "VORLINA_MakeAcquisition"));
  aSampleTimes.push_back(TClock::now());
  return real(pStatus, pN, pBuffer);
}

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// A tenth of a run lasts well under a second now: a moment's load on a shared machine moves
// one run's figures, so the run is repeated and the medians are reported.
constexpr int kRuns = 5;

void BM_LongestRun(benchmark::State& state) {
  TfrmMain w;
  TfrmAngleDisplay angle;
  frmAngleDisplay = &angle;
  PrepareLongestRun(w);
  std::vector<double> first, last, ratio;
  double dSamples = 0;
  for (auto _ : state) {
    aSampleTimes.clear();
    aSampleTimes.reserve(260000);
    w.btnTpsReel->setChecked(true);
    w.StartRealTimeExecute();
    // Samples of the recorded phase only: the last one is the run's end.
    const std::size_t n = aSampleTimes.size();
    const std::size_t tenth = n / 10;
    auto us = [](TClock::duration d) {
      return std::chrono::duration<double, std::micro>(d).count();
    };
    first.push_back(us(aSampleTimes[tenth] - aSampleTimes[0]) / static_cast<double>(tenth));
    last.push_back(us(aSampleTimes[n - 1] - aSampleTimes[n - 1 - tenth]) /
                   static_cast<double>(tenth));
    ratio.push_back(last.back() / first.back());
    dSamples = static_cast<double>(n);
    // The run's last recovery copy is written before the next run (or the start-up's
    // benchmark) begins, not during it.
    state.PauseTiming();
    w.Runs->Store->Flush();
    state.ResumeTiming();
  }
  state.counters["samples"] = dSamples;
  state.counters["first_tenth_us"] = Median(first);
  state.counters["last_tenth_us"] = Median(last);
  state.counters["last_over_first"] = Median(ratio);
  state.counters["worst_last_over_first"] = *std::max_element(ratio.begin(), ratio.end());
  std::printf("Whole run, %d runs: per sample %.2f us in the first tenth, %.2f us in the last "
              "(medians); last over first %.3f (median), %.3f at worst (goal at most 1.2)\n",
              kRuns, Median(first), Median(last), Median(ratio),
              *std::max_element(ratio.begin(), ratio.end()));
  frmAngleDisplay = nullptr;
}
BENCHMARK(BM_LongestRun)->Unit(benchmark::kSecond)->Iterations(kRuns)->UseRealTime();

// Waits for the chart's next frame to reach the screen; the time since the timer started, less
// the start-up's fixed 200 ms wait for the board, in ms.
double MsToFirstFrame(TfrmMain& w, const QElapsedTimer& timer) {
  bool bPainted = false;
  struct TFilter : QObject {
    bool* pFlag;
    explicit TFilter(bool* p) : pFlag(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) *pFlag = true;
      return false;
    }
  } filter(&bPainted);
  w.MainGraph->installEventFilter(&filter);
  w.MainGraph->update();
  while (!bPainted)
    QCoreApplication::processEvents();
  const double dMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 - 200.0;
  w.MainGraph->removeEventFilter(&filter);
  return dMs;
}

// The same run with the data table open, which shows the new rows a few times a second and
// keeps the last in view, alternately with it closed (four of each); per sample, the least of
// each kept, so that another process' moment of load on a shared machine does not count. The
// goal: with the table, at most 5 % more a sample (counter with_over_without). Argument 0: the
// table docked below the chart, as it opens (the chart is then smaller); 1: floating in a
// window of its own, the chart keeping its size, so that only the table's own cost counts.
void BM_LongestRunWithTable(benchmark::State& state) {
  TfrmMain w;
  TfrmAngleDisplay angle;
  frmAngleDisplay = &angle;
  PrepareLongestRun(w);
  w.Table->Table->setFloating(state.range(0) == 1);
  double dBest[2] = {1e300, 1e300};
  std::size_t nRows = 0;
  for (auto _ : state) {
    for (int k = 0; k < 8; ++k) {
      const bool bTable = k % 2 == 1;
      state.PauseTiming();
      if (w.Table->Table1->isChecked() != bTable) w.Table->Table1->trigger();
      while (w.Table->Shown() != bTable)
        QCoreApplication::processEvents();
      state.ResumeTiming();
      aSampleTimes.clear();
      aSampleTimes.reserve(260000);
      w.btnTpsReel->setChecked(true);
      w.StartRealTimeExecute();
      const std::size_t n = aSampleTimes.size();
      const double dUs =
          std::chrono::duration<double, std::micro>(aSampleTimes[n - 1] - aSampleTimes[0]).count() /
          static_cast<double>(n - 1);
      dBest[bTable] = std::min(dBest[bTable], dUs);
      if (bTable) nRows = std::size_t(w.Table->Table->Model()->rowCount());
      state.PauseTiming();
      w.Runs->Store->Flush();
      state.ResumeTiming();
    }
  }
  state.counters["without_us"] = dBest[0];
  state.counters["with_table_us"] = dBest[1];
  state.counters["with_over_without"] = dBest[1] / dBest[0];
  state.counters["table_rows"] = double(nRows);
  std::printf("Whole run, per sample (least of four): %.3f us without the table, %.3f us with "
              "it %s (%zu rows); with over without %.3f (goal at most 1.05)\n",
              dBest[0], dBest[1], state.range(0) == 1 ? "floating" : "docked", nRows,
              dBest[1] / dBest[0]);
  frmAngleDisplay = nullptr;
}
BENCHMARK(BM_LongestRunWithTable)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// From creating the window to its first painted frame after start-up; the start-up's fixed
// 200 ms wait for the board is taken out. A start after a clean exit: the runs the run's
// benchmark left unsaved would otherwise be read as a lost session's at every start.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  const QTemporaryDir recovery;
  const std::string szKept = RecoveryFolder();
  SetRecoveryFolder(recovery.path().toStdString());
  for (auto _ : state) {
    ResetAcquisitionState();
    QElapsedTimer timer;
    timer.start();
    TfrmMain w;
    w.show();
    WaitForStartUp(w);
    // The chart's bitmap is rebuilt and composed by start-up; wait for it to reach the screen.
    state.SetIterationTime(MsToFirstFrame(w, timer) / 1000.0);
    w.close();
  }
  SetRecoveryFolder(szKept);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same start with a recovery folder that 2000 killed sessions left, each with the copy of
// a 10 s run: the time to the first painted frame (goal at most 0.5 s), and to the recovery
// box (counter to_box_ms), answered Later so that every start finds them again. The copies
// are looked for off the window's thread: the box may come after the first frame, and each
// start waits for it before the window closes.
void BM_StartUpWith2000LostSessions(benchmark::State& state) {
  const QTemporaryDir recovery;
  TRunRecord run;
  run.aAngle1.assign(1005, 12.5);
  run.aAngle2.assign(1005, -3.25);
  run.dTotalTime = 10.03;
  const std::string bytes = AcqFileBytes(run);
  for (int k = 0; k < 2000; ++k) {
    const std::string session = recovery.path().toStdString() + "/session-20261215-" +
                                std::to_string(100000 + k) + "-" + std::to_string(1000 + k);
    std::filesystem::create_directories(session);
    WriteFileAtomic(session + "/session.lock", "");
    WriteFileAtomic(session + "/run-1-20261215-" + std::to_string(100000 + k) + ".vlx", bytes);
  }
  const std::string szKept = RecoveryFolder();
  SetRecoveryFolder(recovery.path().toStdString());
  QElapsedTimer timer;
  double dToBox = -1;
  struct TTimedBox : TMessageBox {
    QElapsedTimer* pTimer;
    double* pMs;
    TTimedBox(QElapsedTimer* t, double* m) : pTimer(t), pMs(m) {}
    TMsgDlgButton Show(const std::string&, const std::string& szText, TMsgDlgType,
                       uint32_t) override {
      // The recovery box, not another one.
      if (szText.find("did not end normally") != std::string::npos)
        *pMs = static_cast<double>(pTimer->nsecsElapsed()) / 1e6 - 200.0;
      return mbLater;
    }
  } box(&timer, &dToBox);
  TMessageBox* pKept = &MessageBoxes();
  SetMessageBoxes(&box);
  double dBoxSum = 0;
  for (auto _ : state) {
    ResetAcquisitionState();
    dToBox = -1;
    timer.start();
    TfrmMain w;
    w.show();
    WaitForStartUp(w);
    state.SetIterationTime(MsToFirstFrame(w, timer) / 1000.0);
    while (dToBox < 0) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    dBoxSum += dToBox;
    w.close();
  }
  state.counters["to_box_ms"] = dBoxSum / static_cast<double>(state.iterations());
  SetMessageBoxes(pKept);
  SetRecoveryFolder(szKept);
}
BENCHMARK(BM_StartUpWith2000LostSessions)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv);
}
