// Saving and opening an acquisition file and the exports, for a 10 s run
// (1005 points) and the longest run, 2500 s at 10 ms (250 001 points).

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "files/OpenSaveExport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds the Qt application and chart once; both are created with new and never deleted, so every
// benchmark in the process shares one chart. The platform variable is set inside the lambda before
// QApplication is constructed, because the platform is chosen at construction.
TChart2D& Chart(int32_t nPoints) {
  // Static because QApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "FileExports";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)app;
  static TChart2D* chart = new TChart2D();
  TSignal& s = *chart->Signal();
  // The data is rebuilt only when the point count changes. Each benchmark runs 1005 and then
  // 250001, so every size switch refills all points.
  if (s.NbPts() != nPoints) {
    s.SetNbPts(nPoints);
    s.SetCurveState(1, true);
    aDataAngle1.resize(size_t(nPoints));
    aDataAngle2.resize(size_t(nPoints));
    for (int32_t i = 0; i < nPoints; ++i) {
      // A sine of amplitude 40, advancing 0.04 rad per point, rounded to a whole multiple of
      // kDegreesPerCount.
      const double a1 = std::round(40 * std::sin(i * 0.04) / kDegreesPerCount) * kDegreesPerCount;
      // A ramp of 0.17578125 per point that wraps below 340: point 1934 gives about 339.96, and
      // point 1935 goes back to about 0.14.
      const double a2 = std::fmod(i * 0.17578125, 340.0);
      aDataAngle1[size_t(i)] = a1;
      aDataAngle2[size_t(i)] = a2;
      // Both curves share the x values of 10 ms steps, so point 1004 is at 10.04 s and point
      // 250000 is at 2500 s.
      s.SetXData(0, i, i * 0.01);
      s.SetXData(1, i, i * 0.01);
      s.SetYData(0, i, a1);
      s.SetYData(1, i, a2);
    }
  }
  return *chart;
}

std::string Scratch(const char* szName) {
  // One folder serves the whole process; each benchmark overwrites its own file name in it on
  // every iteration.
  static QTemporaryDir dir;
  return QDir(dir.path()).filePath(szName).toStdString();
}

// The run saved as an acquisition file at Path.
void SaveRun(const std::string& Path, TChart2D& Chart) {
  TAcqFile file = TAcqFile::ForWriting(Path);
  TransferAcqFile(file, Chart, true);
  file.Commit();
}

void BM_SaveAcqFile(benchmark::State& state) {
  TChart2D& chart = Chart(int32_t(state.range(0)));
  // The save and open benchmarks use the same file name, so each open benchmark first writes its
  // own copy.
  const std::string path = Scratch("run.vlx");
  for (auto _ : state)
    SaveRun(path, chart);
  // This counts a 28-byte header plus two 8-byte values per point. For 1005 points that is 28 + 16
  // × 1005 = 16108 bytes per iteration.
  state.SetBytesProcessed(int64_t(state.iterations()) * (28 + 16 * state.range(0)));
}

void BM_OpenAcqFile(benchmark::State& state) {
  TChart2D& chart = Chart(int32_t(state.range(0)));
  const std::string path = Scratch("run.vlx");
  // The file is written once, outside the timed loop. Each iteration then reads that file back
  // into the same chart, so its point count stays at the argument.
  SaveRun(path, chart);
  for (auto _ : state) {
    TAcqFile file = TAcqFile::ForReading(path);
    TransferAcqFile(file, chart, false);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * (28 + 16 * state.range(0)));
}

// An export of the run into a scratch file of that name, its rows counted.
void TimeExport(benchmark::State& state, const char* szName,
                void (*Write)(const std::string&, TChart2D&)) {
  TChart2D& chart = Chart(int32_t(state.range(0)));
  const std::string path = Scratch(szName);
  for (auto _ : state)
    Write(path, chart);
  // This counts one row fewer than the points: 1004 per iteration for 1005 points.
  state.SetItemsProcessed(int64_t(state.iterations()) * (state.range(0) - 1));
}

void BM_TextExport(benchmark::State& state) {
  TimeExport(state, "data.txt", WriteTextExport);
}

void BM_RegressiExport(benchmark::State& state) {
  TimeExport(state, "data.rw3", WriteRegressiExport);
}

void BM_ExcelExport(benchmark::State& state) {
  TimeExport(state, "data.xls", WriteExcelExport);
}

} // namespace

BENCHMARK(BM_SaveAcqFile)->Arg(1005)->Arg(250001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAcqFile)->Arg(1005)->Arg(250001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextExport)->Arg(1005)->Arg(250001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegressiExport)->Arg(1005)->Arg(250001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelExport)->Arg(1005)->Arg(250001)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
