// View > Plot against through the real window: the phase portrait of a run whose angle and
// velocity make a circle on the screen, drawn as the circle computed here; Fit to data on
// those values; the markers reading both quantities; the time markers choosing the samples
// drawn; time given back as it was; the set-up and the data exports unchanged by it.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/Rules.h"
#include "run/RunRecord.h"
#include "ui/Markers.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr double kA = 30; // degrees; at 1 rad/s ω1 swings ±30 °/s too

class PlotAgainstTest : public WindowFilesTest {
protected:
  // 20 s at 10 ms: θ1 = 30 sin t (1 rad/s), so that ω1 = 30 cos t in °/s; θ2 = 0.
  void OpenCircle() {
    OpenRecord(SampledRun(
                   2000, [](int k) { return k < 2000 ? kA * std::sin(k * 0.01) : 0; },
                   [](int) { return 0.0; }),
               "circle.vlx");
  }
  // ω1 shown, angle 2 hidden, angle 1 on the horizontal axis: the phase portrait alone.
  void PhasePortrait() {
    Window->Rates->Omega1Curve->trigger();
    Item("Angle2Curve")->trigger();
    Item("AgainstTheta1")->trigger();
  }
  // The ink pixels of colour c in the work area.
  std::vector<QPoint> Ink(TColor c) {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    std::vector<QPoint> ink;
    for (int y = a.WorkOrigin.Y; y < a.WorkOrigin.Y + a.WorkHeight; ++y)
      for (int x = a.WorkOrigin.X; x < a.WorkOrigin.X + a.WorkWidth; ++x)
        if (g.MyBitmap.pixel(x, y) == Rgb(c)) ink.push_back({x, y});
    return ink;
  }
};

} // namespace

TEST_F(PlotAgainstTest, ThePhasePortraitIsTheCircleDrawnByHand) {
  StartUp();
  OpenCircle();
  TChart2D& g = *Window->MainGraph;
  EXPECT_TRUE(Item("AgainstTime1")->isChecked()) << "time by default";
  const TView timeView = g.CurrentView();
  PhasePortrait();
  EXPECT_TRUE(Item("AgainstTheta1")->isChecked());
  EXPECT_FALSE(Item("AgainstTime1")->isChecked());
  // The time curves and the second axis are gone; the axis names its quantity.
  EXPECT_FALSE(g.Signal()->GetCurveState(0));
  EXPECT_TRUE(Window->Rates->RateCurves.Empty());
  EXPECT_EQ(g.Rules()->HUnitText(), "deg");
  EXPECT_EQ(g.Rules()->VUnitText(), "deg/s");
  EXPECT_TRUE(Ink(clBlack).empty());

  // Fit to data: θ1 and ω1 both within ±30, with 5 % to spare on each side.
  Window->View->FitData1->trigger();
  const TView fit = g.CurrentView();
  EXPECT_NEAR(fit.OffsetX, -kA - 0.05 * 2 * kA, 0.01);
  EXPECT_NEAR(fit.Width, 1.1 * 2 * kA, 0.02);
  EXPECT_NEAR(fit.OffsetY, -kA - 0.05 * 2 * kA, 0.2);
  EXPECT_NEAR(fit.Height, 1.1 * 2 * kA, 0.4);

  // A view with as many pixels to the degree across as up: the curve is a circle of radius
  // 30 ratio pixels about the pixel of (0, 0).
  const TAppearance& a = *g.Appearance();
  const double h = 2.6 * kA, w = h * (a.WorkWidth - 1) / (a.WorkHeight - 1);
  g.ShowView({-w / 2, w, -h / 2, h, fit.OffsetY2, fit.Height2});
  const double ratio = (a.WorkHeight - 1) / h;
  const double cx = g.PixelX(0), cy = g.PixelY(0);
  ASSERT_NEAR(std::abs(g.PixelX(10) - cx), 10 * ratio, 1) << "the same scale both ways";
  const std::vector<QPoint> ink = Ink(clGreen);
  ASSERT_GT(ink.size(), 500u);
  for (const QPoint& p : ink)
    ASSERT_NEAR(std::hypot(p.x() - cx, p.y() - cy), kA * ratio, 1.5) << p.x() << "," << p.y();
  // Every point of the circle made here has ink on it or beside it.
  const QImage& img = g.MyBitmap;
  for (int k = 0; k < 720; ++k) {
    const double t = 2 * M_PI * k / 720;
    const int x = int(std::lround(cx + kA * ratio * std::cos(t)));
    const int y = int(std::lround(cy - kA * ratio * std::sin(t)));
    bool on = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        on = on || img.pixel(x + dx, y + dy) == Rgb(clGreen);
    ASSERT_TRUE(on) << k;
  }

  // Back to time: the time view, curves and second axis as they were.
  Item("AgainstTime1")->trigger();
  // (The second axis' window is ω1's, chosen since.)
  const TView back = g.CurrentView();
  EXPECT_EQ(back.OffsetX, timeView.OffsetX);
  EXPECT_EQ(back.Width, timeView.Width);
  EXPECT_EQ(back.OffsetY, timeView.OffsetY);
  EXPECT_EQ(back.Height, timeView.Height);
  EXPECT_TRUE(g.Signal()->GetCurveState(0));
  EXPECT_FALSE(g.Signal()->GetCurveState(1)) << "angle 2 stays hidden";
  EXPECT_FALSE(Window->Rates->RateCurves.Empty());
  EXPECT_EQ(g.Rules()->HUnitText(), "s");
  EXPECT_GT(Ink(clBlack).size(), 100u);
}

TEST_F(PlotAgainstTest, TheTimeMarkersChooseTheSamplesAndTheMarkersReadBothQuantities) {
  StartUp();
  OpenCircle();
  TChart2D& g = *Window->MainGraph;
  // The time markers at 1 s and 2.5 s: θ1 = 30 sin t from 25.2 up to 30 and down to 17.95.
  Click(Window->btnCursV);
  Click(Window->btnCursH);
  g.aCursor[0]->SetValue(1.0);
  g.aCursor[1]->SetValue(2.5);
  g.OnCursorMove()(&g);
  ASSERT_NEAR(Window->Markers->Value(0), 1.0, 1e-9);
  PhasePortrait();
  Window->View->FitData1->trigger();
  // Only those samples drawn: nothing left of θ1 = 17.9°, and Fit to data took their extent.
  const std::vector<QPoint> ink = Ink(clGreen);
  ASSERT_GT(ink.size(), 100u);
  for (const QPoint& p : ink)
    ASSERT_GE(g.ValueX(p.x()), 17.9 - 0.2) << p.x();
  EXPECT_NEAR(g.CurrentView().OffsetX, kA * std::sin(2.5) - 0.05 * (kA - kA * std::sin(2.5)), 0.05);
  // The window's time markers are those still, for the table and the panel.
  const auto range = Window->PlotAgainst->TimeMarkers();
  ASSERT_TRUE(range);
  EXPECT_NEAR(range->first, 1.0, 1e-9);
  EXPECT_NEAR(range->second, 2.5, 1e-9);

  // The markers read the quantities on the axes: θ1 across, ω1 up.
  g.aCursor[0]->SetValue(20.0);
  g.aCursor[2]->SetValue(-10.0);
  g.OnCursorMove()(&g);
  EXPECT_NEAR(Window->Markers->Value(0), 20.0, 0.05);
  EXPECT_NEAR(Window->Markers->Value(2), -10.0, 0.2);
  EXPECT_TRUE(Window->lblCursX1->text().endsWith("deg")) << Window->lblCursX1->text().toStdString();
  EXPECT_TRUE(Window->lblCursY1->text().endsWith("deg/s"))
      << Window->lblCursY1->text().toStdString();

  // Back to time: the time markers where they were.
  Item("AgainstTime1")->trigger();
  EXPECT_NEAR(Window->Markers->Value(0), 1.0, 1e-9);
  EXPECT_NEAR(Window->Markers->Value(1), 2.5, 1e-9);
  EXPECT_TRUE(Window->lblCursX1->text().endsWith("s"));
}

TEST_F(PlotAgainstTest, TheSetupKeepsTheChoiceAndTheExportsStayAsOnTime) {
  StartUp();
  OpenCircle();
  auto exportText = [&](const std::string& name) {
    ScriptedSave().Type(Path(name));
    Item("FichierText1")->trigger();
    return Bytes(Path(name));
  };
  const std::string onTime = exportText("time.txt");
  ASSERT_FALSE(onTime.empty());
  PhasePortrait();
  EXPECT_EQ(exportText("phase.txt"), onTime);
  EXPECT_EQ(Window->MainGraph->Rules()->HUnitText(), "deg") << "the axis' own name after it";

  // Saved with the choice; opened again on time, it comes back.
  const std::string file = Path("phase.json");
  ScriptedSave().Type(file);
  Item("SaveSetup1")->trigger();
  EXPECT_NE(Bytes(file).find("\"plotAgainst\": \"theta1\""), std::string::npos) << Bytes(file);
  Item("AgainstTime1")->trigger();
  ScriptedOpen().Type(file);
  Item("OpenSetup1")->trigger();
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_TRUE(Item("AgainstTheta1")->isChecked());
  EXPECT_FALSE(Window->MainGraph->Signal()->GetCurveState(0));
  // A run starts on time.
  Run("1");
  EXPECT_TRUE(Item("AgainstTime1")->isChecked());
  EXPECT_TRUE(Window->MainGraph->Signal()->GetCurveState(0));
}
