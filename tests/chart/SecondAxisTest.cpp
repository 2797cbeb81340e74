// Curves on axes of their own at the right: a velocity of +-138 deg/s and an acceleration of
// +-560 deg/s^2 each fill the height on their own scale, and a fit to the data fits both.
#include "chart/SecondAxisCurves.h"

#include "chart/Chart2D.h"

#include "ChartTestApp.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

namespace {

// These are the amplitudes of the velocity and acceleration curves. The zoom test uses their
// ratio, 560/138, to predict how far the second scale moves.
constexpr double kOmega = 138, kAlpha = 560;
constexpr int kSamples = 1000;
constexpr int kSpacing = 50;

// Setting the alpha byte to opaque makes the result compare equal to pixels read back from the
// chart's bitmap.
QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

TSecondAxisCurves::TCurve Curve(const char* name, TColor color, double amplitude, int scale) {
  TSecondAxisCurves::TCurve c;
  c.szName = name;
  c.Color = color;
  // nScale picks the right-hand axis the curve is drawn against. The same value also adds a phase
  // of a quarter turn per scale.
  c.nScale = scale;
  c.dTimeStep = 0.01;
  for (int i = 0; i < kSamples; ++i)
    // The acceleration a quarter period after the velocity, as a derivative is.
    c.Y.push_back(amplitude * std::sin(i * 0.01 * 2 + scale * 1.5707963267948966));
  return c;
}

class SecondAxisTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureChartTestApp();
    chart = std::make_unique<TChart2D>();
    chart->resize(700, 400);
    TSignal& s = *chart->Signal();
    s.SetNbPts(kSamples);
    for (int i = 0; i < kSamples; ++i)
      s.XData[0][i] = i * 0.01;
    s.SetWidth(9.99);
    s.SetOffsetY(-360);
    s.SetHeight(720);
    // This makes room for two axes kSpacing apart: one at the right edge of the work area and the
    // other 50 pixels further right.
    chart->Appearance()->SetRightLane(2 * kSpacing);
    layer.SetScaleSpacing(kSpacing);
    chart->AddLayer(&layer);
    chart->show();
  }
  // FitChart runs after SetCurves so that the fit sees the new curves. Paint2D runs last so that
  // the bitmap read by Rows and AxisAt shows the fitted view.
  void Show(std::vector<TSecondAxisCurves::TCurve> curves) {
    layer.SetCurves(std::move(curves), "deg/s", "deg/s\u00B2");
    layer.FitChart(*chart);
    chart->Paint2D();
  }
  // The highest and lowest rows of a colour in the work area.
  std::pair<int, int> Rows(TColor color) const {
    const TAppearance& a = *chart->Appearance();
    // If the colour is absent, the result stays {1 << 30, -1}, and the expectations on it fail.
    int top = 1 << 30, bottom = -1;
    for (int y = a.WorkOrigin.Y; y < a.WorkOrigin.Y + a.WorkHeight; ++y)
      for (int x = a.WorkOrigin.X; x < a.WorkOrigin.X + a.WorkWidth; ++x)
        if (chart->MyBitmap.pixel(x, y) == Rgb(color)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return {top, bottom};
  }
  // Samples every fifth row of column x, starting one row below the top. Returns true only if
  // every sample is black, meaning a vertical axis line is drawn there.
  bool AxisAt(int x) const {
    const TAppearance& a = *chart->Appearance();
    for (int y = a.WorkOrigin.Y + 1; y < a.WorkOrigin.Y + a.WorkHeight; y += 5)
      if (chart->MyBitmap.pixel(x, y) != Rgb(clBlack)) return false;
    return true;
  }
  std::unique_ptr<TChart2D> chart;
  TSecondAxisCurves layer;
};

} // namespace

TEST_F(SecondAxisTest, VelocityAndAccelerationEachFillTheHeightOnTheirOwnAxis) {
  Show({Curve("w1", clGreen, kOmega, 0), Curve("a1", clBlue, kAlpha, 1)});
  ASSERT_EQ(layer.Scales(), 2);
  const TAppearance& a = *chart->Appearance();
  // Fitted with 5 % to spare on each side: the extremes lie 1/22 of the height from the edges.
  const double inset = (a.WorkHeight - 1) / 22.0;
  for (TColor c : {clGreen, clBlue}) {
    const auto [top, bottom] = Rows(c);
    EXPECT_NEAR(top, a.WorkOrigin.Y + inset, 2) << c;
    EXPECT_NEAR(bottom, a.WorkOrigin.Y + a.WorkHeight - 1 - inset, 2) << c;
  }
  // nAxis is the first column right of the work area.
  const int nAxis = a.WorkOrigin.X + a.WorkWidth;
  EXPECT_TRUE(AxisAt(nAxis)) << "velocity's axis";
  EXPECT_TRUE(AxisAt(nAxis + kSpacing)) << "acceleration's axis";
  // The scales: each its own span.
  EXPECT_NEAR(layer.Window(*chart, 0).Span, 2.2 * kOmega, 0.01 * kOmega);
  // A curve of amplitude A spans 2A, and 5 % added on each side gives 2.2A. For the acceleration
  // that is 2.2 × 560 = 1232 deg/s².
  EXPECT_NEAR(layer.Window(*chart, 1).Span, 2.2 * kAlpha, 0.01 * kAlpha);
}

TEST_F(SecondAxisTest, OneQuantityHasOneAxis) {
  Show({Curve("a1", clBlue, kAlpha, 1)});
  EXPECT_EQ(layer.Scales(), 1);
  // The scale count follows the curves present, so an acceleration shown alone takes axis 0, and
  // no line is drawn at the second position.
  EXPECT_EQ(layer.Unit(0), "deg/s\u00B2") << "the acceleration alone on the first axis";
  const TAppearance& a = *chart->Appearance();
  EXPECT_TRUE(AxisAt(a.WorkOrigin.X + a.WorkWidth));
  EXPECT_FALSE(AxisAt(a.WorkOrigin.X + a.WorkWidth + kSpacing));
  EXPECT_NEAR(layer.Window(*chart, 0).Span, 2.2 * kAlpha, 0.01 * kAlpha);
}

TEST_F(SecondAxisTest, FitToDataFitsBothScalesAfterAZoom) {
  Show({Curve("w1", clGreen, kOmega, 0), Curve("a1", clBlue, kAlpha, 1)});
  const TView fitted = chart->CurrentView();
  TView zoomed = fitted;
  // The second Y range becomes 10 to 30 deg/s. The acceleration scale follows it at the ratio
  // 560/138, so its span should be about 20 × 4.06 ≈ 81.2.
  zoomed.OffsetY2 = 10;
  zoomed.Height2 = 20;
  chart->ShowView(zoomed);
  EXPECT_NEAR(layer.Window(*chart, 1).Span, 20 * kAlpha / kOmega, 0.05 * kAlpha)
      << "the zoom moves both";
  chart->FitToData(0.05);
  // The fit is driven by the velocity range -138 to 138: OffsetY2 = -138 - 0.05 × 276 = -151.8,
  // and Height2 = 303.6.
  EXPECT_NEAR(chart->Zoom()->OffsetY2, -1.1 * kOmega, 0.01 * kOmega);
  EXPECT_NEAR(chart->Zoom()->Height2, 2.2 * kOmega, 0.01 * kOmega);
  EXPECT_NEAR(layer.Window(*chart, 1).Offset, -1.1 * kAlpha, 0.01 * kAlpha);
  EXPECT_NEAR(layer.Window(*chart, 1).Span, 2.2 * kAlpha, 0.01 * kAlpha);
}
