// The chart's full refresh beside a widely used Qt plotting library drawing the
// same data at the same size: two angle curves against time from the simulated
// board's motion, 250,004 and 1,000,000 samples each, on a 1920 x 1080 control,
// no antialiasing, no axes, grid or margins on either side. Each side renders
// into its own image (MyBitmap and MyAuxBitmap here, the peer's paint buffer
// and widget there) under the offscreen platform. After the runs a summary gives
// both medians and their ratio; the aim is a ratio of at most 0.5.
//
// Repetitions are interleaved at random by default so that both sides see the
// same load on a shared machine.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QVector>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardMotion.h"
#include "chart/Chart2D.h"
#include "chart/Grid.h"
#include "chart/Rules.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kTimeStep = 0.01; // seconds, the program's default
constexpr int kRepetitions = 15;

// The controls of each size, made on first use and kept for every repetition.
// main owns them and destroys them before the application object: widgets
// left to static destruction would outlive the platform they were made on.
struct TControls {
  std::map<int, std::unique_ptr<TChart2D>> Charts;
  std::map<int, std::unique_ptr<QCustomPlot>> Peers;
};
TControls* Controls = nullptr;

// Two angle traces as a run records them: time in seconds, and each encoder's
// angle since the start of the run in degrees, quantised to 2048 counts a turn.
struct TTraces {
  std::vector<double> Time;
  std::vector<double> Angle[2];
};

const TTraces& Traces(int n) {
  static std::map<int, TTraces> cache;
  auto [it, fresh] = cache.try_emplace(n);
  if (!fresh) return it->second;
  TTraces& t = it->second;
  const TBoardMotion motion(1);
  const auto start = motion.CountsAt(0);
  t.Time.resize(n);
  for (auto& a : t.Angle)
    a.resize(n);
  for (int i = 0; i < n; ++i) {
    const double time = i * kTimeStep;
    const auto counts = motion.CountsAt(static_cast<std::int64_t>(std::llround(time * 1e9)));
    t.Time[i] = time;
    for (int c = 0; c < 2; ++c)
      t.Angle[c][i] = (counts[c] - start[c]) * 360.0 / 2048.0;
  }
  return t;
}

// Pixels of an image that differ from its top-left corner (the background):
// a render that drew no curve would not be worth timing, and both sides should
// ink about as many.
std::int64_t InkedPixels(const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  const QRgb background = img.pixel(0, 0);
  std::int64_t n = 0;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      n += row[x] != background;
  }
  return n;
}

// The whole control is the work area, rules and grid hidden, so the curves
// cover the same pixels as the peer's axis rect without margins.
TChart2D& Chart(int n) {
  auto& chart = Controls->Charts[n];
  if (chart) return *chart;
  const TTraces& t = Traces(n);
  chart = std::make_unique<TChart2D>();
  chart->resize(kWidth, kHeight);
  TAppearance& a = *chart->Appearance();
  a.SetWorkXOrigin(0);
  a.SetWorkYOrigin(0);
  a.SetRightLane(0);
  a.SetBottomLane(0);
  chart->Rules()->SetVisible(false);
  chart->Grid()->SetActive(false);
  TSignal& s = *chart->Signal();
  s.SetNbPts(n);
  s.SetWidth(t.Time.back());
  s.SetOffsetY(-360);
  s.SetHeight(720);
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < n; ++i) {
      s.XData[c][i] = t.Time[i];
      s.YData[c][i] = t.Angle[c][i];
    }
  }
  s.Color[0] = clBlue;
  s.Color[1] = clRed;
  s.SetCurveState(1, true);
  chart->show();
  chart->Paint2D();
  return *chart;
}

QCustomPlot& Peer(int n) {
  auto& plot = Controls->Peers[n];
  if (plot) return *plot;
  const TTraces& t = Traces(n);
  plot = std::make_unique<QCustomPlot>();
  plot->resize(kWidth, kHeight);
  plot->setAntialiasedElements(QCP::aeNone);
  plot->setNotAntialiasedElements(QCP::aeAll);
  QCPAxisRect* rect = plot->axisRect();
  rect->setAutoMargins(QCP::msNone);
  rect->setMinimumMargins(QMargins());
  rect->setMargins(QMargins());
  plot->plotLayout()->setMargins(QMargins());
  for (QCPAxis* axis : rect->axes()) {
    axis->setVisible(false);
    axis->grid()->setVisible(false);
    axis->grid()->setSubGridVisible(false);
  }
  const QVector<double> keys(t.Time.begin(), t.Time.end());
  const Qt::GlobalColor colors[2] = {Qt::blue, Qt::red};
  for (int c = 0; c < 2; ++c) {
    QCPGraph* graph = plot->addGraph();
    graph->setPen(QPen(colors[c]));
    graph->setAntialiased(false);
    graph->setAdaptiveSampling(true);
    graph->setData(keys, QVector<double>(t.Angle[c].begin(), t.Angle[c].end()), true);
  }
  plot->xAxis->setRange(0, t.Time.back());
  plot->yAxis->setRange(-360, 360);
  plot->show();
  plot->replot(); // the one warm-up
  return *plot;
}

void BM_Chart2D_Paint2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TChart2D& chart = Chart(n);
  const std::int64_t inked = InkedPixels(chart.MyBitmap);
  if (inked < kWidth) {
    state.SkipWithError("the chart drew no curve");
    return;
  }
  for (auto _ : state)
    chart.Paint2D();
  state.SetItemsProcessed(state.iterations() * n * 2);
  state.counters["inked_px"] = static_cast<double>(inked);
}

void BM_QCustomPlot_Replot(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QCustomPlot& plot = Peer(n);
  const std::int64_t inked = InkedPixels(plot.toPixmap(kWidth, kHeight).toImage());
  if (inked < kWidth) {
    state.SkipWithError("the peer drew no curve");
    return;
  }
  for (auto _ : state)
    plot.replot(QCustomPlot::rpImmediateRefresh);
  state.SetItemsProcessed(state.iterations() * n * 2);
  state.counters["inked_px"] = static_cast<double>(inked);
}

BENCHMARK(BM_Chart2D_Paint2D)
    ->ArgName("N")
    ->Arg(250004)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_QCustomPlot_Replot)
    ->ArgName("N")
    ->Arg(250004)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

// The console report, then one line per size with both medians and their
// ratio, in processor time (what a loaded machine disturbs least: both sides
// draw on one thread) and in wall-clock time.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
        continue;
      const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
      const bool ours = r.run_name.function_name == "BM_Chart2D_Paint2D";
      (ours ? FOurs : FPeer)[r.run_name.args] = {r.GetAdjustedCPUTime() * toMs,
                                                 r.GetAdjustedRealTime() * toMs};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [args, ours] : FOurs) {
      const auto found = FPeer.find(args);
      if (found == FPeer.end()) continue;
      const TMedians& peer = found->second;
      const double cpu = ours.Cpu / peer.Cpu, wall = ours.Wall / peer.Wall;
      std::printf("ChartVsPeer %s: TChart2D::Paint2D %.2f ms, QCustomPlot::replot %.2f ms, "
                  "ratio %.3f (CPU medians); wall %.2f / %.2f ms, ratio %.3f; goal <= 0.5 %s\n",
                  args.c_str(), ours.Cpu, peer.Cpu, cpu, ours.Wall, peer.Wall, wall,
                  std::max(cpu, wall) <= 0.5 ? "met" : "missed");
    }
    std::fflush(stdout);
  }

private:
  struct TMedians {
    double Cpu = 0;  // ms
    double Wall = 0; // ms
  };
  std::map<std::string, TMedians> FOurs;
  std::map<std::string, TMedians> FPeer;
};

} // namespace

int main(int argc, char** argv) {
  // Interleaving on unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  int appArgc = 1; // the benchmark's flags are not the application's
  QApplication app(appArgc, argv);
  {
    TControls controls;
    Controls = &controls;
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Controls = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
