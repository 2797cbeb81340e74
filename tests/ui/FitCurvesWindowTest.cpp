// Each fitted curve on and off through the real window: its own item in View > Curves (clicked
// in the open menu) and a click on its line in the legend hide that fit alone; a hidden fit,
// and the fit of a hidden angle, are drawn nowhere and left out of Fit to data.
#include "QuantityWindowTest.h"

#include "chart/Chart2D.h"
#include "chart/Legend.h"
#include "chart/SecondAxisCurves.h"
#include "ui/AnalysisPanel.h"
#include "ui/CurveCommands.h"
#include "ui/QuantityCommands.h"
#include "ui/ViewCommands.h"

#include <QComboBox>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace {

constexpr TColor kOrange = 0x0080FF; // angle 2's fit
constexpr TColor kAngle2 = 150;      // angle 2's curve

class FitCurvesWindowTest : public QuantityWindowTest {
protected:
  TAnalysisPanel& Panel() { return *Window->Data->AnalysisPanel; }
  QMenu& Curves() { return *Window->Curves->Curves1; }
  // Pixels of colour c in column x, rows y - 2 … y + 2; the whole work area when x < 0.
  int PixelsOf(TColor c, int x = -1, int y = 0) const {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    const int x0 = x < 0 ? a.WorkOrigin.X : x, x1 = x < 0 ? a.WorkOrigin.X + a.WorkWidth : x + 1;
    const int y0 = x < 0 ? a.WorkOrigin.Y : y - 2,
              y1 = x < 0 ? a.WorkOrigin.Y + a.WorkHeight : y + 3;
    int n = 0;
    for (int py = std::max(0, y0); py < std::min(g.MyBitmap.height(), y1); ++py)
      for (int px = x0; px < x1; ++px)
        n += g.MyBitmap.pixel(px, py) == Rgb(c);
    return n;
  }
  // Of a few times across the run, those where a pixel of colour c lies on f, on the left axis
  // or on the second one.
  int OnCurve(TColor c, const std::function<double(double)>& f, bool bSecond = false) const {
    const TChart2D& g = *Window->MainGraph;
    int n = 0;
    for (double t : {0.23, 0.9, 1.61, 2.48, 3.3, 4.07, 4.85})
      n += PixelsOf(c, g.PixelX(t), bSecond ? TSecondAxisCurves::Row(g, f(t)) : g.PixelY(f(t))) > 0;
    return n;
  }
  // Opens View > Curves as a menu on the screen and clicks the item with the mouse.
  void ClickItem(const char* name) {
    QAction* a = Item(name);
    ASSERT_TRUE(a) << name;
    QMenu& m = Curves();
    m.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    const QRect r = m.actionGeometry(a);
    ASSERT_TRUE(r.isValid()) << name;
    QTest::mouseClick(&m, Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_TRUE(WaitFor([&] { return !m.isVisible(); }));
  }
  bool InLegend(const std::string& name) const {
    for (const TLegendEntry& e : Window->View->Legend.Entries(*Window->MainGraph))
      if (e.Name == name) return true;
    return false;
  }
  void Analyse() {
    Click(Window->Data->btnAnalyse);
    ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty() && !Panel().Pending(); }, 20000));
  }
  void Choose(QComboBox* box, const char* text) {
    box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
    ASSERT_TRUE(WaitForResult(Panel()));
  }
};

// 5 s at 10 ms: two swings apart on the chart, periods off the sample grid.
double Angle1(double t) {
  return 12 + 30 * std::sin(2 * std::numbers::pi * t / 1.37 + 0.4);
}
double Angle2(double t) {
  return 70 + 10 * std::sin(2 * std::numbers::pi * t / 0.93 + 1.1);
}

} // namespace

TEST_F(FitCurvesWindowTest, EachFitIsHiddenOnItsOwnFromItsItemAndItsLegendLine) {
  StartUp();
  OpenRecord(SampledRun(
                 500, [](int k) { return Angle1(std::min(k, 499) * 0.01); },
                 [](int k) { return Angle2(std::min(k, 499) * 0.01); }),
             "two.vlx");
  DefineQuantities({{"q", "J", "2*theta1+3"}});
  auto q = [](double t) { return 2 * Angle1(t) + 3; };
  EXPECT_EQ(Item("FitCurve_theta1"), nullptr) << "no item while there is no fit";
  Analyse();
  Choose(Panel().cmbFit, "Sine");
  ASSERT_TRUE(WaitFor([&] {
    return OnCurve(clFuchsia, Angle1) == 7 && OnCurve(kOrange, Angle2) == 7;
  })) << "both fits drawn by default";
  ASSERT_TRUE(Item("FitCurve_theta1") && Item("FitCurve_theta2"));
  EXPECT_EQ(Item("FitCurve_theta1")->text(), QStringLiteral("Angle 1 fit"));
  EXPECT_TRUE(Item("FitCurve_theta1")->isChecked());
  EXPECT_TRUE(Item("FitCurve_theta2")->isChecked());
  EXPECT_TRUE(Item("FitCurves")->isChecked());

  // Angle 1's fit off from its item: angle 2's fit and angle 1's own curve stay.
  ClickItem("FitCurve_theta1");
  EXPECT_FALSE(Item("FitCurve_theta1")->isChecked());
  EXPECT_EQ(PixelsOf(clFuchsia), 0);
  EXPECT_EQ(OnCurve(kOrange, Angle2), 7);
  EXPECT_EQ(OnCurve(clBlack, Angle1), 7);
  Window->View->Legend1->trigger();
  EXPECT_FALSE(InLegend("Angle 1 fit"));
  EXPECT_TRUE(InLegend("Angle 2 fit"));

  // The quantity's fit is drawn: hiding angle 1's fit did not hide it.
  Choose(Panel().cmbFitAngle, "q (J)");
  ASSERT_TRUE(WaitFor([&] { return OnCurve(clFuchsia, q, true) == 7; }));
  ASSERT_TRUE(Item("FitCurve_q"));
  EXPECT_EQ(Item("FitCurve_q")->text(), QStringLiteral("q fit"));
  EXPECT_TRUE(Item("FitCurve_q")->isChecked());
  EXPECT_EQ(Item("FitCurve_theta1"), nullptr) << "the angles are not fitted now";
  // Its legend line hides it alone: the quantity's curve stays.
  ASSERT_TRUE(ClickLegend("q fit"));
  EXPECT_FALSE(Item("FitCurve_q")->isChecked());
  EXPECT_EQ(PixelsOf(clFuchsia), 0);
  EXPECT_GT(PixelsOf(TQuantityCommands::Color(0)), Window->MainGraph->Appearance()->WorkWidth / 2);
  EXPECT_TRUE(Item("FitCurves")->isChecked());

  // Back to the angles: angle 1's fit is still hidden; angle 2's legend line hides angle 2's
  // fit alone, and its item shows it again.
  Choose(Panel().cmbFitAngle, "Both angles");
  ASSERT_TRUE(WaitFor([&] { return OnCurve(kOrange, Angle2) == 7; }));
  EXPECT_FALSE(Item("FitCurve_theta1")->isChecked());
  EXPECT_EQ(PixelsOf(clFuchsia), 0);
  ClickItem("FitCurve_theta1");
  ASSERT_EQ(OnCurve(clFuchsia, Angle1), 7);
  ASSERT_TRUE(ClickLegend("Angle 2 fit"));
  EXPECT_FALSE(Item("FitCurve_theta2")->isChecked());
  EXPECT_TRUE(Item("FitCurve_theta1")->isChecked());
  EXPECT_EQ(PixelsOf(kOrange), 0);
  EXPECT_EQ(OnCurve(clFuchsia, Angle1), 7);
  EXPECT_TRUE(Item("Angle2Curve")->isChecked());
  EXPECT_EQ(OnCurve(kAngle2, Angle2), 7);
  ClickItem("FitCurve_theta2");
  EXPECT_EQ(OnCurve(kOrange, Angle2), 7);

  // All the fits off: each item greyed, keeping its own state for when they come back.
  ClickItem("FitCurve_theta2");
  ClickItem("FitCurves");
  EXPECT_EQ(PixelsOf(clFuchsia) + PixelsOf(kOrange), 0);
  EXPECT_FALSE(Item("FitCurve_theta1")->isEnabled());
  ClickItem("FitCurves");
  EXPECT_TRUE(Item("FitCurve_theta1")->isEnabled());
  EXPECT_EQ(OnCurve(clFuchsia, Angle1), 7);
  EXPECT_EQ(PixelsOf(kOrange), 0);
}

TEST_F(FitCurvesWindowTest, FitToDataLeavesOutAHiddenFitAndTheFitOfAHiddenAngle) {
  StartUp();
  // 4 s at 10 ms: angle 1 a parabola, whose fitted line runs below it at the start; angle 2 a
  // line inside it.
  const int n = 400;
  auto a1 = [](double t) { return 2 * t * t; };
  auto a2 = [](double t) { return 5 + t; };
  OpenRecord(SampledRun(
                 n, [&](int k) { return a1(std::min(k, n - 1) * 0.01); },
                 [&](int k) { return a2(std::min(k, n - 1) * 0.01); }),
             "parabola.vlx");
  // The least-squares line through angle 1's samples, at the first sample.
  double st = 0, sy = 0;
  for (int k = 0; k < n; ++k) {
    st += k * 0.01;
    sy += a1(k * 0.01);
  }
  const double tm = st / n, ym = sy / n;
  double stt = 0, sty = 0;
  for (int k = 0; k < n; ++k) {
    stt += (k * 0.01 - tm) * (k * 0.01 - tm);
    sty += (k * 0.01 - tm) * (a1(k * 0.01) - ym);
  }
  const double b = sty / stt, fitAt0 = ym - b * tm;
  const double top = a1(3.99);
  ASSERT_LT(fitAt0, -1.0) << "the fit reaches below the data";
  ASSERT_LT(ym + b * (3.99 - tm), top) << "and stays under it at the end";

  Analyse();
  Choose(Panel().cmbFit, "Line");
  ASSERT_TRUE(WaitFor([&] { return PixelsOf(clFuchsia) > 0; }));
  TChart2D& g = *Window->MainGraph;
  // Fit to data over [lo, hi] with 5 % on each side.
  auto expectRange = [&](double lo, double hi) {
    Window->View->FitData1->trigger();
    const TView v = g.CurrentView();
    EXPECT_NEAR(v.OffsetY, lo - 0.05 * (hi - lo), 1e-6);
    EXPECT_NEAR(v.Height, 1.1 * (hi - lo), 1e-6);
  };
  {
    SCOPED_TRACE("every fit shown");
    expectRange(fitAt0, top);
  }
  {
    SCOPED_TRACE("angle 1's fit hidden");
    ClickItem("FitCurve_theta1");
    expectRange(0, top);
    ClickItem("FitCurve_theta1");
  }
  {
    // As a hidden quantity's fit goes with it, so does a hidden angle's: angle 2 and its
    // fit alone, and angle 1's fit item greyed.
    SCOPED_TRACE("angle 1 hidden");
    ClickItem("Angle1Curve");
    EXPECT_EQ(PixelsOf(clFuchsia), 0);
    EXPECT_FALSE(Item("FitCurve_theta1")->isEnabled());
    EXPECT_TRUE(Item("FitCurve_theta1")->isChecked());
    expectRange(5, 5 + 3.99);
  }
}

TEST_F(FitCurvesWindowTest, ASetupCarriesTheFitsHiddenAndOneOfBeforeShowsThemAll) {
  StartUp();
  OpenRecord(SampledRun(
                 500, [](int k) { return Angle1(std::min(k, 499) * 0.01); },
                 [](int k) { return Angle2(std::min(k, 499) * 0.01); }),
             "two.vlx");
  Analyse();
  Choose(Panel().cmbFit, "Sine");
  ASSERT_TRUE(WaitFor([&] { return OnCurve(kOrange, Angle2) == 7; }));
  ClickItem("FitCurve_theta2");
  const std::string file = Path("fits.json");
  ScriptedSave().Type(file);
  Item("SaveSetup1")->trigger();
  const std::string saved = Bytes(file);
  ASSERT_NE(saved.find("\"hiddenFits\""), std::string::npos) << saved;

  ClickItem("FitCurve_theta2");
  ASSERT_EQ(OnCurve(kOrange, Angle2), 7);
  ScriptedOpen().Type(file);
  Item("OpenSetup1")->trigger();
  EXPECT_TRUE(Boxes.Shown.empty());
  ASSERT_TRUE(WaitForResult(Panel()));
  ASSERT_TRUE(Item("FitCurve_theta2"));
  EXPECT_FALSE(Item("FitCurve_theta2")->isChecked());
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(kOrange) == 0 && OnCurve(clFuchsia, Angle1) == 7; }));

  // The same set-up as written before the fits had their entry: every fit shown.
  std::string before = saved;
  const std::size_t at = before.find("    \"hiddenFits\"");
  before.erase(at, before.find(']', at) + 3 - at);
  ASSERT_EQ(before.find("Fits"), std::string::npos) << before;
  std::ofstream(Path("before.json"), std::ios::binary) << before;
  ScriptedOpen().Type(Path("before.json"));
  Item("OpenSetup1")->trigger();
  EXPECT_TRUE(Boxes.Shown.empty());
  ASSERT_TRUE(WaitForResult(Panel()));
  EXPECT_TRUE(Item("FitCurve_theta2")->isChecked());
  EXPECT_TRUE(WaitFor([&] { return OnCurve(kOrange, Angle2) == 7; }));
}
