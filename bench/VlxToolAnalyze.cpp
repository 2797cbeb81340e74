// `vlxtool analyze` of a class's runs: 30 files of the longest run (2500 s at
// 10 ms, 250 004 points), read, both angles analysed, one table written.

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "files/OpenSaveExport.h"
#include "vlxtool/VlxTool.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

// Thirty runs of 250004 points each; the last point is at 2500.03 s.
constexpr int RUNS = 30;
constexpr int32_t POINTS = 250004;

QApplication& App() {
  static int argc = 1;
  static char name[] = "VlxToolAnalyze";
  static char* argv[] = {name, nullptr};
  // This runs on every call, but it only matters before the static application is first
  // constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// Each student's two pendulums a little different: their periods, their
// damping and their start, both angles rounded to counts.
const std::vector<std::string>& ClassFiles() {
  // This is declared before the file list, so the folder outlives it and holds the files until the
  // process exits.
  static QTemporaryDir dir;
  static const std::vector<std::string> files = [] {
    // The application must exist before the chart widget is made.
    App();
    std::vector<std::string> names;
    // One chart is reused for all thirty runs; each run overwrites every point before it is saved.
    TChart2D chart;
    TSignal& s = *chart.Signal();
    s.SetNbPts(POINTS);
    s.SetCurveState(1, true);
    aDataAngle1.resize(size_t(POINTS));
    aDataAngle2.resize(size_t(POINTS));
    for (int k = 0; k < RUNS; ++k) {
      // Run 0 has T = 1.4, tau = 600 and a0 = 20; run 29 has T = 1.69, tau = 1760 and a0 = 49.
      const double T = 1.4 + 0.01 * k, tau = 600 + 40 * k, a0 = 20 + k;
      for (int32_t i = 0; i < POINTS; ++i) {
        const double t = i * 0.01;
        const double a1 = a0 * std::exp(-t / tau) * std::cos(2 * std::numbers::pi * t / T);
        // The second angle has 0.6 of the amplitude, damping 1.3 times slower and a period 1.02
        // times longer.
        const double a2 =
            0.6 * a0 * std::exp(-t / (1.3 * tau)) * std::sin(2 * std::numbers::pi * t / (1.02 * T));
        aDataAngle1[size_t(i)] = std::round(a1 / kDegreesPerCount) * kDegreesPerCount;
        aDataAngle2[size_t(i)] = std::round(a2 / kDegreesPerCount) * kDegreesPerCount;
        s.SetXData(0, i, t);
        s.SetXData(1, i, t);
        s.SetYData(0, i, aDataAngle1[size_t(i)]);
        s.SetYData(1, i, aDataAngle2[size_t(i)]);
      }
      // The files are named run0.vlx to run29.vlx; each is written right after its points are
      // filled.
      names.push_back(QDir(dir.path()).filePath(QStringLiteral("run%1.vlx").arg(k)).toStdString());
      TAcqFile file = TAcqFile::ForWriting(names.back());
      TransferAcqFile(file, chart, true);
      file.Commit();
    }
    return names;
  }();
  return files;
}

void Analyze(benchmark::State& state, std::vector<std::string> options) {
  // The tool's arguments are built in this order: "analyze", the options, the thirty files, then
  // -o with the output path.
  std::vector<std::string> args = {"analyze"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), ClassFiles().begin(), ClassFiles().end());
  // This is shared by both benchmarks; summary.csv is overwritten on every iteration.
  static QTemporaryDir out;
  args.push_back("-o");
  args.push_back(QDir(out.path()).filePath(QStringLiteral("summary.csv")).toStdString());
  for (auto _ : state) {
    std::ostringstream o, e;
    // A non-OK result marks the benchmark as failed, with the tool's error stream as the message.
    if (RunVlxTool(args, o, e) != VLXTOOL_OK) state.SkipWithError(e.str().c_str());
  }
  // This counts thirty files analysed per iteration.
  state.SetItemsProcessed(state.iterations() * RUNS);
}

void BM_AnalyzeClass(benchmark::State& state) {
  Analyze(state, {});
}
BENCHMARK(BM_AnalyzeClass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AnalyzeClassWithFit(benchmark::State& state) {
  Analyze(state, {"--fit", "damped-sine"});
}
BENCHMARK(BM_AnalyzeClassWithFit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
