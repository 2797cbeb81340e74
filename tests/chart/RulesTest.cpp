#include "chart/Rules.h"
#include "chart/Chart2D.h"

#include "ChartTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundStepTest, BringsStepsToOneTwoFiveOrTen) {
  const struct {
    double Raw;
    double Expected;
  } cases[] = {
      {144, 100},  {150, 200},     {0.3, 0.2},   {7.5, 10},      {2.5, 2},     {0, 1e-10},
      {-5, 1e-10}, {-1e20, 1e-10}, {1000, 1000}, {3.49, 2},      {3.5, 5},     {1.49, 1},
      {7.49, 5},   {9.99, 10},     {180, 200},   {1e-11, 1e-10}, {4.5e7, 5e7},
  };
  for (const auto& c : cases) {
    double step = c.Raw;
    RoundStep(step);
    EXPECT_DOUBLE_EQ(step, c.Expected) << "raw step " << c.Raw;
  }
}

TEST(RoundStepTest, LeavesNonFiniteStepsAndEnds) {
  double inf = std::numeric_limits<double>::infinity();
  RoundStep(inf);
  EXPECT_TRUE(std::isinf(inf));
  double nan = std::numeric_limits<double>::quiet_NaN();
  RoundStep(nan);
  EXPECT_TRUE(std::isnan(nan));
}

TEST(AxisStepsTest, HorizontalAxisZeroToTen) {
  // Construction values: four principal intervals of four subdivisions.
  const double P = PrincipalStep(10, 4, LINEAR, 10.0);
  EXPECT_DOUBLE_EQ(P, 2);
  const double S = P / 4;
  EXPECT_DOUBLE_EQ(S, 0.5);
  const TGraduations principal = MakeGraduations(0, 10, P, true);
  EXPECT_DOUBLE_EQ(principal.First, 0);
  EXPECT_EQ(principal.Count, 7); // Round(10 / 2) + 2: the seventh, 12, falls outside
  EXPECT_DOUBLE_EQ(principal.Value(5), 10);
  const TGraduations second = MakeGraduations(0, 10, S, false);
  EXPECT_DOUBLE_EQ(second.First, 0);
  EXPECT_EQ(second.Count, 22);
}

TEST(AxisStepsTest, LeftAxisMinus360To360) {
  const double P = PrincipalStep(720, 4 + 1, LINEAR, 20.0);
  EXPECT_DOUBLE_EQ(P, 100);
  const double S = P / (4 + 1);
  EXPECT_DOUBLE_EQ(S, 20);
  const TGraduations principal = MakeGraduations(-360, 720, P, false);
  EXPECT_DOUBLE_EQ(principal.First, -300); // toward zero: above a negative offset
  EXPECT_EQ(principal.Count, 9);           // Trunc(7.2) + 2
  EXPECT_DOUBLE_EQ(principal.Value(6), 300);
  const TGraduations second = MakeGraduations(-360, 720, S, false);
  EXPECT_DOUBLE_EQ(second.First, -360);
  EXPECT_EQ(second.Count, 38);
  // The right axis divides by the count as it stands.
  EXPECT_DOUBLE_EQ(PrincipalStep(720, 4, LINEAR, 20.0), 200);
}

TEST(AxisStepsTest, HorizontalCountRoundsHalvesToEven) {
  EXPECT_EQ(MakeGraduations(0, 5, 2, true).Count, 4); // Round(2.5) = 2
  EXPECT_EQ(MakeGraduations(0, 7, 2, true).Count, 6); // Round(3.5) = 4
  EXPECT_EQ(MakeGraduations(0, 7, 2, false).Count, 5);
  EXPECT_EQ(MakeGraduations(0, -10, 2, false).Count, 0); // below 1: nothing
}

TEST(AxisStepsTest, LogarithmicAxisTakesOneDecadeOrKeepsTheStep) {
  EXPECT_DOUBLE_EQ(PrincipalStep(2.5, 4, LOGARITMIC, 7.0), 1);
  EXPECT_DOUBLE_EQ(PrincipalStep(1.0, 4, LOGARITMIC, 7.0), 1);
  EXPECT_DOUBLE_EQ(PrincipalStep(0.9, 4, LOGARITMIC, 7.0), 7); // narrower than a decade
}

TEST(AxisStepsTest, QuotientsOutsideTheIntegerRangeGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(MakeGraduations(1e300, 10, 0.5, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 1e300, 1e-10, true).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 10, 0, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 10, -2, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 10, inf, false).Count, 0);
  EXPECT_EQ(MakeGraduations(nan, 10, 2, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, nan, 2, false).Count, 0);
  // A step left at 1e-10 by a tiny extent, then used on a wide one: billions of ticks.
  EXPECT_EQ(MakeGraduations(0, 10, 1e-10, false).Count, 0);
  EXPECT_EQ(MakeGraduations(0, 99999, 1, false).Count, 100001);
  // Large but representable offset quotients are kept.
  const TGraduations g = MakeGraduations(1e15, 10, 0.5, false);
  EXPECT_EQ(g.Count, 22);
  EXPECT_DOUBLE_EQ(g.First, 1e15);
}

// One decade of 100 pixels: D(j) = 0, 30, 47, 60, 69, 77, 84, 90, 95, 100.
TEST(DecadeWalkTest, HorizontalSkipsTheNextDecadeTicks) {
  const auto ticks = DecadeWalk(41, 0.1, 100, +1, 141, 40, 141, true);
  EXPECT_EQ(ticks, (std::vector<std::int32_t>{71, 88, 101, 110, 118, 125, 131, 136}));
}

TEST(DecadeWalkTest, VerticalDrawsTheDecadeTickTwice) {
  const auto ticks = DecadeWalk(300, 0.1, 100, -1, 200, 200, 301, false);
  EXPECT_EQ(ticks, (std::vector<std::int32_t>{270, 253, 240, 231, 223, 216, 210, 205, 200, 200}));
}

TEST(DecadeWalkTest, KeepsOnlyPositionsInRange) {
  // Starting left of the axis: the first decade's ticks before column 100 are dropped.
  const auto ticks = DecadeWalk(41, 0.1, 100, +1, 200, 100, 200, true);
  EXPECT_EQ(ticks, (std::vector<std::int32_t>{101, 110, 118, 125, 131, 136, 171, 188}));
}

TEST(DecadeWalkTest, DecadeUnderOnePixelStopsAfterOneDecade) {
  // 10 * S * Ratio = 0.5 pixel: the walk cannot move, every tick falls on the start.
  const auto horizontal = DecadeWalk(50, 0.1, 0.5, +1, 500, 40, 500, true);
  EXPECT_EQ(horizontal, std::vector<std::int32_t>(8, 50));
  const auto vertical = DecadeWalk(300, 0.1, 0.5, -1, 25, 25, 301, false);
  EXPECT_EQ(vertical, std::vector<std::int32_t>(10, 300));
  const auto backwards = DecadeWalk(300, -0.1, 100, -1, 25, 25, 301, false);
  EXPECT_LE(backwards.size(), 10u);
  EXPECT_TRUE(DecadeWalk(300, 0.1, 1e300, -1, 25, 25, 301, false).empty());
}

TEST(GraduationTextsTest, AddsDigitsOnlyWhereNeighboursWouldReadTheSame) {
  struct Case {
    std::vector<long double> values;
    TFloatFormat format;
    int precision, digits;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The usual axes keep their texts.
      {{0, 2, 4, 6}, ffGeneral, 4, 2, {"0", "2", "4", "6"}},
      {{-300, -200, 100}, ffGeneral, 3, 2, {"-300", "-200", "100"}},
      // 1234.5 and 1235 both read "1235" with four digits: one more for the whole axis.
      {{1234, 1234.5, 1235, 1235.5}, ffGeneral, 4, 2, {"1234", "1234.5", "1235", "1235.5"}},
      // Three digits on the left axis: 100.2 and 100.4 read "100" -> four digits.
      {{100, 100.2, 100.4}, ffGeneral, 3, 2, {"100", "100.2", "100.4"}},
      // 1000.01 vs 1000.02 needs six significant digits.
      {{1000.01L, 1000.02L}, ffGeneral, 4, 2, {"1000.01", "1000.02"}},
      // Fixed point with two decimals: more decimals once the digits are not the limit.
      {{0.001L, 0.002L}, ffFixed, 4, 2, {"0.001", "0.002"}},
      // Equal values may read the same: nothing to tell apart.
      {{5, 5}, ffGeneral, 4, 2, {"5", "5"}},
      {{}, ffGeneral, 4, 2, {}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(GraduationTexts(k.values, k.format, k.precision, k.digits), k.expected)
        << (k.values.empty() ? 0.0 : static_cast<double>(k.values.front()));
}

} // namespace

// ---------------------------------------------------------------------------
// The rules as drawn on the chart's bitmap.

namespace {

// A 756 x 376 control: work area 701 x 301 at (40, 25), so B = 326, the horizontal axis
// maps 70 pixels per unit over 0 ... 10 and the left axis 300 / 720 per unit over
// -360 ... 360. No curve is active, so only the rules draw in the lanes.
class RulesDrawingTest : public ::testing::Test {
protected:
  static constexpr int B = 326;
  static constexpr int A = 39; // column of the left axis

  void SetUp() override {
    EnsureChartTestApp();
    SetFormatSettings(TFormatSettings{});
    chart = std::make_unique<TChart2D>();
    chart->resize(756, 376);
    TSignal& s = *chart->Signal();
    s.SetCurveState(0, false);
    s.SetOffsetX(0);
    s.SetWidth(10);
    s.SetOffsetY(-360);
    s.SetHeight(720);
  }

  const QImage& Image() const { return chart->MyBitmap; }
  QRgb Rgb(int x, int y) const { return Image().pixel(x, y); }
  static bool Dark(QRgb c) { return qGray(c) < 80; }

  // Bounding box of the dark (text) pixels inside r; empty when there are none.
  QRect Ink(const QRect& r) const {
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (Image().valid(x, y) && Dark(Rgb(x, y))) box |= QRect(x, y, 1, 1);
    return box;
  }

  // The text as the chart's canvas writes it at (x, y), on the same background: the pixels
  // of that box in the chart must be exactly these.
  bool TextAt(int x, int y, const std::string& text) {
    Canvas& c = chart->BitmapCanvas;
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    QImage expected(w, h, QImage::Format_RGB32);
    expected.fill(ColorToRgb(chart->Appearance()->BackgroundColor()));
    {
      Canvas e(&expected);
      e.Font = c.Font;
      e.Brush = TBrush{chart->Appearance()->BackgroundColor(), bsSolid};
      e.TextOut(0, 0, text);
      e.End();
    }
    return Image().copy(x, y, w, h) == expected;
  }

  std::unique_ptr<TChart2D> chart;
};

TEST_F(RulesDrawingTest, HorizontalAxisZeroToTen) {
  chart->Paint2D();
  const TRules& r = *chart->Rules();
  EXPECT_DOUBLE_EQ(r.Principal.Step.X, 2);
  EXPECT_DOUBLE_EQ(r.Second.Step.X, 0.5);
  const QRgb red = ColorToRgb(clRed), blue = ColorToRgb(clBlue), black = ColorToRgb(clBlack);
  // The axis line under the work area.
  for (int x : {40, 100, 400, 740})
    EXPECT_EQ(Rgb(x, B), black) << x;
  // Principal ticks at 41 + 70 v, six pixels down, for 0 ... 10 (12 is the seventh, outside).
  const int columns[] = {41, 181, 321, 461, 601, 741};
  const char* numbers[] = {"0", "2", "4", "6", "8", "10"};
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = r.Text.HSize;
  for (int i = 0; i < 6; ++i) {
    const int x = columns[i];
    for (int y = B; y < B + 6; ++y)
      EXPECT_EQ(Rgb(x, y), red) << x << "," << y;
    EXPECT_NE(Rgb(x, B + 6), red) << x;
    EXPECT_NE(Rgb(x + 1, B + 3), red) << x;
    const int w = c.TextWidth(numbers[i]), h = c.TextHeight(numbers[i]);
    EXPECT_TRUE(TextAt(x - w / 2, B + h, numbers[i])) << numbers[i];
  }
  // Secondary ticks every 35 pixels, three down.
  for (int x : {76, 111, 146, 216, 706}) {
    for (int y = B; y < B + 3; ++y)
      EXPECT_EQ(Rgb(x, y), blue) << x << "," << y;
    EXPECT_NE(Rgb(x, B + 3), blue) << x;
  }
  // Nothing written between two numbers.
  EXPECT_TRUE(Ink(QRect(100, B + 3, 40, 20)).isEmpty());
}

TEST_F(RulesDrawingTest, LeftAxisMinus360To360) {
  chart->Paint2D();
  const TRules& r = *chart->Rules();
  EXPECT_DOUBLE_EQ(r.Principal.Step.Y, 100);
  EXPECT_DOUBLE_EQ(r.Second.Step.Y, 20);
  const QRgb red = ColorToRgb(clRed), blue = ColorToRgb(clBlue), black = ColorToRgb(clBlack);
  // The axis line is drawn last, over the ticks' first pixel.
  for (int y = 25; y < B; y += 30)
    EXPECT_EQ(Rgb(A, y), black) << y;
  // Principal ticks at B - 1 - Trunc((v + 360) * 300 / 720) for -300 ... 300, six long.
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = r.Text.VSize;
  const int h1 = c.TextHeight("1");
  const int rows[] = {300, 259, 217, 175, 134, 92, 50};
  for (int i = 0; i < 7; ++i) {
    const int y = rows[i];
    for (int x = A - 5; x < A; ++x)
      EXPECT_EQ(Rgb(x, y), red) << x << "," << y;
    EXPECT_NE(Rgb(A - 6, y), red) << y;
    const std::string t = std::to_string(-300 + 100 * i);
    const int d = B - 1 - y;
    EXPECT_TRUE(TextAt(A - c.TextWidth(t) - 6 - 2, B - 2 - d - h1 / 2, t)) << t;
  }
  // 400 would be at row 9, above the work area: no tick there.
  EXPECT_NE(Rgb(A - 3, 9), red);
  // The bottom edge at -360 carries only a secondary tick, three long.
  EXPECT_EQ(Rgb(A - 1, 325), blue);
  EXPECT_EQ(Rgb(A - 2, 325), blue);
  EXPECT_NE(Rgb(A - 3, 325), blue);
  EXPECT_NE(Rgb(A - 4, 325), red);
  // A secondary tick between two principal ones: -280 at row 325 - Trunc(80 * 300 / 720).
  EXPECT_EQ(Rgb(A - 2, 325 - 33), blue);
}

TEST_F(RulesDrawingTest, UnitTexts) {
  chart->Rules()->SetHDUnitText("Temps");
  chart->Rules()->SetHUnitText("s");
  chart->Rules()->SetVUnitText("deg");
  chart->Paint2D();
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = 5;
  c.Font.Style = fsBold;
  // Horizontal: "Temps (s)" at XOrigin + WorkWidth div 2 - HUnitWidth div 2, 2.5 text heights
  // under the axis.
  EXPECT_TRUE(
      TextAt(0 + 701 / 2 - 0, B + static_cast<int>(Round(2.5 * c.TextHeight("s"))), "Temps (s)"));
  // Vertical: over the left axis, VUnitHeight above the work area.
  EXPECT_TRUE(TextAt(A - c.TextWidth("deg") / 3, 25 - 10 - c.TextHeight("deg"), "deg"));
}

TEST_F(RulesDrawingTest, HorizontalUnitTextStartsWithTheBlankWhenUnnamed) {
  chart->Paint2D();
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = 5;
  c.Font.Style = fsBold;
  EXPECT_TRUE(
      TextAt(350, B + static_cast<int>(Round(2.5 * c.TextHeight("Unités X"))), " (Unités X)"));
}

TEST_F(RulesDrawingTest, NumbersFollowTheFormatSettings) {
  SetDecimalSeparator(",");
  chart->Signal()->SetWidth(1); // P = RoundStep(0.25) = 0.2
  chart->Paint2D();
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = 5;
  // 0.2 at column 41 + Trunc(0.2 * 700) = 181.
  const int x = 41 + static_cast<int>(0.2 * 700);
  EXPECT_TRUE(TextAt(x - c.TextWidth("0,2") / 2, B + c.TextHeight("0,2"), "0,2"));
  SetFormatSettings(TFormatSettings{});
}

TEST_F(RulesDrawingTest, ZoomedNumbersThatWouldRepeatGetAnotherDigit) {
  // 1234 ... 1236.5 every 0.5 (280 pixels a unit): with four digits 1234.5 and 1235 would both
  // read "1235".
  chart->Signal()->SetOffsetX(1234);
  chart->Signal()->SetWidth(2.5);
  chart->Paint2D();
  ASSERT_DOUBLE_EQ(chart->Rules()->Principal.Step.X, 0.5);
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = chart->Rules()->Text.HSize;
  const char* numbers[] = {"1234", "1234.5", "1235", "1235.5", "1236"};
  for (int i = 0; i < 5; ++i) {
    const int x = 41 + 140 * i;
    EXPECT_TRUE(TextAt(x - c.TextWidth(numbers[i]) / 2, B + c.TextHeight(numbers[i]), numbers[i]))
        << numbers[i];
  }
}

TEST_F(RulesDrawingTest, LogarithmicHorizontalAxis) {
  // Three decades over 301 columns: 100 pixels a decade; ten subdivisions make S a tenth of it.
  chart->resize(356, 376);
  chart->Signal()->SetWidth(999);
  chart->Rules()->nNbXSLine = 10;
  chart->Paint2D();
  chart->SetAxisXMode(LOGARITMIC);
  ASSERT_DOUBLE_EQ(chart->Zoom()->Width, 3);
  chart->Paint2D();
  EXPECT_DOUBLE_EQ(chart->Rules()->Principal.Step.X, 1);
  const QRgb red = ColorToRgb(clRed), blue = ColorToRgb(clBlue);
  for (int x : {41, 141, 241, 341})
    EXPECT_EQ(Rgb(x, B + 4), red) << x;
  // The walk: log10(2 ... 9) of each decade; the next decade's own column is the principal's.
  for (int x : {71, 88, 101, 110, 118, 125, 131, 136, 171, 188, 201, 236, 271, 336})
    EXPECT_EQ(Rgb(x, B + 1), blue) << x;
  for (int x : {72, 87, 140, 142})
    EXPECT_NE(Rgb(x, B + 1), blue) << x;
  // Numbers are powers of ten in ffFixed, precision 4: under axis value 2, 100 with XDigits.
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = 5;
  const std::string hundred = FloatToStrF(100, ffFixed, 4, 2);
  ASSERT_EQ(hundred, "100.00");
  EXPECT_TRUE(TextAt(241 - c.TextWidth(hundred) / 2, B + c.TextHeight(hundred), hundred));
  EXPECT_TRUE(TextAt(41 - c.TextWidth("1.00") / 2, B + c.TextHeight("1.00"), "1.00"));
}

TEST_F(RulesDrawingTest, HiddenRulesLeaveTheRightAxis) {
  chart->Rules()->SetVisible(false);
  chart->SetTriAxisEnabled(true);
  chart->Signal()->SetOffsetY2(0);
  chart->Signal()->SetHeight2(100);
  chart->Signal()->Color[1] = clGreen;
  chart->Paint2D();
  const QRgb red = ColorToRgb(clRed), blue = ColorToRgb(clBlue), black = ColorToRgb(clBlack);
  // No horizontal or left rules.
  EXPECT_NE(Rgb(A, 100), black);
  EXPECT_NE(Rgb(41, B + 2), red);
  EXPECT_NE(Rgb(100, B), black);
  // The right axis at column 741 from row 26, its step from the left axis's height:
  // P = RoundStep(720 / 4) = 200, S = 50, over 0 ... 100 at 3 pixels per unit.
  const int R = 741;
  EXPECT_DOUBLE_EQ(chart->Rules()->Principal.Step.Y, 200);
  EXPECT_DOUBLE_EQ(chart->Rules()->Second.Step.Y, 50);
  EXPECT_NE(Rgb(R, 25), black);
  EXPECT_EQ(Rgb(R, 26), black);
  EXPECT_EQ(Rgb(R, 326), black);
  // Secondary ticks from R to R + Width + 1 (excluded) at 0 and 50: rows 325 and 175.
  for (int x = R; x < R + 4; ++x)
    EXPECT_EQ(Rgb(x, 175), blue) << x;
  EXPECT_NE(Rgb(R + 4, 175), blue);
  // Principal tick of 0 from R + 2, six long, then its number.
  for (int x = R + 2; x < R + 8; ++x)
    EXPECT_EQ(Rgb(x, 325), red) << x;
  EXPECT_EQ(Rgb(R + 1, 325), blue);
  // The unit text in the colour of curve 1.
  Canvas& c = chart->BitmapCanvas;
  c.Font.Size = 5;
  c.Font.Style = fsBold;
  const QRect unit(R - c.TextWidth("Unités Yb") / 2, 26 - 10 - c.TextHeight("Unités Yb"),
                   c.TextWidth("Unités Yb"), c.TextHeight("Unités Yb"));
  int green = 0;
  for (int y = unit.top(); y <= unit.bottom(); ++y)
    for (int x = unit.left(); x <= unit.right(); ++x)
      green += Image().valid(x, y) && Rgb(x, y) == ColorToRgb(clGreen);
  EXPECT_GT(green, 5);
}

TEST_F(RulesDrawingTest, RightAxisDrawsNothingWithoutScale) {
  // A work area one row high gives RatioY2 = 0.
  chart->resize(756, 76);
  chart->SetTriAxisEnabled(true);
  chart->Rules()->SetVisible(false);
  chart->Paint2D();
  ASSERT_EQ(chart->Signal()->RatioY2, 0);
  const QRgb lane = ColorToRgb(chart->Appearance()->BackgroundColor());
  for (int y = 0; y < 76; ++y)
    for (int x = 741; x < 756; ++x)
      ASSERT_EQ(Rgb(x, y), lane) << x << "," << y;
}

TEST_F(RulesDrawingTest, PaperPensAndLengths) {
  chart->Paint2D(); // screen render: the work area is derived here and kept on paper
  chart->SetPrinterResolution(200, 200);
  chart->BitmapCanvas.SetPrinter(true);
  chart->MyBitmap.fill(Qt::white);
  chart->Paint2D();
  chart->BitmapCanvas.SetPrinter(false);
  // At 200 dpi 0.3 cm is Round(23.6) = 24 pixels and 0.15 cm Round(11.8) = 12; the axis and
  // principal pens are three times as wide, the secondary pen is not.
  const QRgb red = ColorToRgb(clRed), blue = ColorToRgb(clBlue), black = ColorToRgb(clBlack);
  // (A wide pen's end is the pen's own; the number is written over the tick from B + 8.)
  EXPECT_EQ(Rgb(181, B + 22), red);
  EXPECT_NE(Rgb(181, B + 27), red);
  EXPECT_EQ(Rgb(180, B + 4), red);
  EXPECT_EQ(Rgb(182, B + 4), red);
  EXPECT_NE(Rgb(179, B + 4), red);
  EXPECT_NE(Rgb(183, B + 4), red);
  EXPECT_EQ(Rgb(76, B + 11), blue);
  EXPECT_NE(Rgb(76, B + 12), blue);
  EXPECT_NE(Rgb(75, B + 6), blue);
  EXPECT_NE(Rgb(77, B + 6), blue);
  EXPECT_EQ(Rgb(400, B - 1), black);
  EXPECT_EQ(Rgb(400, B + 1), black);
  // Left axis ticks: 24 and 12 pixels to the left.
  EXPECT_EQ(Rgb(A - 22, 300), red);
  EXPECT_NE(Rgb(A - 27, 300), red);
  EXPECT_EQ(Rgb(A - 10, 299), red);
  EXPECT_EQ(Rgb(A - 10, 301), red);
  EXPECT_EQ(Rgb(A - 11, 325), blue);
  EXPECT_NE(Rgb(A - 12, 325), blue);
}

TEST_F(RulesDrawingTest, OutOfRangeWindowsDrawOnlyTheAxisLines) {
  chart->Paint2D();
  chart->Zoom()->OffsetX = 1e300; // Off / S far beyond the 64-bit range
  chart->Zoom()->OffsetY = -1e300;
  chart->Rules()->nNbXSLine = 0; // an infinite secondary step
  chart->Rules()->nNbYSLine = -1;
  chart->Paint2D();
  const QRgb red = ColorToRgb(clRed), blue = ColorToRgb(clBlue), black = ColorToRgb(clBlack);
  EXPECT_EQ(Rgb(400, B), black);
  EXPECT_EQ(Rgb(A, 100), black);
  for (int y = 0; y < 376; ++y)
    for (int x = 0; x < 756; ++x) {
      ASSERT_NE(Rgb(x, y), red) << x << "," << y;
      ASSERT_NE(Rgb(x, y), blue) << x << "," << y;
    }
}

} // namespace
