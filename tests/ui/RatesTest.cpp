// View > Velocity and acceleration: ω and α on a second axis of their own, checked against a
// hand-made run whose derivatives are known, on values and on the chart's pixels.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "run/RunRecord.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

constexpr double kAmplitude = 30; // deg
constexpr double kPeriod = 2;     // s

class RatesTest : public WindowFilesTest {
protected:
  // Angle 1 = 30 sin(2 pi t / 2) over 10 s at 10 ms, angle 2 at rest: omega1 = 30 pi cos(pi t)
  // deg/s, alpha1 = -30 pi^2 sin(pi t) deg/s^2.
  void OpenSine() {
    OpenRecord(
        SampledRun(
            1000,
            [](int k) { return kAmplitude * std::sin(2 * std::numbers::pi * k * 0.01 / kPeriod); },
            [](int) { return 0.0; }),
        "sine.vlx");
  }
};

} // namespace

TEST_F(RatesTest, OmegaOfAKnownMotionIsDrawnOnItsOwnAxisAndOffLeavesTheChartAsItWas) {
  StartUp();
  OpenSine();
  TChart2D& g = *Window->MainGraph;
  EXPECT_TRUE(Window->Rates->RateCurves.Empty()) << "off by default";
  EXPECT_EQ(g.Appearance()->RightLane(), 15);
  const QImage before = g.MyBitmap.copy();

  Window->Rates->Omega1Curve->trigger();
  ASSERT_EQ(Window->Rates->RateCurves.Curves().size(), 1u);
  const auto& omega = Window->Rates->RateCurves.Curves()[0];
  EXPECT_EQ(omega.szName, "\u03C91");
  EXPECT_EQ(Window->Rates->RateCurves.Unit(), "deg/s");
  const double dMax = kAmplitude * 2 * std::numbers::pi / kPeriod; // 94.25 deg/s
  for (int k : {100, 150, 200, 250, 475}) {
    const double t = k * 0.01;
    EXPECT_NEAR(omega.Y[std::size_t(k)], dMax * std::cos(2 * std::numbers::pi * t / kPeriod),
                0.005 * dMax)
        << "t = " << t;
  }

  // On the pixels: the curve's highest point at t = 2 s, on the axis fitted to +-94.25 with 5 %
  // to spare; the axis itself at the right edge of the work area.
  const TAppearance& a = *g.Appearance();
  EXPECT_GT(a.RightLane(), 15) << "room for the axis's numbers";
  const double dOffset = -dMax - 0.1 * dMax, dSpan = 2.2 * dMax;
  const int nRow = a.WorkOrigin.Y + a.WorkHeight - 1 -
                   int(std::lround((dMax - dOffset) * (a.WorkHeight - 1) / dSpan));
  const int x = g.PixelX(2.0);
  bool bFound = false;
  for (int y = nRow - 2; y <= nRow + 2; ++y)
    bFound = bFound || g.MyBitmap.pixel(x, y) == Rgb(clGreen);
  EXPECT_TRUE(bFound) << "omega1 near row " << nRow;
  int nAbove = 0;
  for (int y = a.WorkOrigin.Y; y < nRow - 2; ++y)
    nAbove += g.MyBitmap.pixel(x, y) == Rgb(clGreen);
  EXPECT_EQ(nAbove, 0) << "nothing of it above its maximum";
  const int nAxis = a.WorkOrigin.X + a.WorkWidth;
  for (int y = a.WorkOrigin.Y + 1; y < a.WorkOrigin.Y + a.WorkHeight; y += 7)
    EXPECT_EQ(g.MyBitmap.pixel(nAxis, y), Rgb(clBlack)) << "second axis at row " << y;

  // Named in the legend, after the angles.
  const auto entries = Window->View->Legend.Entries(g);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].Name, "\u03C91");

  // With alpha too, alpha1 = -30 pi^2 sin(pi t).
  Window->Rates->Alpha1Curve->trigger();
  ASSERT_EQ(Window->Rates->RateCurves.Curves().size(), 2u);
  // Each on its own axis, with its own unit.
  EXPECT_EQ(Window->Rates->RateCurves.Scales(), 2);
  EXPECT_EQ(Window->Rates->RateCurves.Unit(0), "deg/s");
  EXPECT_EQ(Window->Rates->RateCurves.Unit(1), "deg/s\u00B2");
  const double dAlpha =
      -kAmplitude * std::pow(2 * std::numbers::pi / kPeriod, 2) * std::sin(std::numbers::pi * 2.5);
  EXPECT_NEAR(Window->Rates->RateCurves.Curves()[1].Y[250], dAlpha, 0.01 * std::abs(dAlpha));

  Window->Rates->Alpha1Curve->trigger();
  Window->Rates->Omega1Curve->trigger();
  EXPECT_TRUE(Window->Rates->RateCurves.Empty());
  EXPECT_EQ(g.Appearance()->RightLane(), 15);
  EXPECT_TRUE(g.MyBitmap == before) << "the chart as it was";
}

TEST_F(RatesTest, ARunWithOmegaChosenShowsItsCurveAtItsEnd) {
  StartUp();
  Window->Rates->Omega2Curve->trigger();
  ASSERT_NO_FATAL_FAILURE(Run("3"));
  ASSERT_EQ(Window->Rates->RateCurves.Curves().size(), 1u);
  const auto& omega = Window->Rates->RateCurves.Curves()[0];
  EXPECT_EQ(omega.Y.size(), 304u) << "one value per sample of the run";
  // Angle 2 of the board turns slowly: its velocity is the slope of its samples.
  const std::size_t k = 150;
  const double slope = (aDataAngle2[k + 10] - aDataAngle2[k - 10]) / 0.2;
  EXPECT_NEAR(omega.Y[k], slope, 0.05 * std::abs(slope) + 1);
}
