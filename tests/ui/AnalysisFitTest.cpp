// The analysis panel's "Fit" through the real window on the simulated board: the model
// chosen in the panel's combo box, the parameters it lists against the board's motion, the
// fitted curve in the chart's pixels over the range only, and nothing drawn for "None".
#include "UiTestSupport.h"

#include "BoardMotion.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "ui/AnalysisPanel.h"
#include "ui/FitCurveLayer.h"
#include "ui/ResidualPlot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

class AnalysisFitTest : public MainWindowTest {
protected:
  TAnalysisPanel& Panel() { return *Window->Data->AnalysisPanel; }
  // Chooses the model in the panel's combo box, by the label the user reads.
  void ChooseFit(const QString& label) {
    QComboBox* combo = Panel().cmbFit;
    const int i = combo->findText(label);
    ASSERT_GE(i, 0) << label.toStdString();
    combo->setFocus();
    combo->setCurrentIndex(i);
    ASSERT_TRUE(WaitForResult(Panel()));
  }
  // Chooses the angles a fit applies to, and waits for the panel's new result.
  void ChooseAngles(const QString& label) {
    QComboBox* combo = Panel().cmbFitAngle;
    combo->setCurrentIndex(combo->findText(label));
    ASSERT_TRUE(WaitForResult(Panel()));
  }
  // Pixels of the chart's bitmap in colour c, in column x (all columns when x < 0), rows
  // y - 2 .. y + 2 (all rows when y is INT32_MIN).
  int PixelsOf(TColor c, int x = -1, int y = INT32_MIN) const {
    const QImage& img = Window->MainGraph->MyBitmap;
    const QRgb want = ColorToRgb(c) & 0xFFFFFF;
    int n = 0;
    for (int px = x < 0 ? 0 : x; px < (x < 0 ? img.width() : x + 1); ++px)
      for (int py = y == INT32_MIN ? 0 : std::max(0, y - 2);
           py < (y == INT32_MIN ? img.height() : std::min(img.height(), y + 3)); ++py)
        n += (img.pixel(px, py) & 0xFFFFFF) == want;
    return n;
  }
};

} // namespace

TEST_F(AnalysisFitTest, DampedSineDrawsAndListsTheBoardsPendulum) {
  StartUp();
  Run("8");
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty(); }));
  TChart2D& g = *Window->MainGraph;
  const QImage without = g.MyBitmap.copy();
  EXPECT_EQ(Panel().cmbFit->currentText(), "None");
  EXPECT_FALSE(Panel().Report().Angle[0].Fit);
  EXPECT_EQ(PixelsOf(clFuchsia), 0);

  ChooseFit("Damped sine");
  ASSERT_TRUE(Panel().Report().Angle[0].Fit);
  const TFitResult& f = *Panel().Report().Angle[0].Fit;
  ASSERT_TRUE(f) << f.Reason;
  const TBoardMotion motion(1);
  EXPECT_NEAR(f.Parameter("T")->Value.dValue, motion.PendulumPeriod(),
              0.005 * motion.PendulumPeriod());
  // The whole run: t counts from its start, where the swing is the board's amplitude.
  EXPECT_EQ(f.dTimeOrigin, 0);
  EXPECT_NEAR(f.Parameter("A")->Value.dValue, motion.PendulumAmplitude(),
              0.03 * motion.PendulumAmplitude());
  EXPECT_LT(f.dRmse, 0.2);
  const QString text = Panel().Text();
  EXPECT_TRUE(text.contains("Fit: Damped sine, c + A exp(-t / tau) sin(2 pi t / T + phi)"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("  T = ")) << text.toStdString();
  EXPECT_TRUE(text.contains("RMSE = ")) << text.toStdString();

  // The fitted curve over the data, in its own colour, where the formula puts it.
  for (double t : {0.5, 1.7, 3.1, 4.4, 6.2, 7.5})
    EXPECT_GT(PixelsOf(clFuchsia, g.PixelX(t), g.PixelY(f.Evaluate(t))), 0) << "t = " << t;
  EXPECT_GT(PixelsOf(clFuchsia), g.Appearance()->WorkWidth / 2);

  Click(Panel().btnCopyResults);
  EXPECT_EQ(QApplication::clipboard()->text(), text);

  // Named in the legend while it is shown.
  Window->View->Legend1->trigger();
  bool bNamed = false;
  for (const TLegendEntry& e : Window->View->Legend.Entries(g))
    bNamed = bNamed || (e.Name == "Angle 1 fit" && e.Color == clFuchsia);
  EXPECT_TRUE(bNamed);
  Window->View->Legend1->trigger();

  // "None" again: the chart as it was, pixel for pixel, and no fit in the text.
  ChooseFit("None");
  EXPECT_EQ(g.MyBitmap, without);
  EXPECT_FALSE(Panel().Text().contains("RMSE"));
}

TEST_F(AnalysisFitTest, FitFollowsTheMarkersRangeAndGoesWithThePanel) {
  StartUp();
  Run("6");
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty(); }));
  ChooseFit("Sine");
  Click(Window->btnCursV);
  TChart2D& g = *Window->MainGraph;
  DragMarker(g.aCursor[0]->Position(), 1.0);
  DragMarker(g.aCursor[1]->Position(), 4.0);
  ASSERT_TRUE(WaitForResult(Panel()));
  const TAnalysisReport& r = Panel().Report();
  ASSERT_FALSE(r.Range.bWhole);
  ASSERT_TRUE(r.Angle[0].Fit && *r.Angle[0].Fit) << Panel().Text().toStdString();
  const TFitResult& f = *r.Angle[0].Fit;
  // Fitted on the range: t from its first sample, the curve drawn between the markers only.
  EXPECT_NEAR(f.dTimeOrigin, std::min(r.Range.dFrom, r.Range.dTo), dTimeStep);
  EXPECT_NEAR(f.Parameter("T")->Value.dValue, TBoardMotion(1).PendulumPeriod(),
              0.01 * TBoardMotion(1).PendulumPeriod());
  const int from = g.PixelX(std::min(r.Range.dFrom, r.Range.dTo));
  const int to = g.PixelX(std::max(r.Range.dFrom, r.Range.dTo));
  int inside = 0, outside = 0;
  for (int x = 0; x < g.MyBitmap.width(); ++x) {
    const int n = PixelsOf(clFuchsia, x);
    (x >= from - 1 && x <= to + 1 ? inside : outside) += n;
  }
  EXPECT_GT(inside, (to - from) / 2);
  EXPECT_EQ(outside, 0);

  // Hidden panel, no fitted curve; shown again, the fit is back.
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return PixelsOf(clFuchsia) == 0; }));
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return PixelsOf(clFuchsia) > 0; }));
}

TEST_F(AnalysisFitTest, AFitThatDoesNotDescribeTheDataSaysSoAndIsDashed) {
  StartUp();
  Run("8");
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty(); }));
  TChart2D& g = *Window->MainGraph;
  // A good fit first: a solid curve, a pixel in nearly every column of the run.
  ChooseFit("Damped sine");
  ASSERT_TRUE(Panel().Report().Angle[0].Fit && *Panel().Report().Angle[0].Fit);
  EXPECT_TRUE(Panel().Report().Angle[0].Fit->bDescribesData)
      << Panel().Report().Angle[0].Fit->Misfit;
  auto columnsWith = [&](TColor c) {
    int n = 0;
    for (int x = g.PixelX(0.2); x < g.PixelX(7.8); ++x)
      n += PixelsOf(c, x) > 0;
    return n;
  };
  const int span = g.PixelX(7.8) - g.PixelX(0.2);
  EXPECT_GT(columnsWith(clFuchsia), 0.95 * span);

  // A line on a pendulum: listed, marked, named so in the legend and drawn dashed.
  ChooseFit("Line");
  const std::optional<TFitResult>& f = Panel().Report().Angle[0].Fit;
  ASSERT_TRUE(f && *f) << Panel().Text().toStdString();
  EXPECT_FALSE(f->bDescribesData);
  const QString text = Panel().Text();
  EXPECT_TRUE(text.contains("the model does not describe the data: the residuals are"))
      << text.toStdString();
  Window->View->Legend1->trigger();
  bool bNamed = false;
  for (const TLegendEntry& e : Window->View->Legend.Entries(g))
    bNamed = bNamed || e.Name == "Angle 1 fit: does not describe the data";
  EXPECT_TRUE(bNamed);
  Window->View->Legend1->trigger();
  const int dashed = columnsWith(clFuchsia);
  EXPECT_GT(dashed, 0.3 * span);
  EXPECT_LT(dashed, 0.8 * span);
}

TEST_F(AnalysisFitTest, TheFitsAngleResidualsAndSpectrumAreTheUsersChoice) {
  StartUp();
  Run("8");
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty(); }));
  ChooseFit("Damped sine");
  // Both angles by default, as before.
  EXPECT_EQ(Panel().cmbFitAngle->currentText(), "Both angles");
  EXPECT_TRUE(Panel().Report().Angle[0].Fit);
  EXPECT_TRUE(Panel().Report().Angle[1].Fit);
  ChooseAngles("Angle 1");
  EXPECT_TRUE(Panel().Report().Angle[0].Fit);
  EXPECT_FALSE(Panel().Report().Angle[1].Fit);
  EXPECT_EQ(Panel().Text().count("RMSE = "), 1);
  ChooseAngles("Angle 2");
  EXPECT_FALSE(Panel().Report().Angle[0].Fit);
  EXPECT_TRUE(Panel().Report().Angle[1].Fit);

  // The residuals: a strip for the fitted angle, in its colour, within the largest residual.
  EXPECT_FALSE(Panel().ResidualPlot->isVisible());
  ChooseAngles("Angle 1");
  QTest::mouseClick(Panel().chkResiduals, Qt::LeftButton);
  ASSERT_TRUE(WaitForResult(Panel()));
  ASSERT_TRUE(Panel().chkResiduals->isChecked());
  EXPECT_TRUE(Panel().ResidualPlot->isVisible());
  ASSERT_EQ(Panel().ResidualPlot->Strips().size(), 1u);
  const TResidualPlot::TStrip& s = Panel().ResidualPlot->Strips()[0];
  EXPECT_EQ(s.nAngle, 0);
  EXPECT_NEAR(s.dLimit, 3 * Panel().Report().Angle[0].Fit->dRmse,
              2.5 * Panel().Report().Angle[0].Fit->dRmse);
  const QImage img = Panel().ResidualPlot->Image(360, 120);
  int fuchsia = 0;
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      fuchsia += (img.pixel(x, y) & 0xFFFFFF) == (ColorToRgb(clFuchsia) & 0xFFFFFF);
  EXPECT_GT(fuchsia, img.width());

  // The spectrum, when asked for: the pendulum's peak.
  EXPECT_FALSE(Panel().Text().contains("Peak f1"));
  QTest::mouseClick(Panel().chkSpectrum, Qt::LeftButton);
  ASSERT_TRUE(WaitForResult(Panel()));
  const std::optional<TSpectrumResult>& sp = Panel().Report().Angle[0].Spectrum;
  ASSERT_TRUE(sp && *sp) << Panel().Text().toStdString();
  const double f0 = 1 / TBoardMotion(1).PendulumPeriod();
  EXPECT_NEAR(sp->aPeaks[0].Frequency.dValue, f0, 0.005 * f0);
  EXPECT_TRUE(Panel().Text().contains("Peak f1 = ")) << Panel().Text().toStdString();
}
