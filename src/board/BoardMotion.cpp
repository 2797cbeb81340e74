#include "BoardMotion.h"

#include <cmath>
#include <numbers>

namespace {

// SplitMix64: the same numbers from a seed on every platform, which the
// standard distributions do not promise.
class TSplitMix {
public:
  explicit TSplitMix(uint64_t nSeed) : nState(nSeed) {}
  uint64_t Next() {
    uint64_t z = (nState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
  }

private:
  uint64_t nState;
};

constexpr double kCountsPerDegree = 2048.0 / 360.0;

} // namespace

TBoardMotion::TBoardMotion(uint64_t nSeed) {
  TSplitMix rng(nSeed);
  constexpr double kTwoPi = 2 * std::numbers::pi;
  dAmplitude1 = rng.Uniform(20, 45);
  dPeriod1 = rng.Uniform(1.4, 1.6);
  dDamping1 = rng.Uniform(20, 60);
  dPhase1 = rng.Uniform(0, kTwoPi);
  // Below 180 degrees, so the angle from the start of a run (up to twice this)
  // stays within the +-360 degrees the program keeps.
  dAmplitude2 = rng.Uniform(60, 170);
  dPeriod2 = rng.Uniform(16, 30);
  dPhase2 = rng.Uniform(0, kTwoPi);
}

std::array<double, 2> TBoardMotion::AnglesAt(int64_t nTimeNs) const {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  const double t = static_cast<double>(nTimeNs) * 1e-9;
  const double dAngle1 =
      dAmplitude1 * std::exp(-t / dDamping1) * std::cos(kTwoPi * t / dPeriod1 + dPhase1);
  const double dAngle2 = dAmplitude2 * std::sin(kTwoPi * t / dPeriod2 + dPhase2);
  return {dAngle1, dAngle2};
}

std::array<int32_t, 2> TBoardMotion::CountsAt(int64_t nTimeNs) const {
  const auto a = AnglesAt(nTimeNs);
  return {static_cast<int32_t>(std::floor(a[0] * kCountsPerDegree)),
          static_cast<int32_t>(std::floor(a[1] * kCountsPerDegree))};
}
