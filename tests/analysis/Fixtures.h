#pragma once
// Runs the analysis tests generate: an analytic or integrated motion, sampled
// at a fixed step, with a seeded Gaussian noise, rounded to encoder counts as
// the board delivers them.

#include "analysis/Series.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

constexpr double PI = std::numbers::pi;

inline double Quantise(double dAngle) {
  return std::round(dAngle / ANGLE_QUANTUM_DEG) * ANGLE_QUANTUM_DEG;
}

// f(t) at t = i * dt for i in [0, duration/dt], noise added before rounding.
inline std::vector<double> SampleMotion(const std::function<double(double)>& f, double dDuration,
                                        double dNoise = 0, uint32_t nSeed = 1, double dt = 0.01) {
  std::mt19937 rng(nSeed);
  std::normal_distribution<double> noise(0.0, 1.0);
  const auto n = std::size_t(std::llround(dDuration / dt)) + 1;
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = Quantise(f(double(i) * dt) + (dNoise > 0 ? dNoise * noise(rng) : 0.0));
  return v;
}

inline TSeries SeriesOf(const std::vector<double>& v, double dt = 0.01) {
  TSeries s;
  s.Values = v;
  s.dTimeStep = dt;
  return s;
}

// The damped pendulum of the accuracy targets: T = 1.5 s, tau = 20 s, 30 deg
// at the start.
inline double Pendulum(double t, double dRest = 0, double dPeriod = 1.5) {
  return dRest + 30 * std::exp(-t / 20) * std::cos(2 * PI * t / dPeriod);
}

// Periods off the 10 ms sample grid, short, middling and long: each crossing
// of the rest level falls at another place between two samples.
inline constexpr double OFF_GRID_PERIODS[] = {0.7311, 1.5037, 2.0173};

// Two angles as a calculation reads them, unrounded: angle 1 swings 0 … 65° about a rest level
// of 32° with a period off the sample grid, angle 2 drifts slowly, both off any round value.
struct TSwing {
  std::vector<double> a1, a2;
  double dt = 0.01;
  explicit TSwing(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(i) * dt;
      a1.push_back(32.0 + 33.0 * std::cos(2 * PI * t / 1.37 + 0.3));
      a2.push_back(0.7 * t - 5.1);
    }
  }
};

// x'' = acc(x, x') from x0 at rest, integrated by fourth-order Runge-Kutta at 1 ms; x every
// nSteps ms (10: the sample step) over dDuration, both ends included.
inline std::vector<double> RungeKutta(double x0, const std::function<double(double, double)>& acc,
                                      double dDuration, int nSteps = 10) {
  const double h = 0.001;
  double x = x0, v = 0;
  std::vector<double> exact;
  const auto n = std::size_t(std::llround(dDuration / (h * nSteps))) + 1;
  for (std::size_t i = 0; i < n; ++i) {
    exact.push_back(x);
    for (int k = 0; k < nSteps; ++k) {
      const double k1x = v, k1v = acc(x, v);
      const double k2x = v + h / 2 * k1v, k2v = acc(x + h / 2 * k1x, v + h / 2 * k1v);
      const double k3x = v + h / 2 * k2v, k3v = acc(x + h / 2 * k2x, v + h / 2 * k2v);
      const double k4x = v + h * k3v, k4v = acc(x + h * k3x, v + h * k3v);
      x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
      v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
  }
  return exact;
}

// theta'' = -w0^2 theta - damping(theta'), from theta = A0 at rest, integrated
// by fourth-order Runge-Kutta at 1 ms and sampled every 10 ms.
inline std::vector<double> IntegrateMotion(const std::function<double(double)>& damping,
                                           double dDuration, double dNoise, uint32_t nSeed) {
  const double w2 = std::pow(2 * PI / 1.5, 2);
  const std::vector<double> exact = RungeKutta(
      30, [&](double x, double v) { return -w2 * x - damping(v); }, dDuration);
  return SampleMotion([&](double t) { return exact[std::size_t(std::llround(t / 0.01))]; },
                      dDuration, dNoise, nSeed);
}

// A motion in degrees as the board and the acquisition record it: the
// encoder's counts, brought back by one turn when they pass +-2048 (2049 ->
// 1), or, as recordings made before the wrap did, reset to 0 there.
inline std::vector<double> RecordTurns(const std::vector<double>& aTruth, bool bOldReset) {
  std::vector<double> out;
  long long nLast = 0;
  long long nCount = 0;
  for (double x : aTruth) {
    const long long nNow = std::llround(x / ANGLE_QUANTUM_DEG);
    nCount += nNow - nLast;
    nLast = nNow;
    if (nCount > 2048 || nCount < -2048) {
      if (bOldReset)
        nCount = 0;
      else
        nCount += nCount > 0 ? -2048 : 2048;
    }
    out.push_back(double(nCount) * ANGLE_QUANTUM_DEG);
  }
  return out;
}

// A pendulum of any amplitude, theta'' = -w0^2 sin(theta) - theta'/tau (theta
// in rad), from dA0 degrees at rest, integrated by fourth-order Runge-Kutta at
// 1 ms and sampled every 10 ms with the noise and rounding of SampleMotion.
inline std::vector<double> IntegratePendulum(double dT0, double dA0, double dTau, double dDuration,
                                             double dNoise, uint32_t nSeed) {
  const double w2 = std::pow(2 * PI / dT0, 2);
  std::vector<double> exact = RungeKutta(
      dA0 * PI / 180, [&](double x, double v) { return -w2 * std::sin(x) - v / dTau; }, dDuration);
  for (double& x : exact)
    x = x * 180 / PI;
  return SampleMotion([&](double t) { return exact[std::size_t(std::llround(t / 0.01))]; },
                      dDuration, dNoise, nSeed);
}

// The spread of results over seeds: their mean, their standard deviation, the
// median of the stated uncertainties and how many hold the truth within 2u.
struct TSeedSpread {
  double dMean = 0, dSpread = 0, dStatedU = 0, dWorstRelative = 0;
  int nWithin2u = 0, nRuns = 0;
};

inline TSeedSpread SpreadOver(const std::vector<std::pair<double, double>>& aValueAndU,
                              double dTruth) {
  TSeedSpread s;
  s.nRuns = int(aValueAndU.size());
  std::vector<double> us;
  for (const auto& [v, u] : aValueAndU) {
    s.dMean += v / s.nRuns;
    us.push_back(u);
    s.nWithin2u += std::abs(v - dTruth) <= 2 * u;
    s.dWorstRelative = std::max(s.dWorstRelative, std::abs(v - dTruth) / std::abs(dTruth));
  }
  for (const auto& [v, u] : aValueAndU)
    s.dSpread += (v - s.dMean) * (v - s.dMean) / (s.nRuns - 1);
  s.dSpread = std::sqrt(s.dSpread);
  std::sort(us.begin(), us.end());
  s.dStatedU = us[us.size() / 2];
  return s;
}

// Values at the same index over seeds: the rms of their stated uncertainties
// over their standard deviation, averaged over the indices that every seed has.
struct TSpreadByIndex {
  std::vector<std::vector<double>> aValues, aUncertainties;

  void AddSeed() {
    aValues.emplace_back();
    aUncertainties.emplace_back();
  }
  void Add(double v, double u) {
    aValues.back().push_back(v);
    aUncertainties.back().push_back(u);
  }
  double StatedOverSpread() const {
    std::size_t n = aValues.front().size();
    for (const auto& v : aValues)
      n = std::min(n, v.size());
    const double seeds = double(aValues.size());
    double sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
      double mean = 0, u2 = 0, var = 0;
      for (std::size_t s = 0; s < aValues.size(); ++s) {
        mean += aValues[s][k] / seeds;
        u2 += aUncertainties[s][k] * aUncertainties[s][k] / seeds;
      }
      for (const auto& v : aValues)
        var += (v[k] - mean) * (v[k] - mean) / (seeds - 1);
      sum += std::sqrt(u2 / var);
    }
    return sum / double(n);
  }
};
