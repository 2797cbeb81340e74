/*
 * Tests ComputeSpectrum on synthetic angle series: two close modes and their beat, a single sine
 * on its zero-padded grid, refused inputs, ranges that do not oscillate, and stated frequency
 * uncertainties against the scatter over noise seeds. A result converts to false on failure and
 * carries a Reason. On success it gives the padded length, the bin width, the magnitude spectrum,
 * peaks with frequency and amplitude, a beat period that may be unknown with a reason, and a
 * method text.
 */
#include "analysis/Spectrum.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

TEST(Spectrum, CoupledPendulumsTwoModesAndTheirBeat) {
  // 0.700 Hz and 0.735 Hz over 100 s are 0.035 Hz apart, which gives a beat of 1/0.035, about 28.6
  // s. The tolerance is about 0.29 s.
  const std::vector<double> v = SampleMotion(
      [](double t) {
        return 15 * std::cos(2 * PI * 0.700 * t) + 15 * std::cos(2 * PI * 0.735 * t);
      },
      100, 0.05, 8);
  const TSpectrumResult r = ComputeSpectrum(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  ASSERT_EQ(r.aPeaks.size(), 2u);
  double lo = std::min(r.aPeaks[0].Frequency.dValue, r.aPeaks[1].Frequency.dValue);
  double hi = std::max(r.aPeaks[0].Frequency.dValue, r.aPeaks[1].Frequency.dValue);
  EXPECT_NEAR(lo, 0.700, 0.001);
  EXPECT_NEAR(hi, 0.735, 0.001);
  ASSERT_TRUE(r.BeatPeriod.Known()) << r.BeatPeriod.WhyNot;
  EXPECT_NEAR(r.BeatPeriod.dValue, 1 / 0.035, 0.01 / 0.035);
  for (const TSpectrumPeak& p : r.aPeaks)
    EXPECT_NEAR(p.dAmplitude, 15, 0.6);
}

TEST(Spectrum, OneSineOnePeakNoBeat) {
  const std::vector<double> v =
      SampleMotion([](double t) { return 3 + 20 * std::sin(2 * PI * t / 1.5); }, 30, 0.05, 1);
  const TSpectrumResult r = ComputeSpectrum(SeriesOf(v));
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_EQ(r.nPadded, 8192u); // the power of two at least 2 x 3001
  // 1/(8192 * 0.01) is about 0.0122 Hz per bin. The peak is still required to lie within 2e-4 Hz
  // of 1/1.5, so peaks are located far finer than one bin.
  EXPECT_DOUBLE_EQ(r.dBinWidth, 1 / (8192 * 0.01));
  EXPECT_EQ(r.aMagnitude.size(), 8192u / 2 + 1);
  ASSERT_EQ(r.aPeaks.size(), 1u);
  EXPECT_NEAR(r.aPeaks[0].Frequency.dValue, 1 / 1.5, 2e-4);
  EXPECT_NEAR(r.aPeaks[0].dAmplitude, 20, 0.4);
  EXPECT_FALSE(r.BeatPeriod.Known());
  EXPECT_FALSE(r.BeatPeriod.WhyNot.Empty());
  // The mean is removed: nothing left at zero frequency.
  EXPECT_LT(r.aMagnitude[0], 0.1);
}

TEST(Spectrum, BadInputSaysWhy) {
  // One sample differs and one is NaN, so the series is not flat, and the NaN alone must cause the
  // refusal.
  std::vector<double> nanRun(500, 1.0);
  nanRun[0] = 2;
  nanRun[7] = NAN;
  const std::vector<double>& nan = nanRun;
  // A constant series leaves nothing once its mean is removed, and three samples are too few.
  const std::vector<double> flat(500, 1.0), few = {1, 2, 3};
  for (const std::vector<double>* v : {&nan, &flat, &few}) {
    const TSpectrumResult r = ComputeSpectrum(SeriesOf(*v));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.Reason.Empty());
    EXPECT_TRUE(r.aPeaks.empty());
    EXPECT_FALSE(r.BeatPeriod.Known());
  }
}

TEST(Spectrum, TwoModesCloserThanTheWindowsLobeAreToldApart) {
  // 0.700 and 0.705 Hz over 300 s: 1.5 bins of the range apart, one peak of
  // the windowed spectrum; equal modes (full beats) and unequal ones.
  for (double a2 : {15.0, 6.0}) {
    const std::vector<double> v = SampleMotion(
        [&](double t) {
          return 15 * std::cos(2 * PI * 0.700 * t) + a2 * std::cos(2 * PI * 0.705 * t + 1);
        },
        300, 0.05, 8);
    const TSpectrumResult r = ComputeSpectrum(SeriesOf(v));
    ASSERT_TRUE(r) << r.Reason;
    ASSERT_EQ(r.aPeaks.size(), 2u) << a2;
    const TSpectrumPeak& lo =
        r.aPeaks[0].Frequency.dValue < r.aPeaks[1].Frequency.dValue ? r.aPeaks[0] : r.aPeaks[1];
    // Peaks are not sorted by frequency, so the other peak is picked by comparing addresses.
    const TSpectrumPeak& hi = &lo == &r.aPeaks[0] ? r.aPeaks[1] : r.aPeaks[0];
    EXPECT_NEAR(lo.Frequency.dValue, 0.700, 3 * lo.Frequency.dUncertainty) << a2;
    EXPECT_NEAR(hi.Frequency.dValue, 0.705, 3 * hi.Frequency.dUncertainty) << a2;
    // The fit separating the modes states a frequency uncertainty below 1e-5 Hz, far under the
    // 1/300 Hz resolution of the run.
    EXPECT_LT(hi.Frequency.dUncertainty, 1e-5);
    EXPECT_NEAR(lo.dAmplitude, 15, 0.05);
    EXPECT_NEAR(hi.dAmplitude, a2, 0.05);
    ASSERT_TRUE(r.BeatPeriod.Known()) << r.BeatPeriod.WhyNot;
    // A difference of 0.005 Hz gives a beat of 1/0.005 = 200 s.
    EXPECT_NEAR(r.BeatPeriod.dValue, 200, 3 * r.BeatPeriod.dUncertainty);
    // The method text must name the two-sine fit used for modes that the window does not separate.
    EXPECT_NE(r.szMethod.find("two sines"), std::string::npos) << r.szMethod;
  }
}

TEST(Spectrum, NoPeakForARangeThatDoesNotOscillate) {
  struct TCase {
    const char* name;
    std::function<double(double)> f;
    double noise;
  } cases[] = {
      {"a parabola", [](double t) { return 0.5 * t * t; }, 0},
      {"a noisy parabola", [](double t) { return 3 * t * t; }, 0.05},
      {"a rise towards a level", [](double t) { return 90 - 90 * std::exp(-t / 4); }, 0},
      {"a still angle flickering by a count", [](double) { return 0.3; }, ANGLE_QUANTUM_DEG},
  };
  for (const TCase& c : cases) {
    const std::vector<double> v = SampleMotion(c.f, 20, c.noise, 3);
    const TSpectrumResult r = ComputeSpectrum(SeriesOf(v));
    EXPECT_FALSE(r) << c.name << ": " << (r.aPeaks.empty() ? 0 : r.aPeaks[0].Frequency.dValue);
    EXPECT_TRUE(r.aPeaks.empty()) << c.name;
    // Each non-oscillating case must be refused, with no peaks and a reason containing "does not
    // oscillate".
    EXPECT_NE(r.Reason.Str().find("does not oscillate"), std::string::npos)
        << c.name << ": " << r.Reason;
  }
}

TEST(Spectrum, StatedFrequencyUncertaintyMatchesTheSpreadOverSeeds) {
  // The truth within 2u in at least 90 % of the seeds, and the mean stated u
  // within 30 % of the spread: for one sine off the bins and the sample grid,
  // a damped pendulum, and each of two close modes.
  struct TCase {
    const char* name;
    std::function<double(double)> f;
    double duration;
    // truth[k] is compared with aPeaks[k], so peaks are expected to come strongest first.
    std::vector<double> truth; // by amplitude, the strongest first
  } cases[] = {
      {"one sine",
       [](double t) { return 3 + 20 * std::sin(2 * PI * t / 1.537 + 0.2); },
       30,
       {1 / 1.537}},
      {"a damped pendulum", [](double t) { return Pendulum(t); }, 20, {1 / 1.5}},
      {"two close modes",
       [](double t) {
         return 15 * std::cos(2 * PI * 0.700 * t) + 6 * std::cos(2 * PI * 0.705 * t + 1);
       },
       300,
       {0.700, 0.705}},
  };
  for (const TCase& c : cases) {
    // The 300 s runs use 20 seeds and the others 50, with seeds starting at 200.
    const int nSeeds = c.duration > 100 ? 20 : 50;
    for (std::size_t k = 0; k < c.truth.size(); ++k) {
      std::vector<double> f, u;
      int nInside = 0;
      for (int seed = 0; seed < nSeeds; ++seed) {
        const std::vector<double> v = SampleMotion(c.f, c.duration, 0.3, uint32_t(200 + seed));
        const TSpectrumResult r = ComputeSpectrum(SeriesOf(v));
        ASSERT_TRUE(r) << c.name << " " << seed << ": " << r.Reason;
        ASSERT_EQ(r.aPeaks.size(), c.truth.size()) << c.name << " " << seed;
        const TQuantity& q = r.aPeaks[k].Frequency;
        f.push_back(q.dValue);
        u.push_back(q.dUncertainty);
        // Counts the seeds whose truth lies within twice the stated uncertainty.
        nInside += std::abs(q.dValue - c.truth[k]) <= 2 * q.dUncertainty;
      }
      double mean = 0, meanU = 0, var = 0;
      for (std::size_t i = 0; i < f.size(); ++i)
        mean += f[i] / double(f.size()), meanU += u[i] / double(f.size());
      for (double x : f)
        var += (x - mean) * (x - mean) / double(f.size() - 1);
      EXPECT_GE(nInside, 0.9 * nSeeds) << c.name << " peak " << k;
      // The mean stated uncertainty must lie between 0.7 and 1.3 times that spread.
      EXPECT_NEAR(meanU / std::sqrt(var), 1.0, 0.3)
          << c.name << " peak " << k << ": stated " << meanU << ", spread " << std::sqrt(var);
    }
  }
}
