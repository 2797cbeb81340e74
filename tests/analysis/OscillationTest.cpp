// The landmarks of an oscillation against the motion they come from: each
// crossing time's and each extreme's stated uncertainty against their scatter
// over seeds, the extremes' bias, and the noise level they are built on.

#include "analysis/Oscillation.h"
#include "analysis/Noise.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

// The damped pendulum 30 e^(-t/20) cos(w t) of the fixtures, for a period off
// the sample grid.
struct TDamped {
  double dPeriod;
  double operator()(double t) const { return Pendulum(t, 0, dPeriod); }
  double w() const { return 2 * PI / dPeriod; }
  // Its zeros, at w t = pi/2 + k pi whatever the decay, and its slope there.
  double Zero(int k) const { return (PI / 2 + k * PI) / w(); }
  double SlopeAtZero(int k) const {
    return -30 * std::exp(-Zero(k) / 20) * w() * std::sin(w() * Zero(k));
  }
  // Its extremes, where tan(w t) = -1/(w tau).
  double Extreme(int k) const { return (k * PI - std::atan(1 / (w() * 20))) / w(); }
};

} // namespace

// Below one count of noise the samples' rounding and their noise add up, and
// their third differences are whole counts; well above it the noise is all.
TEST(Oscillation, NoiseLevelIsTheScatterOfOneSample) {
  for (const double noise : {0.02, 0.05, 0.2}) {
    for (const double T : OFF_GRID_PERIODS) {
      const TDamped f{T};
      const std::vector<double> v = SampleMotion(f, 20, noise, 11);
      double sum2 = 0;
      for (std::size_t i = 0; i < v.size(); ++i)
        sum2 += std::pow(v[i] - f(double(i) * 0.01), 2);
      const double scatter = std::sqrt(sum2 / double(v.size()));
      EXPECT_NEAR(NoiseLevel(SeriesOf(v)) / scatter, 1, 0.05) << noise << " at T = " << T;
    }
  }
  // A spike or a slip is no noise.
  std::vector<double> v = SampleMotion(TDamped{1.5037}, 20, 0.2, 12);
  const double clean = NoiseLevel(SeriesOf(v));
  v[700] += 90;
  for (std::size_t i = 1200; i < v.size(); ++i)
    v[i] += 45;
  EXPECT_NEAR(NoiseLevel(SeriesOf(v)) / clean, 1, 0.02);
}

// The crossing times and the extremes of the damped pendulum with the
// board's noise, over 60 seeds: each one's stated u within 20 % of its
// scatter (a u wider by sqrt(2) fails). A crossing time is stated for the
// rest level found; that level's own error, common to every crossing of a run
// and taken out by the period's fit, is taken out here by the true slope.
TEST(Oscillation, CrossingTimesAndExtremesStateTheirOwnScatter) {
  for (const double noise : {0.05, 0.2}) {
    for (const double T : OFF_GRID_PERIODS) {
      const TDamped f{T};
      TSpreadByIndex crossings, extremes;
      for (uint32_t seed = 1; seed <= 60; ++seed) {
        const std::vector<double> v = SampleMotion(f, 20, noise, seed);
        const TOscillation o = FindOscillation(SeriesOf(v));
        ASSERT_TRUE(o) << o.Reason;
        crossings.AddSeed();
        for (const TCrossing& c : o.aCrossings) {
          const int k = int(std::lround((c.dTime - f.Zero(0)) / (T / 2)));
          const double slope = f.SlopeAtZero(k);
          ASSERT_EQ(c.bRising, slope > 0);
          crossings.Add(c.dTime - f.Zero(k) - o.dRestLevel / slope, c.dUncertainty);
        }
        extremes.AddSeed();
        for (const TExtreme& e : o.aExtremes) {
          const int k = int(std::lround(e.dTime / (T / 2)));
          extremes.Add(e.dValue - f(f.Extreme(k)), e.dUncertainty);
        }
      }
      const double rc = crossings.StatedOverSpread(), re = extremes.StatedOverSpread();
      EXPECT_GT(rc, 0.8) << "crossings, noise " << noise << " at T = " << T;
      EXPECT_LT(rc, 1.25) << "crossings, noise " << noise << " at T = " << T;
      EXPECT_GT(re, 0.8) << "extremes, noise " << noise << " at T = " << T;
      EXPECT_LT(re, 1.25) << "extremes, noise " << noise << " at T = " << T;
    }
  }
}

namespace {

// The extremes of IntegratePendulum's motion (time, value), from the same
// integration at 1 ms, each refined between its steps by the parabola through
// three (whose error there is some 1e-10 of the amplitude).
std::vector<std::pair<double, double>> PendulumExtremes(double dT0, double dA0, double dTau,
                                                        double dDuration) {
  const double w2 = std::pow(2 * PI / dT0, 2), h = 0.001;
  std::vector<double> xs = RungeKutta(
      dA0 * PI / 180, [&](double x, double v) { return -w2 * std::sin(x) - v / dTau; }, dDuration,
      1);
  for (double& x : xs)
    x = x * 180 / PI;
  std::vector<std::pair<double, double>> extremes;
  for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
    const double a = xs[i - 1], b = xs[i], c = xs[i + 1];
    if ((b - a) * (c - b) <= 0 && a != c) {
      const double d = 0.5 * (a - c) / (a - 2 * b + c);
      extremes.push_back({(double(i) + d) * h, b - 0.25 * (a - c) * d});
    }
  }
  return extremes;
}

} // namespace

// The swings of a pendulum released at 35 to 45 degrees, over 40 periods:
// each extreme's error in its own uncertainties, averaged over every extreme
// of 30 seeds, is no bias beyond a tenth of the uncertainty (a parabola over
// a sixteenth of the period either side reads a seventh low), and the
// amplitudes together not a twentieth.
TEST(Oscillation, ExtremesAreUnbiased) {
  double sumAll = 0;
  int nAll = 0;
  for (const double T : OFF_GRID_PERIODS) {
    double sum = 0;
    int n = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      const double A0 = 35 + seed % 11;
      const std::vector<double> v = IntegratePendulum(T, A0, 25, 40 * T, 0.05, seed);
      const auto truth = PendulumExtremes(T, A0, 25, 40 * T);
      const TOscillation o = FindOscillation(SeriesOf(v));
      ASSERT_TRUE(o) << o.Reason;
      ASSERT_GT(o.aExtremes.size(), 76u) << T;
      for (const TExtreme& e : o.aExtremes) {
        const auto nearest = std::min_element(truth.begin(), truth.end(), [&](auto& a, auto& b) {
          return std::abs(a.first - e.dTime) < std::abs(b.first - e.dTime);
        });
        ASSERT_LT(std::abs(nearest->first - e.dTime), 0.01) << T;
        const double error = (e.dValue - nearest->second) * (e.bMaximum ? 1 : -1);
        sum += error / e.dUncertainty;
        ++n;
      }
    }
    EXPECT_LT(std::abs(sum / n), 0.1) << "at T = " << T << ", over " << n << " extremes";
    sumAll += sum;
    nAll += n;
  }
  EXPECT_LT(std::abs(sumAll / nAll), 0.05) << "over " << nAll << " extremes";
}
