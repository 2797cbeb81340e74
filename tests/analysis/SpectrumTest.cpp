#include "analysis/Spectrum.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

TEST(Spectrum, CoupledPendulumsTwoModesAndTheirBeat) {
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
  std::vector<double> nanRun(500, 1.0);
  nanRun[0] = 2;
  nanRun[7] = NAN;
  const std::vector<double>& nan = nanRun;
  const std::vector<double> flat(500, 1.0), few = {1, 2, 3};
  for (const std::vector<double>* v : {&nan, &flat, &few}) {
    const TSpectrumResult r = ComputeSpectrum(SeriesOf(*v));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.Reason.Empty());
    EXPECT_TRUE(r.aPeaks.empty());
    EXPECT_FALSE(r.BeatPeriod.Known());
  }
}
