#pragma once
// Runs the analysis tests generate: an analytic or integrated motion, sampled
// at a fixed step, with a seeded Gaussian noise, rounded to encoder counts as
// the board delivers them.

#include "analysis/Series.h"

#include <cmath>
#include <cstdint>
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
inline double Pendulum(double t, double dRest = 0) {
  return dRest + 30 * std::exp(-t / 20) * std::cos(2 * PI * t / 1.5);
}

// theta'' = -w0^2 theta - damping(theta'), from theta = A0 at rest, integrated
// by fourth-order Runge-Kutta at 1 ms and sampled every 10 ms.
inline std::vector<double> IntegrateMotion(const std::function<double(double)>& damping,
                                           double dDuration, double dNoise, uint32_t nSeed) {
  const double w2 = std::pow(2 * PI / 1.5, 2), h = 0.001;
  auto acc = [&](double x, double v) { return -w2 * x - damping(v); };
  double x = 30, v = 0;
  std::vector<double> exact;
  const auto n = std::size_t(std::llround(dDuration / 0.01)) + 1;
  for (std::size_t i = 0; i < n; ++i) {
    exact.push_back(x);
    for (int k = 0; k < 10; ++k) {
      const double k1x = v, k1v = acc(x, v);
      const double k2x = v + h / 2 * k1v, k2v = acc(x + h / 2 * k1x, v + h / 2 * k1v);
      const double k3x = v + h / 2 * k2v, k3v = acc(x + h / 2 * k2x, v + h / 2 * k2v);
      const double k4x = v + h * k3v, k4v = acc(x + h * k3x, v + h * k3v);
      x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
      v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
  }
  return SampleMotion([&](double t) { return exact[std::size_t(std::llround(t / 0.01))]; },
                      dDuration, dNoise, nSeed);
}
