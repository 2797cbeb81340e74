// A whole unpaced run through the board wrappers and the simulated board: the
// cost the program adds per sample on top of the board's own pacing.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"

namespace {

void BM_UnpacedRun(benchmark::State& state) {
  setenv("VORLINA_UNPACED", "1", 1);
  ResetAcquisitionState();
  BoardInit();
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  const auto nSamples = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    BoardSetAcqNbPts(nSamples / 4);
    BoardStart();
    for (int32_t i = 0; i < nSamples; ++i)
      BoardAcquireSample(1);
    BoardStop();
    benchmark::DoNotOptimize(aAngle);
  }
  state.SetItemsProcessed(state.iterations() * nSamples);
  BoardClose();
}

} // namespace

BENCHMARK(BM_UnpacedRun)->Arg(1004)->Arg(250004);
BENCHMARK_MAIN();
