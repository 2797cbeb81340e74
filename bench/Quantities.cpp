// A calculated quantity's column on the longest run: 2500 s at 10 ms, 250 004 samples. The
// formula has ten operations on two angles and a time column; the goal is 10 ms for the
// whole column. The rates' derivative, which a formula on ω asks for once per run, is timed
// apart.

#include "analysis/Quantities.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct TLongRun {
  std::vector<double> a1, a2;
  TLongRun() : a1(250004), a2(250004) {
    for (std::size_t i = 0; i < a1.size(); ++i) {
      const double t = double(i) * 0.01;
      a1[i] = 32 + 33 * std::exp(-t / 1500) * std::cos(2 * M_PI * t / 1.5);
      a2[i] = 0.3 * t;
    }
  }
};

const TLongRun& Run() {
  static const TLongRun r;
  return r;
}

TQuantitySet Set(const char* szFormula) {
  TQuantitySet s;
  s.aConstants = {{"L", 0.5, "m"}, {"m", 0.2, "kg"}, {"g", 9.81, "m/s2"}};
  s.aQuantities = {{"q", "", szFormula}};
  return s;
}

void Evaluate(benchmark::State& state, const char* szFormula) {
  const TQuantitySet set = Set(szFormula);
  TQuantityColumns cols;
  cols.SetSamples(Run().a1, Run().a2, 0.01);
  cols.Column(TSampleVariable::svTime); // made once per run, outside the formula's time
  for (auto _ : state) {
    TQuantityValues v = EvaluateQuantities(set, cols);
    benchmark::DoNotOptimize(v.aColumns[0].data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(Run().a1.size()));
}

// Ten operations: * - cos * / * + * * sin.
void BM_TenOperationFormula(benchmark::State& state) {
  Evaluate(state, "m*g*L*(1-cos(theta1*pi/180)) + L*t*sin(theta2)");
}
BENCHMARK(BM_TenOperationFormula)->Unit(benchmark::kMillisecond);

void BM_RatesForAFormula(benchmark::State& state) {
  const TQuantitySet set = Set("0.5*m*L^2*rad(omega1)^2");
  for (auto _ : state) {
    TQuantityColumns cols; // a fresh run: ω1 computed again
    cols.SetSamples(Run().a1, Run().a2, 0.01);
    TQuantityValues v = EvaluateQuantities(set, cols);
    benchmark::DoNotOptimize(v.aColumns[0].data());
  }
}
BENCHMARK(BM_RatesForAFormula)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
