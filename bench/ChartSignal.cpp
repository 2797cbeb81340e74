// The signal store's hot paths during a run: one sample written through the
// range-checked setters, and the store grown by one point per sample.

#include <benchmark/benchmark.h>

#include "chart/Signal.h"
#include "chart/Zoom.h"

#include <vector>

namespace {

struct Store {
  TZoom zoom{nullptr};
  TSignal signal{nullptr, &zoom};
};

void BM_SetYData(benchmark::State& state) {
  Store s;
  s.signal.SetNbPts(static_cast<int>(state.range(0)));
  const int n = s.signal.NbPts();
  int i = 0;
  double v = 0;
  for (auto _ : state) {
    s.signal.SetYData(1, i, v);
    if (++i == n) i = 0;
    v += 0.5;
  }
  benchmark::DoNotOptimize(s.signal.YData[1][0]);
}
BENCHMARK(BM_SetYData)->Arg(2048)->Arg(1000000);

void BM_SetXData(benchmark::State& state) {
  Store s;
  s.signal.SetNbPts(static_cast<int>(state.range(0)));
  const int n = s.signal.NbPts();
  int i = 0;
  for (auto _ : state) {
    s.signal.SetXData(0, i, i * 0.01);
    if (++i == n) i = 0;
  }
  benchmark::DoNotOptimize(s.signal.XData[0][0]);
}
BENCHMARK(BM_SetXData)->Arg(2048)->Arg(1000000);

// What a run does per sample once the store holds N points: grow by one,
// write the new point's time and both angles.
void BM_GrowByOnePoint(benchmark::State& state) {
  const int start = static_cast<int>(state.range(0));
  Store s;
  s.signal.SetNbPts(start);
  int n = start;
  for (auto _ : state) {
    s.signal.XData[0][n - 1] = n * 0.01;
    s.signal.XData[1][n - 1] = n * 0.01;
    s.signal.SetYData(0, n - 1, 1.0);
    s.signal.SetYData(1, n - 1, 2.0);
    s.signal.SetNbPts(++n);
    if (n >= 2 * start + 1000) {
      state.PauseTiming();
      s.signal.SetNbPts(start);
      n = start;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(s.signal.XData[0][0]);
}
BENCHMARK(BM_GrowByOnePoint)->Arg(1000)->Arg(1000000);

// For comparison: what a full copy of both curves' X and Y into snapshot
// arrays would add to every resize.
void BM_FullSnapshotCopyForComparison(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::vector<double>> data(4, std::vector<double>(n, 1.0)), copy(4);
  for (auto _ : state) {
    for (int r = 0; r < 4; ++r)
      copy[r] = data[r];
    benchmark::DoNotOptimize(copy[3].data());
  }
}
BENCHMARK(BM_FullSnapshotCopyForComparison)->Arg(1000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
