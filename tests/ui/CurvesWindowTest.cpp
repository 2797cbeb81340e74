// View > Curves through the real window: every curve shown by default; an angle, a calculated
// quantity, ω and the fits hidden from the menu or by a click on their line in the legend;
// hidden curves drawn nowhere and left out of Fit to data; a set-up carries what is shown.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "run/RunRecord.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

class CurvesWindowTest : public WindowFilesTest {
protected:
  // Pixels of colour c in the chart's work area.
  int Count(TColor c) {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    int n = 0;
    for (int y = a.WorkOrigin.Y; y < a.WorkOrigin.Y + a.WorkHeight; ++y)
      for (int x = a.WorkOrigin.X; x < a.WorkOrigin.X + a.WorkWidth; ++x)
        n += g.MyBitmap.pixel(x, y) == Rgb(c);
    return n;
  }
};

constexpr TColor kAngle2 = 150; // the second curve's colour

} // namespace

TEST_F(CurvesWindowTest, AnAngleHiddenIsDrawnNowhereAndLeftOutOfTheFit) {
  StartUp();
  OpenSwing();
  TChart2D& g = *Window->MainGraph;
  EXPECT_TRUE(Item("Angle1Curve")->isChecked()) << "all shown by default";
  EXPECT_TRUE(Item("Angle2Curve")->isChecked());
  EXPECT_TRUE(Item("FitCurves")->isChecked());
  ASSERT_GT(Count(kAngle2), 100);
  ASSERT_GT(Count(clBlack), 100);

  Item("Angle1Curve")->trigger();
  EXPECT_FALSE(g.Signal()->GetCurveState(0));
  // The axis' own black pixels are outside the work area: nothing black is left inside.
  EXPECT_EQ(Count(clBlack), 0);
  EXPECT_GT(Count(kAngle2), 100);
  // Fit to data takes angle 2 alone: -1 … 10.97 with 5 % on each side.
  Window->View->FitData1->trigger();
  const TView v = g.CurrentView();
  EXPECT_NEAR(v.OffsetY, -1 - 0.05 * 11.97, 1e-6);
  EXPECT_NEAR(v.Height, 11.97 * 1.1, 1e-6);
  // Hidden through a refresh too (a file opened again shows both curves otherwise).
  Window->RefreshMainDisplay->trigger();
  EXPECT_FALSE(g.Signal()->GetCurveState(0));
  Item("Angle1Curve")->trigger();
  EXPECT_TRUE(g.Signal()->GetCurveState(0));
  EXPECT_GT(Count(clBlack), 100);
}

TEST_F(CurvesWindowTest, ALegendClickHidesItsCurveAndASetupCarriesWhatIsShown) {
  StartUp();
  OpenSwing();
  TChart2D& g = *Window->MainGraph;
  Window->View->Legend1->trigger();
  Window->Rates->Omega1Curve->trigger();
  TQuantitySet q;
  q.aQuantities = {{"x", "m", "sin(rad(theta1))"}};
  Window->Quantities->SetQuantities(q);
  ASSERT_EQ(Window->Rates->RateCurves.Curves().size(), 2u);
  ASSERT_TRUE(Window->findChild<QAction*>("QuantityCurve_x"));

  // A click on angle 2's line: hidden, and gone from the legend.
  ASSERT_TRUE(ClickLegend("Angle 2"));
  EXPECT_FALSE(Item("Angle2Curve")->isChecked());
  EXPECT_FALSE(g.Signal()->GetCurveState(1));
  EXPECT_FALSE(ClickLegend("Angle 2"));
  // ω1's line: its curve is off.
  ASSERT_TRUE(ClickLegend("\u03C91"));
  EXPECT_FALSE(Window->Rates->Omega1Curve->isChecked());
  // The quantity from View > Curves: off the second axis.
  Window->findChild<QAction*>("QuantityCurve_x")->trigger();
  EXPECT_TRUE(Window->Rates->RateCurves.Curves().empty());
  EXPECT_TRUE(Boxes.Shown.empty());

  // Saved and opened again on a window showing everything.
  const std::string file = Path("curves.json");
  ScriptedSave().Type(file);
  Item("SaveSetup1")->trigger();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"theta1\""), std::string::npos);
  EXPECT_EQ(text.str().find("\"theta2\""), std::string::npos) << text.str();
  Item("Angle2Curve")->trigger();
  Window->findChild<QAction*>("QuantityCurve_x")->trigger();
  ASSERT_EQ(Window->Rates->RateCurves.Curves().size(), 1u);
  ScriptedOpen().Type(file);
  Item("OpenSetup1")->trigger();
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_FALSE(Item("Angle2Curve")->isChecked());
  EXPECT_FALSE(g.Signal()->GetCurveState(1));
  EXPECT_TRUE(g.Signal()->GetCurveState(0));
  EXPECT_FALSE(Window->findChild<QAction*>("QuantityCurve_x")->isChecked());
  EXPECT_TRUE(Window->Rates->RateCurves.Curves().empty());
}
