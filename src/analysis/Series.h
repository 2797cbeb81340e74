#pragma once
// What every analysis works on: one angle series sampled at a fixed time
// step, and whether it can be analysed. Plain C++: no Qt here.

#include "base/Message.h"

#include <cmath>
#include <cstddef>
#include <span>

// One encoder count: 360/2048 degrees.
constexpr double ANGLE_QUANTUM_DEG = 360.0 / 2048.0;
// Standard uncertainty of one quantised sample: a rounding error spread evenly
// over one count, q/sqrt(12).
inline const double SAMPLE_UNCERTAINTY_DEG = ANGLE_QUANTUM_DEG / std::sqrt(12.0);

// Samples Values[i] taken at dStartTime + i * dTimeStep seconds. The values
// are not owned: the series is a view on the caller's array.
struct TSeries {
  std::span<const double> Values;
  double dTimeStep = 0.01;
  double dStartTime = 0;
  // Standard uncertainty of one sample, in the unit of the values.
  double dSampleUncertainty = SAMPLE_UNCERTAINTY_DEG;

  std::size_t Size() const { return Values.size(); }
  double Time(std::size_t i) const { return dStartTime + double(i) * dTimeStep; }
  double EndTime() const { return Values.empty() ? dStartTime : Time(Values.size() - 1); }
};

// Empty when dTimeStep is a positive number, otherwise why not.
TMessage CheckTimeStep(double dTimeStep);

// Empty when S can be analysed, otherwise why not: fewer than nMinimum
// samples, a time step that is not a positive number, a sample that is not a
// finite number, or (with bNeedVariation) all samples equal.
TMessage CheckSeries(const TSeries& S, std::size_t nMinimum, bool bNeedVariation);
