// Calculated quantities in the analysis panel through the real window: a quantity typed in its
// dialog, the panel's statistics of it and a line fitted to it against the values computed here
// from the samples, and a quantity of the rates whose edges have no value.
#include "QuantityWindowTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Legend.h"
#include "chart/SecondAxisCurves.h"
#include "run/RunRecord.h"
#include "ui/AnalysisPanel.h"
#include "ui/CurveCommands.h"
#include "ui/QuantityCommands.h"
#include "ui/QuantityDialog.h"
#include "ui/ViewCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

class PanelQuantityTest : public QuantityWindowTest {
protected:
  // 5 s at 10 ms: angle 1 swings with a period of 1.37 s (off the sample grid) about 12°.
  void OpenSwing() {
    OpenRecord(SampledRun(
                   500,
                   [](int k) {
                     return 12 + 30 * std::sin(2 * std::numbers::pi * (k * 0.01) / 1.37 + 0.4);
                   },
                   [](int k) { return k < 500 ? 2 * (k * 0.01) - 1 : 0; }),
               "swing.vlx");
  }
  TAnalysisPanel& Panel() { return *Window->Data->AnalysisPanel; }
  // Pixels of the chart's bitmap in colour c, in column x, rows y - 2 .. y + 2 (all columns
  // and rows when x < 0).
  int PixelsOf(TColor c, int x = -1, int y = 0) const {
    const QImage& img = Window->MainGraph->MyBitmap;
    const QRgb want = ColorToRgb(c) & 0xFFFFFF;
    int n = 0;
    for (int px = x < 0 ? 0 : x; px < (x < 0 ? img.width() : x + 1); ++px)
      for (int py = x < 0 ? 0 : std::max(0, y - 2);
           py < (x < 0 ? img.height() : std::min(img.height(), y + 3)); ++py)
        n += (img.pixel(px, py) & 0xFFFFFF) == want;
    return n;
  }
};

} // namespace

TEST_F(PanelQuantityTest, AQuantitysStatisticsAndLineFitAreThoseOfItsValues) {
  StartUp();
  OpenSwing();
  DefineQuantities({{"q", "J", "2*theta1+3"}, {"w", "deg/s", "omega1"}, {"g", "", "1/theta2"}});
  ASSERT_EQ(Window->Quantities->Values(0).size(), 500u);
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty() && !Panel().Pending(); }, 20000));

  // The values the quantity has: the formula on the recorded samples, here.
  std::vector<double> q;
  for (std::size_t i = 0; i < 500; ++i)
    q.push_back(2 * aDataAngle1[i] + 3);
  const double n = double(q.size());
  double sum = 0, lo = q[0], hi = q[0];
  for (double v : q)
    sum += v, lo = std::min(lo, v), hi = std::max(hi, v);
  const double mean = sum / n;
  double ss = 0;
  for (double v : q)
    ss += (v - mean) * (v - mean);
  const double sd = std::sqrt(ss / (n - 1));

  ASSERT_EQ(Panel().QuantityReports().size(), 3u);
  const TStatistics& st = Panel().QuantityReports()[0].Statistics;
  ASSERT_TRUE(st) << Panel().Text().toStdString();
  EXPECT_EQ(st.N, 500u);
  EXPECT_NEAR(st.Mean.dValue, mean, 1e-9);
  EXPECT_NEAR(st.Mean.dUncertainty, sd / std::sqrt(n), 1e-9);
  EXPECT_NEAR(st.dStdDev, sd, 1e-9);
  EXPECT_DOUBLE_EQ(st.dMinimum, lo);
  EXPECT_DOUBLE_EQ(st.dMaximum, hi);
  const QString text = Panel().Text();
  EXPECT_TRUE(text.contains(QStringLiteral("\nq (J)\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Mean = "))) << text.toStdString();

  // ω1 has no value at the derivative's edges: its statistics are over the samples that have.
  const std::vector<double>& w = Window->Quantities->Values(1);
  ASSERT_TRUE(std::isnan(w.front()) && std::isnan(w.back()));
  double wsum = 0;
  std::size_t wn = 0;
  for (double v : w)
    if (std::isfinite(v)) wsum += v, ++wn;
  const TStatistics& wst = Panel().QuantityReports()[1].Statistics;
  ASSERT_TRUE(wst) << Panel().Text().toStdString();
  EXPECT_EQ(wst.N, wn);
  EXPECT_NEAR(wst.Mean.dValue, wsum / double(wn), 1e-9);
  EXPECT_TRUE(text.contains(QStringLiteral("With a value from"))) << text.toStdString();
  // 1/θ2 has none where θ2 is 0, at 0.5 s inside the run: no statistics, and why.
  ASSERT_TRUE(std::isnan(Window->Quantities->Values(2)[50]));
  EXPECT_FALSE(Panel().QuantityReports()[2].Statistics);
  EXPECT_TRUE(text.contains(QStringLiteral("no value at 1 samples inside the range")))
      << text.toStdString();

  // A line fitted to q: the least-squares line through its values, t from the range's start.
  Panel().cmbFit->setCurrentIndex(Panel().cmbFit->findText(QStringLiteral("Line")));
  const int item = Panel().cmbFitAngle->findText(QStringLiteral("q (J)"));
  ASSERT_GE(item, 0);
  Panel().cmbFitAngle->setCurrentIndex(item);
  ASSERT_TRUE(WaitForResult(Panel()));
  double st_ = 0, sq = 0;
  for (std::size_t i = 0; i < q.size(); ++i)
    st_ += 0.01 * double(i), sq += q[i];
  const double mt = st_ / n, mq = sq / n;
  double stt = 0, stq = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    const double t = 0.01 * double(i);
    stt += (t - mt) * (t - mt);
    stq += (t - mt) * (q[i] - mq);
  }
  const double b = stq / stt, a = mq - b * mt;
  const std::optional<TFitResult>& fit = Panel().QuantityReports()[0].Fit;
  ASSERT_TRUE(fit && *fit) << Panel().Text().toStdString();
  EXPECT_FALSE(Panel().Report().Angle[0].Fit) << "the angles are not fitted then";
  const TFitParameter* pa = fit->Parameter("a");
  const TFitParameter* pb = fit->Parameter("b");
  ASSERT_TRUE(pa && pb);
  EXPECT_NEAR(pa->Value.dValue, a, 1e-6 * std::abs(a) + 1e-9);
  EXPECT_NEAR(pb->Value.dValue, b, 1e-6 * std::abs(b) + 1e-9);
  EXPECT_EQ(pa->szUnit, "J");
  EXPECT_EQ(pb->szUnit, "J/s");
  // Its standard uncertainty from the residuals' scatter, s_b = sqrt(s² / Stt).
  double rss = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    const double r = q[i] - a - b * 0.01 * double(i);
    rss += r * r;
  }
  EXPECT_NEAR(pb->Value.dUncertainty, std::sqrt(rss / (n - 2) / stt),
              1e-3 * std::sqrt(rss / (n - 2) / stt));
  EXPECT_TRUE(Panel().Text().contains(QStringLiteral("b = "))) << Panel().Text().toStdString();
  EXPECT_TRUE(Panel().Text().contains(QStringLiteral(" J/s\n"))) << Panel().Text().toStdString();
}

TEST_F(PanelQuantityTest, AQuantitysFitIsDrawnOverItsCurveOnTheSecondAxis) {
  StartUp();
  OpenSwing();
  // q = 2 θ1 + 3 = 27 + 60 sin(2 pi t / 1.37 + 0.4), on the second axis in its colour.
  DefineQuantities({{"q", "J", "2*theta1+3"}});
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty() && !Panel().Pending(); }, 20000));
  TChart2D& g = *Window->MainGraph;
  EXPECT_EQ(PixelsOf(clFuchsia), 0) << "no fit chosen";

  Panel().cmbFit->setCurrentIndex(Panel().cmbFit->findText(QStringLiteral("Sine")));
  Panel().cmbFitAngle->setCurrentIndex(Panel().cmbFitAngle->findText(QStringLiteral("q (J)")));
  ASSERT_TRUE(WaitForResult(Panel()));
  const std::optional<TFitResult>& fit = Panel().QuantityReports().at(0).Fit;
  ASSERT_TRUE(fit && *fit) << Panel().Text().toStdString();
  // Along the swing's own formula, in the fit's colour, on the quantity's axis: drawn over the
  // quantity's curve, which runs there too.
  auto q = [](double t) { return 27 + 60 * std::sin(2 * std::numbers::pi * t / 1.37 + 0.4); };
  auto onFit = [&] {
    int n = 0;
    for (double t : {0.23, 0.9, 1.61, 2.48, 3.3, 4.07, 4.85})
      n += PixelsOf(clFuchsia, g.PixelX(t), TSecondAxisCurves::Row(g, q(t))) > 0;
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return onFit() == 7; }));
  EXPECT_GT(PixelsOf(clFuchsia), g.Appearance()->WorkWidth);
  // Not on the left axis, where the same values would put it.
  const int x = g.PixelX(0.9), yLeft = g.PixelY(q(0.9));
  ASSERT_GT(std::abs(yLeft - TSecondAxisCurves::Row(g, q(0.9))), 6);
  EXPECT_EQ(PixelsOf(clFuchsia, x, yLeft), 0);

  // In the legend, in its colour.
  Window->View->Legend1->trigger();
  bool bNamed = false;
  for (const TLegendEntry& e : Window->View->Legend.Entries(g))
    bNamed = bNamed || (e.Name == "q fit" && e.Color == clFuchsia);
  EXPECT_TRUE(bNamed);
  Window->View->Legend1->trigger();

  // Hidden with the quantity, back with it.
  const TColor qColor = TQuantityCommands::Color(0);
  QAction* item = Window->Curves->QuantityItem("q");
  ASSERT_TRUE(item);
  item->trigger();
  ASSERT_TRUE(WaitFor([&] { return PixelsOf(clFuchsia) == 0; }));
  EXPECT_EQ(PixelsOf(qColor), 0);
  item->trigger();
  ASSERT_TRUE(WaitFor([&] { return onFit() == 7; }));
  // Hidden on its own: the quantity stays, and Fit to data no longer counts the fit.
  Window->Curves->FitCurves->trigger();
  ASSERT_TRUE(WaitFor([&] { return PixelsOf(clFuchsia) == 0; }));
  EXPECT_GT(PixelsOf(qColor), g.Appearance()->WorkWidth / 2);
  EXPECT_FALSE(Window->Data->FitLayer.DataExtentY(true).bValid);
  Window->Curves->FitCurves->trigger();
  ASSERT_TRUE(WaitFor([&] { return onFit() == 7; }));
  EXPECT_TRUE(Window->Data->FitLayer.DataExtentY(true).bValid);
}

TEST_F(PanelQuantityTest, HidingAQuantityTakesItOutOfThePanelAtOnceAndShowingItBringsItBack) {
  StartUp();
  OpenSwing();
  DefineQuantities({{"q", "J", "2*theta1+3"}, {"w", "deg/s", "omega1"}});
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty() && !Panel().Pending(); }, 20000));
  auto names = [&] {
    std::string s;
    for (const TQuantityReport& r : Panel().QuantityReports())
      s += r.szName + ";";
    return s;
  };
  auto toggle = [&](const char* item) {
    Window->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    EXPECT_TRUE(WaitForResult(Panel()));
  };
  ASSERT_EQ(names(), "q;w;");
  // Each step's panel against the quantities then shown; the third has as many as the second
  // but another one.
  toggle("QuantityCurve_w");
  EXPECT_EQ(names(), "q;");
  EXPECT_FALSE(Panel().Text().contains(QStringLiteral("w (deg/s)"))) << Panel().Text().toStdString();
  toggle("QuantityCurve_q");
  EXPECT_EQ(names(), "");
  EXPECT_FALSE(Panel().Text().contains(QStringLiteral("q (J)"))) << Panel().Text().toStdString();
  toggle("QuantityCurve_w");
  EXPECT_EQ(names(), "w;");
  EXPECT_TRUE(Panel().Text().contains(QStringLiteral("\nw (deg/s)\n"))) << Panel().Text().toStdString();
  toggle("QuantityCurve_q");
  toggle("QuantityCurve_w");
  EXPECT_EQ(names(), "q;");
  EXPECT_TRUE(Panel().Text().contains(QStringLiteral("\nq (J)\n"))) << Panel().Text().toStdString();
  EXPECT_FALSE(Panel().Text().contains(QStringLiteral("w (deg/s)"))) << Panel().Text().toStdString();
}
