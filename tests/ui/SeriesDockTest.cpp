// The Series dock through the real window: five pendulum runs opened and added, L typed in the
// table, g from the recipe; the table against each file's analysis, the fit's slope against a
// hand computation, the copied table, and the series file saved and opened again through the
// File menu, moved with its runs in between, its table the batch tool's.
#include "../support/PendulumSeries.h"
#include "WindowFilesTest.h"

#include "base/CheckedFile.h"
#include "chart/FloatFormat.h"
#include "run/SeriesFile.h"
#include "ui/FMain.h"
#include "ui/SeriesDock.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

class SeriesDockTest : public WindowFilesTest {
protected:
  TSeriesDock& Dock() { return *Window->Series->Dock; }
  // The five runs as files in class/, each opened in the window and added to the series.
  void AddFiveRuns() {
    std::filesystem::create_directories(Path("class"));
    for (std::size_t i = 0; i < SERIES_LENGTHS.size(); ++i) {
      OpenRecord(PendulumRecord(SERIES_LENGTHS[i], uint32_t(20 + i)),
                 "class/" + PendulumFileName(SERIES_LENGTHS[i]));
      Click(Dock().btnAddRun);
    }
  }
  // An item of the File menu, as the user picks it there.
  void FileMenu(const char* name) {
    QAction* item = nullptr;
    for (QAction* a : Window->Fichier1->actions())
      if (a->objectName() == QLatin1String(name)) item = a;
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();
  }
  void TypeCell(int nRow, int nColumn, const QString& text) {
    QTableWidget& t = *Dock().tblRuns;
    t.setCurrentCell(nRow, nColumn);
    // The editors of earlier cells go first, so that the one found is this cell's.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    t.editItem(t.item(nRow, nColumn));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : t.viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
};

} // namespace

TEST_F(SeriesDockTest, FiveRunsGiveGWithItsUncertainty) {
  StartUp();
  Window->Series->Series1->trigger();
  EXPECT_TRUE(Dock().isVisible());
  QTest::keyClicks(Dock().edtParameterName, "L");
  QTest::keyClicks(Dock().edtParameterUnit, "m");
  Click(Dock().btnAddParameter);
  AddFiveRuns();
  QTableWidget& t = *Dock().tblRuns;
  ASSERT_EQ(t.rowCount(), 5);
  EXPECT_EQ(t.horizontalHeaderItem(3)->text(), "L (m)");
  EXPECT_EQ(t.item(2, 0)->text(), "L60cm.vlx");
  for (int i = 0; i < 5; ++i)
    TypeCell(i, 3, QString::number(SERIES_LENGTHS[std::size_t(i)]).replace('.', ','));
  EXPECT_EQ(Dock().Series().Runs[1].aValues[0], 0.4);
  Dock().cmbRecipe->setCurrentIndex(Dock().cmbRecipe->findData(int(TRecipe::rcPendulum)));

  // Each row is the analysis of its file.
  const TExperimentSeries& s = Dock().Series();
  const auto T = s.Column("1:T");
  std::vector<double> x, y, w;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string file = Path("class/" + PendulumFileName(SERIES_LENGTHS[i]));
    TSeriesRun expected;
    AnalyseSeriesRecord(expected, RunRecordFromBytes(ReadWholeFile(file), file), std::nullopt);
    const TQuantity q = s.Cell(expected, *T);
    EXPECT_EQ(s.Cell(s.Runs[i], *T).dValue, q.dValue);
    EXPECT_EQ(s.Runs[i].szFile, file);
    x.push_back(SERIES_LENGTHS[i]);
    y.push_back(q.dValue * q.dValue);
    w.push_back(1 / std::pow(2 * q.dValue * q.dUncertainty, 2));
  }
  // The weighted slope of T^2 against L by the textbook sums.
  double S = 0, Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    S += w[i];
    Sx += w[i] * x[i];
    Sy += w[i] * y[i];
    Sxx += w[i] * x[i] * x[i];
    Sxy += w[i] * x[i] * y[i];
  }
  const double slope = (S * Sxy - Sx * Sy) / (S * Sxx - Sx * Sx);
  const TSeriesOutcome& o = Dock().Outcome();
  ASSERT_TRUE(o.Fit) << o.Fit.Reason.Str();
  EXPECT_NEAR(o.Fit.Slope.dValue, slope, 1e-9 * slope);
  ASSERT_TRUE(o.Constant) << o.Constant.Reason.Str();
  const TQuantity g = o.Constant.aConstants[0].Value;
  EXPECT_NEAR(g.dValue, 4 * std::numbers::pi * std::numbers::pi / slope, 1e-9);
  EXPECT_NEAR(g.dValue, SERIES_G, 3 * g.dUncertainty);
  EXPECT_LT(g.dUncertainty, 0.01);
  EXPECT_TRUE(Dock().lblResult->text().contains("g = ")) << Dock().lblResult->text().toStdString();
  EXPECT_TRUE(Dock().lblResult->text().contains("4 pi^2 / slope"));
  EXPECT_EQ(Dock().Plot->Plot().aPoints.size(), 5u);

  // A row left out of the fit through its check box.
  t.item(4, 1)->setCheckState(Qt::Unchecked);
  QApplication::processEvents();
  EXPECT_FALSE(Dock().Series().Runs[4].bIncluded);
  EXPECT_EQ(Dock().Outcome().Fit.nPoints, 4u);
  EXPECT_EQ(Dock().tblRuns->rowCount(), 5);

  // "Copy table": tab-separated with the regional separator.
  TFormatSettings comma = GetFormatSettings();
  const TFormatSettings before = comma;
  comma.DecimalSeparator = ",";
  SetFormatSettings(comma);
  Click(Dock().btnCopyTable);
  SetFormatSettings(before);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_EQ(copied.toStdString(), SeriesTableText(Dock().Series(), "\t", ",", true));
  EXPECT_TRUE(copied.contains("\t0,6\t")) << copied.toStdString();
}

TEST_F(SeriesDockTest, SeriesFileSavedMovedAndOpenedAgainIsTheToolsTable) {
  StartUp();
  Window->Series->Series1->trigger();
  Dock().AddParameter("L", "m");
  AddFiveRuns();
  for (int i = 0; i < 5; ++i)
    TypeCell(i, 3, QString::number(SERIES_LENGTHS[std::size_t(i)]));
  Dock().cmbRecipe->setCurrentIndex(Dock().cmbRecipe->findData(int(TRecipe::rcPendulum)));
  const std::string table = SeriesTableText(Dock().Series(), ",", ".", false);

  TScriptedFileDialog& saved = ScriptedSave();
  saved.Type(Path("class/pendulum"));
  FileMenu("SaveSeries1");
  ASSERT_EQ(saved.Shown.size(), 1u);
  EXPECT_EQ(saved.Shown[0].DefaultExt, "json");
  ASSERT_TRUE(std::filesystem::exists(Path("class/pendulum.json")));

  std::filesystem::create_directories(Path("elsewhere"));
  std::filesystem::rename(Path("class"), Path("elsewhere/class"));
  Dock().AddParameter("m", "kg"); // changed, then replaced by the file
  ScriptedOpen().Type(Path("elsewhere/class/pendulum.json"));
  FileMenu("OpenSeries1");
  EXPECT_EQ(Dock().tblRuns->rowCount(), 5);
  EXPECT_EQ(Dock().Series().Parameters.size(), 1u);
  EXPECT_EQ(Dock().Series().Runs[0].szFile, Path("elsewhere/class/L20cm.vlx"));
  EXPECT_EQ(Dock().cmbRecipe->currentData().toInt(), int(TRecipe::rcPendulum));
  EXPECT_TRUE(Dock().Outcome().Constant);
  // The same table, from the moved files, in the window and in the batch tool.
  EXPECT_EQ(SeriesTableText(Dock().Series(), ",", ".", false), table);
  QProcess tool;
  tool.start(VLXTOOL_PROGRAM, {"analyze", "--series",
                               QString::fromStdString(Path("elsewhere/class/pendulum.json"))});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_EQ(tool.readAllStandardOutput().toStdString().substr(0, table.size()), table);

  // A run gone missing is named, the others open.
  std::filesystem::remove(Path("elsewhere/class/L80cm.vlx"));
  ScriptedOpen().Type(Path("elsewhere/class/pendulum.json"));
  FileMenu("OpenSeries1");
  EXPECT_EQ(Dock().tblRuns->rowCount(), 4);
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_NE(Boxes.Shown.back().Text.find("L80cm.vlx"), std::string::npos)
      << Boxes.Shown.back().Text;
}
