// The whole analysis of one angle (period, envelope, derivatives, damped-sine
// fit, spectrum) and its parts, on the longest run: 2500 s at 10 ms, 250 004
// samples of a slowly damped pendulum rounded to encoder counts.

#include "analysis/Analysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

const std::vector<double>& LongRun() {
  // Built once on the first call and shared by every benchmark; the fixed seed makes the samples
  // the same in every run.
  static const std::vector<double> run = [] {
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<double> v(250004);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double t = double(i) * 0.01;
      // A 30-degree swing with a 1.5 s period whose amplitude falls by a factor e every 1500 s: at
      // t = 1500 s it is about 11.0 degrees.
      const double a = 30 * std::exp(-t / 1500) * std::cos(2 * std::numbers::pi * t / 1.5);
      // Rounds to the nearest multiple of ANGLE_QUANTUM_DEG, as the encoder counts would.
      v[i] = std::round((a + noise(rng)) / ANGLE_QUANTUM_DEG) * ANGLE_QUANTUM_DEG;
    }
    return v;
  }();
  return run;
}

TSeries Series() {
  TSeries s;
  s.Values = LongRun();
  s.dTimeStep = 0.01;
  return s;
}

void BM_WholeAnalysis(benchmark::State& state) {
  // The copy is made before the timed loop, so only the analysis is measured.
  const TSeries s = Series();
  TAnalysisOptions o;
  o.Fit = TFitModel::fmDampedSine;
  for (auto _ : state) {
    TAngleAnalysis a = AnalyseAngle(s, o);
    // The optional fit is tested twice: it must be present and its result must also test true.
    if (!a.Period || !a.Fit || !*a.Fit || !a.Spectrum || !a.Derivative)
      state.SkipWithError("an analysis gave no result");
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_WholeAnalysis)->Unit(benchmark::kMillisecond);

void BM_PeriodAndEnvelope(benchmark::State& state) {
  const TSeries s = Series();
  for (auto _ : state) {
    // Order matters: the oscillation feeds the period, and both feed the envelope.
    const TOscillation osc = FindOscillation(s);
    const TPeriodResult p = MeasurePeriod(s, osc);
    benchmark::DoNotOptimize(MeasureEnvelope(s, osc, p));
  }
}
BENCHMARK(BM_PeriodAndEnvelope)->Unit(benchmark::kMillisecond);

void BM_Derivatives(benchmark::State& state) {
  const TSeries s = Series();
  TDerivativeOptions o;
  // Set to the generated signal's period of 1.5 s.
  o.dPeriod = 1.5;
  for (auto _ : state)
    benchmark::DoNotOptimize(Differentiate(s, o));
}
BENCHMARK(BM_Derivatives)->Unit(benchmark::kMillisecond);

void BM_DampedSineFit(benchmark::State& state) {
  const TSeries s = Series();
  for (auto _ : state)
    benchmark::DoNotOptimize(FitCurve(s, TFitModel::fmDampedSine));
}
BENCHMARK(BM_DampedSineFit)->Unit(benchmark::kMillisecond);

void BM_Spectrum(benchmark::State& state) {
  const TSeries s = Series();
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeSpectrum(s));
}
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
