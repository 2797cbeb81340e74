// The analysis panel and the data out of the window, through the real window on the simulated
// board: the period between two markers, live digits during a run, "Copy results", "Copy
// graph", "Copy data" and the CSV export.
#include "WindowFilesTest.h"

#include "BoardMotion.h"
#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "files/ExportCsv.h"
#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class AnalysisPanelTest : public WindowFilesTest {};

} // namespace

TEST_F(AnalysisPanelTest, PeriodBetweenTwoMarkersIsTheBoards) {
  StartUp();
  Run("8");
  const int nFullWidth = Window->MainGraph->width();
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return !Window->Data->AnalysisPanel->Text().isEmpty(); }));
  EXPECT_TRUE(Window->Data->AnalysisPanel1->isChecked());
  // The whole run while the markers are off.
  EXPECT_TRUE(Window->Data->AnalysisPanel->Report().Range.bWhole);
  EXPECT_TRUE(Window->Data->AnalysisPanel->Text().startsWith("Range: whole run"));
  // The chart gave the dock its room.
  EXPECT_LT(Window->MainGraph->width(), nFullWidth);
  EXPECT_LE(Window->MainGraph->mapTo(Window.get(), QPoint(Window->MainGraph->width(), 0)).x(),
            Window->Data->AnalysisPanel->geometry().left());

  const double T = TBoardMotion(1).PendulumPeriod();
  Click(Window->btnCursV);
  TChart2D& g = *Window->MainGraph;
  // The first upward pass of angle 1 through the middle of its swing, after 0.5 s.
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < int(3 * T / dTimeStep); ++i) {
    lo = std::min(lo, aDataAngle1[size_t(i)]);
    hi = std::max(hi, aDataAngle1[size_t(i)]);
  }
  double tc = 0;
  for (int i = int(0.5 / dTimeStep); tc == 0; ++i)
    if (aDataAngle1[size_t(i)] < (lo + hi) / 2 && aDataAngle1[size_t(i + 1)] >= (lo + hi) / 2)
      tc = i * dTimeStep;
  // Markers a quarter period before it and a quarter after the second period.
  DragMarker(g.aCursor[0]->Position(), tc - 0.25 * T);
  DragMarker(g.aCursor[1]->Position(), tc + 2.25 * T);
  ASSERT_TRUE(WaitForResult(*Window->Data->AnalysisPanel));
  const TAnalysisReport& r = Window->Data->AnalysisPanel->Report();
  ASSERT_FALSE(r.Range.bWhole);
  EXPECT_NEAR(r.Range.dFrom, tc - 0.25 * T, 0.05);
  EXPECT_NEAR(r.Range.dTo, tc + 2.25 * T, 0.05);
  ASSERT_TRUE(r.Angle[0].Period) << r.Angle[0].Period.Reason << "\n"
                                 << Window->Data->AnalysisPanel->Text().toStdString();
  EXPECT_NEAR(r.Angle[0].Period.Period.dValue, T, 0.01 * T);
  EXPECT_EQ(r.Angle[0].Period.nFullPeriods, 2);
  EXPECT_TRUE(Window->Data->AnalysisPanel->Text().contains("Period T = "));

  // Dragged further: three periods, the panel follows.
  DragMarker(g.aCursor[1]->Position(), tc + 3.25 * T);
  ASSERT_TRUE(WaitForResult(*Window->Data->AnalysisPanel));
  EXPECT_EQ(Window->Data->AnalysisPanel->Report().Angle[0].Period.nFullPeriods, 3);

  Click(Window->Data->AnalysisPanel->btnCopyResults);
  EXPECT_EQ(QApplication::clipboard()->text(), Window->Data->AnalysisPanel->Text());
  EXPECT_FALSE(Window->Data->AnalysisPanel->Text().isEmpty());

  // Hidden again, the chart takes the whole width back.
  Click(Window->Data->btnAnalyse);
  ASSERT_TRUE(WaitFor([&] { return g.width() == nFullWidth; }))
      << g.width() << " of " << nFullWidth;
}

TEST_F(AnalysisPanelTest, LiveDigitsChangeDuringARun) {
  StartUp();
  Click(Window->Data->btnAnalyse);
  // Both angles always; omega 1 only once its curve is chosen.
  for (const bool bOmega1 : {false, true}) {
    Window->Rates->Omega1Curve->setChecked(bOmega1);
    QSet<QString> seen;
    bool bVisibleDuring = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // Hidden, the label may still hold the last run's digits.
      if (!bAcquiring || !Window->Data->AnalysisPanel->lblLive->isVisible()) return;
      seen.insert(Window->Data->AnalysisPanel->lblLive->text());
      bVisibleDuring = true;
    });
    poll.start(1);
    Run("3");
    poll.stop();
    EXPECT_TRUE(bVisibleDuring);
    EXPECT_GE(seen.size(), 3) << "the digits follow the run";
    for (const QString& text : seen) {
      if (text.isEmpty()) continue;
      EXPECT_TRUE(text.contains(QString::fromUtf8("\u03B81")) &&
                  text.contains(QString::fromUtf8("\u03B82")))
          << text.toStdString();
      EXPECT_EQ(text.contains(QString::fromUtf8("\u03C91")), bOmega1) << text.toStdString();
    }
    EXPECT_FALSE(Window->Data->AnalysisPanel->lblLive->isVisible()) << "gone once the run is over";
  }
}

TEST_F(AnalysisPanelTest, ClipboardHoldsTheGraphAndTheRows) {
  StartUp();
  Run("1");
  Window->Data->CopyGraph1->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            Window->MainGraph->MyAuxBitmap);

  Window->Data->CopyData1->trigger();
  const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  const TSignal& s = *Window->MainGraph->Signal();
  ASSERT_EQ(rows.size(), s.NbPts()) << "a header and every point but the trailing one";
  EXPECT_EQ(rows[0], "t (s)\tAngle 1 (deg)\tAngle 2 (deg)");
  const QString point = QLocale::system().decimalPoint();
  for (int i : {0, 7, s.NbPts() - 2}) {
    const QStringList cells = rows[i + 1].split('\t');
    ASSERT_EQ(cells.size(), 3);
    const double want[] = {s.XData[0][i], s.YData[0][i], s.YData[1][i]};
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(cells[k], QString::fromStdString(CsvNumber(want[k])).replace('.', point));
  }
}

TEST_F(AnalysisPanelTest, CsvFromTheWindowIsTheBatchToolsCsv) {
  StartUp();
  Run("2");
  auto& dialog = ScriptedSave();
  dialog.Type(Path("run.vlx"));
  Click(Window->btnEnregistrer);
  Window->OpenFile(QString::fromStdString(Path("run.vlx")));
  dialog.Type(Path("window"));
  Window->Data->CSV1->trigger();
  ASSERT_EQ(dialog.Shown.back().DefaultExt, "csv");
  const std::string window = Bytes(Path("window.csv"));
  ASSERT_GT(window.size(), 1000u);
  EXPECT_EQ(window.substr(0, window.find('\n')), "index,time_s,angle1_deg,angle2_deg");

  QProcess tool;
  tool.start(QCoreApplication::applicationDirPath() + "/vlxtool",
             {"export", "--to", "csv", "-o", QString::fromStdString(Path("tool.csv")),
              QString::fromStdString(Path("run.vlx"))});
  ASSERT_TRUE(tool.waitForFinished(30000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_EQ(Bytes(Path("tool.csv")), window);
}

// The panel's worker: a range asked for while another is analysed replaces it; the window
// shows only the latest, and until then the last result, greyed under an "updating" title.
TEST(AnalysisPanelWorker, ANewerRangeReplacesTheOneInProgress) {
  // A long damped pendulum with a damped-sine fit: each analysis takes a while.
  std::vector<double> a1(60001), a2(60001, 12.5);
  for (std::size_t i = 0; i < a1.size(); ++i) {
    const double t = double(i) * 0.01;
    a1[i] = std::round(35 * std::exp(-t / 300) * std::sin(2 * M_PI * t / 1.52) / (360.0 / 2048)) *
            (360.0 / 2048);
  }
  TAnalysisPanel panel;
  panel.cmbFit->setCurrentIndex(panel.cmbFit->findText("Damped sine"));
  int nShown = 0;
  QObject::connect(&panel, &TAnalysisPanel::resultReady, [&] { ++nShown; });
  ASSERT_TRUE(panel.Update(a1, a2, 0.01, {false, 10, 500}, 1));
  ASSERT_TRUE(WaitForResult(panel));
  EXPECT_EQ(nShown, 1);
  EXPECT_EQ(panel.windowTitle(), "Analysis");
  const QString first = panel.Text();

  // Three ranges in a row, as a drag makes them: the first result stays, marked, until the
  // last range's is there; the two between are never shown.
  for (double to : {450.0, 400.0, 350.0})
    ASSERT_TRUE(panel.Update(a1, a2, 0.01, {false, 10, to}, 1));
  EXPECT_TRUE(panel.Pending());
  EXPECT_EQ(panel.windowTitle(), "Analysis (updating\u2026)");
  EXPECT_EQ(panel.Text(), first);
  ASSERT_TRUE(WaitForResult(panel));
  EXPECT_EQ(nShown, 2);
  EXPECT_EQ(panel.Report().Range.dTo, 350.0);
  ASSERT_TRUE(panel.Report().Angle[0].Fit && *panel.Report().Angle[0].Fit);
  EXPECT_NEAR(panel.Report().Angle[0].Fit->Parameter("T")->Value.dValue, 1.52, 1e-3);
  EXPECT_TRUE(panel.Text().startsWith("Range: ")) << panel.Text().toStdString();
  EXPECT_NE(panel.Text(), first);
  EXPECT_EQ(panel.windowTitle(), "Analysis");
  // The same request again starts nothing.
  EXPECT_FALSE(panel.Update(a1, a2, 0.01, {false, 10, 350}, 1));
  EXPECT_FALSE(panel.Pending());

  // Cancelled, nothing more is shown; asked again, it is analysed anew.
  ASSERT_TRUE(panel.Update(a1, a2, 0.01, {false, 20, 300}, 1));
  panel.Cancel();
  EXPECT_FALSE(panel.Pending());
  ASSERT_TRUE(panel.Update(a1, a2, 0.01, {false, 10, 350}, 1));
  ASSERT_TRUE(WaitForResult(panel));
  EXPECT_EQ(nShown, 3);
  EXPECT_EQ(panel.Report().Range.dFrom, 10.0);
}
