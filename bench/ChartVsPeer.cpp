// The chart's full refresh (every column found again, as after new data from
// the start) beside two peers drawing the same data at the same
// size: a widely used Qt plotting library (its replot) and Qt's own chart
// module (a QChart whose two QLineSeries are replaced wholesale, then rendered
// into a raster image). Two angle curves against time from the simulated
// board's motion, 250,004 to 10,000,000 samples each, on a 1920 x 1080
// control, no antialiasing, no axes, grid, legend or margins on any side.
// Qt's chart module keeps every point as a path element, so it is run at the
// two shorter lengths only. After the runs a summary gives the medians, the
// ratios and the goals: at 250,004 samples at most 0.3 of the replot, at
// 10,000,000 at most 0.05 of it, and the chart's own time at 10,000,000 at most
// 1.5 times its time at 250,004.
//
// Repetitions are interleaved at random by default so that every side sees the
// same load on a shared machine.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVector>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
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
struct TQtChartsPeer {
  std::unique_ptr<QChartView> View; // owns the chart, which owns the series
  QLineSeries* Series[2] = {nullptr, nullptr};
  QList<QPointF> Points[2]; // what each refresh replaces the series with
  QImage Image;             // the raster target
};
struct TControls {
  std::map<int, std::unique_ptr<TChart2D>> Charts;
  std::map<int, std::unique_ptr<QCustomPlot>> Peers;
  std::map<int, std::unique_ptr<TQtChartsPeer>> QtChartsPeers;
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

// A refresh with new data: both series replaced, then the view rendered into
// the image.
void QtChartsRefresh(TQtChartsPeer& peer) {
  for (int c = 0; c < 2; ++c)
    peer.Series[c]->replace(peer.Points[c]);
  QPainter painter(&peer.Image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  peer.View->render(&painter);
}

TQtChartsPeer& QtChartsPeer(int n) {
  auto& peer = Controls->QtChartsPeers[n];
  if (peer) return *peer;
  const TTraces& t = Traces(n);
  peer = std::make_unique<TQtChartsPeer>();
  auto* chart = new QChart();
  chart->legend()->hide();
  chart->setMargins(QMargins());
  chart->setBackgroundRoundness(0);
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* axisX = new QValueAxis();
  auto* axisY = new QValueAxis();
  axisX->setRange(0, t.Time.back());
  axisY->setRange(-360, 360);
  for (QValueAxis* axis : {axisX, axisY}) {
    axis->setVisible(false);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setLabelsVisible(false);
  }
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  const Qt::GlobalColor colors[2] = {Qt::blue, Qt::red};
  for (int c = 0; c < 2; ++c) {
    auto* series = new QLineSeries();
    series->setUseOpenGL(false);
    series->setPen(QPen(colors[c], 1));
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    peer->Series[c] = series;
    peer->Points[c].reserve(n);
    for (int i = 0; i < n; ++i)
      peer->Points[c].append(QPointF(t.Time[i], t.Angle[c][i]));
  }
  peer->View = std::make_unique<QChartView>(chart);
  peer->View->setRenderHint(QPainter::Antialiasing, false);
  peer->View->setFrameShape(QFrame::NoFrame);
  peer->View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  peer->View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  peer->View->resize(kWidth, kHeight);
  peer->View->show();
  // The plot area is the whole view, as the other sides' work areas.
  chart->setPlotArea(QRectF(0, 0, kWidth, kHeight));
  peer->Image = QImage(kWidth, kHeight, QImage::Format_RGB32);
  peer->Image.fill(Qt::white);
  QtChartsRefresh(*peer); // the one warm-up
  return *peer;
}

// The first sample of both curves written again, unchanged, through the
// store's setter: to the chart it is new data from the start, so the next
// Paint2D finds every column again, as the peer's replot does every time.
void TouchFirstSamples(TChart2D& chart) {
  TSignal& s = *chart.Signal();
  for (int c = 0; c < 2; ++c)
    s.SetYData(c, 0, s.YData[c][0]);
}

// A full refresh of n points a curve, Refresh() each iteration, once the side's first drawing
// (nInked pixels) is known to hold a curve: a side that drew nothing measures nothing.
template <class F>
void TimeRefresh(benchmark::State& state, int n, std::int64_t nInked, const char* szNoCurve,
                 F&& Refresh) {
  if (nInked < kWidth) {
    state.SkipWithError(szNoCurve);
    return;
  }
  for (auto _ : state)
    Refresh();
  state.SetItemsProcessed(state.iterations() * n * 2);
  state.counters["inked_px"] = static_cast<double>(nInked);
}

// A full refresh: every column of both curves found again, then drawn. This is
// the case compared with the peers.
void BM_Chart2D_Paint2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TChart2D& chart = Chart(n);
  TimeRefresh(state, n, InkedPixels(chart.MyBitmap), "the chart drew no curve", [&] {
    TouchFirstSamples(chart);
    chart.Paint2D();
  });
}

// Paint2D on unchanged data and view: the columns kept from the last build are
// drawn again, none is found. Shown apart, never compared with the peers.
void BM_Chart2D_CachedRedraw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TChart2D& chart = Chart(n);
  chart.Paint2D();
  for (auto _ : state)
    chart.Paint2D();
  state.SetItemsProcessed(state.iterations() * n * 2);
}

void BM_QCustomPlot_Replot(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QCustomPlot& plot = Peer(n);
  TimeRefresh(state, n, InkedPixels(plot.toPixmap(kWidth, kHeight).toImage()),
              "the peer drew no curve", [&] { plot.replot(QCustomPlot::rpImmediateRefresh); });
}

void BM_QtCharts_ReplaceAndRender(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TQtChartsPeer& peer = QtChartsPeer(n);
  TimeRefresh(state, n, InkedPixels(peer.Image), "Qt Charts drew no curve",
              [&] { QtChartsRefresh(peer); });
}

constexpr int kShort = 250004;
constexpr int kLong = 10000000;

BENCHMARK(BM_Chart2D_Paint2D)
    ->ArgName("N")
    ->Arg(kShort)
    ->Arg(1000000)
    ->Arg(kLong)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_Chart2D_CachedRedraw)
    ->ArgName("N")
    ->Arg(kShort)
    ->Arg(kLong)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_QCustomPlot_Replot)
    ->ArgName("N")
    ->Arg(kShort)
    ->Arg(1000000)
    ->Arg(kLong)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_QtCharts_ReplaceAndRender)
    ->ArgName("N")
    ->Arg(kShort)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

// The console report, then one line per size with every side's median and the
// chart's ratio to each peer, in processor time (what a loaded machine
// disturbs least: every side draws on one thread) and in wall-clock time, and
// the goals.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
        continue;
      const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
      const std::string& f = r.run_name.function_name;
      if (f == "BM_Chart2D_CachedRedraw") { // not a full refresh: apart
        FCached[r.run_name.args] = {r.GetAdjustedCPUTime() * toMs, r.GetAdjustedRealTime() * toMs,
                                    true};
        continue;
      }
      const int side = f == "BM_Chart2D_Paint2D" ? 0 : f == "BM_QCustomPlot_Replot" ? 1 : 2;
      FMedians[r.run_name.args][side] = {r.GetAdjustedCPUTime() * toMs,
                                         r.GetAdjustedRealTime() * toMs, true};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    static const char* const names[3] = {"TChart2D::Paint2D", "QCustomPlot::replot",
                                         "Qt Charts replace+render"};
    for (const auto& [args, sides] : FMedians) {
      const TMedians& ours = sides[0];
      if (!ours.bSet) continue;
      std::printf("ChartVsPeer %s: %s %.2f ms (wall %.2f)", args.c_str(), names[0], ours.Cpu,
                  ours.Wall);
      for (int p = 1; p < 3; ++p) {
        const TMedians& peer = sides[p];
        if (!peer.bSet) continue;
        std::printf("; %s %.2f ms (wall %.2f), ratio %.3f (wall %.3f)", names[p], peer.Cpu,
                    peer.Wall, ours.Cpu / peer.Cpu, ours.Wall / peer.Wall);
      }
      std::printf("\n");
    }
    for (const auto& [args, cached] : FCached)
      std::printf("ChartVsPeer %s: Paint2D on unchanged data (no column found, not compared) "
                  "%.2f ms (wall %.2f)\n",
                  args.c_str(), cached.Cpu, cached.Wall);
    const std::string shortArgs = "N:" + std::to_string(kShort);
    const std::string longArgs = "N:" + std::to_string(kLong);
    auto ratioGoal = [&](const std::string& args, double goal) {
      const auto found = FMedians.find(args);
      if (found == FMedians.end() || !found->second[0].bSet || !found->second[1].bSet) return;
      const TMedians& ours = found->second[0];
      const TMedians& peer = found->second[1];
      const double ratio = std::max(ours.Cpu / peer.Cpu, ours.Wall / peer.Wall);
      std::printf("Goal %s: Paint2D <= %.2f x QCustomPlot::replot (CPU and wall): %.3f, %s\n",
                  args.c_str(), goal, ratio, ratio <= goal ? "met" : "missed");
    };
    ratioGoal(shortArgs, 0.3);
    ratioGoal(longArgs, 0.05);
    const auto s = FMedians.find(shortArgs), l = FMedians.find(longArgs);
    if (s != FMedians.end() && l != FMedians.end() && s->second[0].bSet && l->second[0].bSet) {
      const double growth =
          std::max(l->second[0].Cpu / s->second[0].Cpu, l->second[0].Wall / s->second[0].Wall);
      std::printf("Goal Paint2D(%s) <= 1.5 x Paint2D(%s) (CPU and wall): %.3f, %s\n",
                  longArgs.c_str(), shortArgs.c_str(), growth, growth <= 1.5 ? "met" : "missed");
    }
    std::fflush(stdout);
  }

private:
  struct TMedians {
    double Cpu = 0;  // ms
    double Wall = 0; // ms
    bool bSet = false;
  };
  // Per size: the chart, QCustomPlot, Qt Charts.
  std::map<std::string, std::array<TMedians, 3>> FMedians;
  std::map<std::string, TMedians> FCached; // the chart's redraw on unchanged data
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
