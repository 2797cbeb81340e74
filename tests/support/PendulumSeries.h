#pragma once
// Five pendulum runs of lengths 0.2 to 1.0 m as the board records them
// (floored to encoder counts, 10 ms, a trailing point left at 0), saved as
// acquisition files, for the series tests of the run layer, the tool and the
// window.

#include "run/RunRecord.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

inline constexpr double SERIES_G = 9.81;
inline const std::vector<double> SERIES_LENGTHS = {0.2, 0.4, 0.6, 0.8, 1.0};

inline TRunRecord PendulumRecord(double dLength, uint32_t nSeed, double dDuration = 30) {
  std::mt19937 rng(nSeed);
  std::uniform_real_distribution<double> amplitude(20, 45), decay(20, 60),
      phase(0, 2 * std::numbers::pi);
  const double A = amplitude(rng), tau = decay(rng), phi = phase(rng);
  const double T = 2 * std::numbers::pi * std::sqrt(dLength / SERIES_G);
  const double q = 360.0 / 2048;
  TRunRecord r;
  r.dTimeStep = 0.01;
  r.nSerialNumber = 4712;
  const auto n = std::size_t(std::llround(dDuration / r.dTimeStep));
  r.aAngle1.assign(n + 1, 0.0);
  r.aAngle2.assign(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) * r.dTimeStep;
    r.aAngle1[i] =
        std::floor(A * std::exp(-t / tau) * std::cos(2 * std::numbers::pi * t / T + phi) / q) * q;
    r.aAngle2[i] = std::floor(10 * std::sin(2 * std::numbers::pi * t / 20) / q) * q;
  }
  r.dTotalTime = double(n - 1) * r.dTimeStep;
  return r;
}

// The file name of the run of length L in a series' folder.
inline std::string PendulumFileName(double dLength) {
  return "L" + std::to_string(int(std::lround(dLength * 100))) + "cm.vlx";
}
