// A whole unpaced run of the longest total time through StartRealTime on an offscreen
// 1920 x 1080 window, and the time from creating the window to its first painted frame.
//
//   build/bin/MainWindowRun
//
// The run reports its total time and the cost per sample in its first and last tenth
// (counters first_tenth_us and last_tenth_us); their ratio stays near 1 when nothing in the
// loop grows with the number of samples already taken.
#include "WindowRun.h"

#include "acquisition/Global.h"
#include "acquisition/VorlinaUSB.h"
#include "chart/Chart2D.h"
#include "ui/FMain.h"

#include <QElapsedTimer>
#include <chrono>
#include <dlfcn.h>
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

void BM_LongestRun(benchmark::State& state) {
  TfrmMain w;
  TfrmAngleDisplay angle;
  frmAngleDisplay = &angle;
  PrepareLongestRun(w);
  double dFirst = 0, dLast = 0, dSamples = 0;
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
    dFirst = us(aSampleTimes[tenth] - aSampleTimes[0]) / static_cast<double>(tenth);
    dLast = us(aSampleTimes[n - 1] - aSampleTimes[n - 1 - tenth]) / static_cast<double>(tenth);
    dSamples = static_cast<double>(n);
  }
  state.counters["samples"] = dSamples;
  state.counters["first_tenth_us"] = dFirst;
  state.counters["last_tenth_us"] = dLast;
  state.counters["last_over_first"] = dLast / dFirst;
  frmAngleDisplay = nullptr;
}
BENCHMARK(BM_LongestRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// From creating the window to its first painted frame after start-up; the start-up's fixed
// 200 ms wait for the board is taken out.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    ResetAcquisitionState();
    QElapsedTimer timer;
    timer.start();
    TfrmMain w;
    w.show();
    WaitForStartUp(w);
    // The chart's bitmap is rebuilt and composed by start-up; wait for it to reach the screen.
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
    state.SetIterationTime(dMs / 1000.0);
    w.MainGraph->removeEventFilter(&filter);
    w.close();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv);
}
