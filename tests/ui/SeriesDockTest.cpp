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
#include "ui/RunParametersDialog.h"
#include "ui/RunsMenu.h"
#include "ui/SeriesDock.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
  // The Runs menu's "Parameters of the run shown ...", as it stands now.
  QAction* ParametersItem() {
    for (QAction* a : Window->Runs->Menu->actions())
      if (a->objectName() == QLatin1String("RunParameters1")) return a;
    ADD_FAILURE() << "no RunParameters1";
    return nullptr;
  }
  // Picks it; Answer fills the dialog and says OK (true) or Cancel. Returns the dialog's title,
  // empty when none came.
  QString EditShownParameters(const std::function<bool(QTableWidget&)>& Answer) {
    QAction* edit = ParametersItem();
    if (!edit || !edit->isEnabled()) {
      ADD_FAILURE() << "Parameters of the run shown is disabled";
      return {};
    }
    QString title;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TRunParametersDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      title = d->windowTitle();
      const bool bOk = Answer(*d->tblParameters);
      QTest::mouseClick(
          d->Buttons->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
          Qt::LeftButton);
    });
    edit->trigger();
    QApplication::processEvents();
    return title;
  }
  static void TypeRow(QTableWidget& t, int nRow, const char* name, const char* unit,
                      const QString& value) {
    t.item(nRow, 0)->setText(name);
    t.item(nRow, 1)->setText(unit);
    t.item(nRow, 2)->setText(value);
  }
  // The series file's JSON.
  QJsonObject SeriesJson(const std::string& path) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(Bytes(path))).object();
  }
};

QString Decimal(const char* text) {
  return QString(text).replace('.', QString::fromStdString(GetFormatSettings().DecimalSeparator));
}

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

TEST_F(SeriesDockTest, AFileOpenedTakesItsParametersInTheRunsMenuAndTheSeriesKeepsThem) {
  StartUp();
  EXPECT_FALSE(ParametersItem()->isEnabled()) << "nothing shown";
  Window->Series->Series1->trigger();
  const std::string file = OpenRecord(PendulumRecord(0.4, 7, 10), "L40cm.vlx");
  ASSERT_TRUE(ParametersItem()->isEnabled());

  // Cancelled, or accepted without a value: the series stays empty.
  EditShownParameters([](QTableWidget& t) {
    TypeRow(t, 0, "L", "m", "0,4");
    return false;
  });
  EXPECT_EQ(EditShownParameters([](QTableWidget&) { return true; }), "Parameters of L40cm.vlx");
  EXPECT_EQ(Dock().tblRuns->rowCount(), 0);

  // L = 0,4 m: the file joins the series with it, since the series is what keeps its values.
  EditShownParameters([](QTableWidget& t) {
    TypeRow(t, 0, "L", "m", "0,4");
    return true;
  });
  ASSERT_EQ(Dock().tblRuns->rowCount(), 1);
  EXPECT_EQ(Dock().tblRuns->horizontalHeaderItem(3)->text(), "L (m)");
  EXPECT_EQ(Dock().tblRuns->item(0, 0)->text(), "L40cm.vlx");
  EXPECT_EQ(Dock().tblRuns->item(0, 3)->text(), Decimal("0.4"));
  EXPECT_EQ(Dock().Series().Runs[0].szFile, file);
  EXPECT_EQ(Dock().Series().Runs[0].aValues[0], 0.4);

  // Typed in the dock, seen in the dialog; changed there, seen in the dock, still one row.
  TypeCell(0, 3, "0.45");
  EditShownParameters([](QTableWidget& t) {
    EXPECT_EQ(t.item(0, 0)->text(), "L");
    EXPECT_EQ(t.item(0, 2)->text(), Decimal("0.45"));
    t.item(0, 2)->setText("0,5");
    return true;
  });
  ASSERT_EQ(Dock().tblRuns->rowCount(), 1);
  EXPECT_EQ(Dock().tblRuns->item(0, 3)->text(), Decimal("0.5"));

  // Saved under another name, the values go with it.
  const std::string copy = Path("L40cm-copy.vlx");
  ScriptedSave().Type(copy);
  Window->Enregistrersous1->trigger();
  ASSERT_EQ(Bytes(copy), Bytes(file));
  EXPECT_EQ(Dock().tblRuns->item(0, 0)->text(), "L40cm-copy.vlx");
  EXPECT_EQ(EditShownParameters([](QTableWidget& t) {
              EXPECT_EQ(t.item(0, 2)->text(), Decimal("0.5"));
              return false;
            }),
            "Parameters of L40cm-copy.vlx");

  // And into the series file.
  ScriptedSave().Type(Path("pendulum.json"));
  FileMenu("SaveSeries1");
  const QJsonObject json = SeriesJson(Path("pendulum.json"));
  ASSERT_EQ(json["parameters"].toArray().size(), 1);
  EXPECT_EQ(json["parameters"][0]["name"].toString(), "L");
  EXPECT_EQ(json["parameters"][0]["unit"].toString(), "m");
  ASSERT_EQ(json["runs"].toArray().size(), 1);
  EXPECT_EQ(json["runs"][0]["file"].toString(), "L40cm-copy.vlx");
  EXPECT_EQ(json["runs"][0]["values"][0].toDouble(), 0.5);

  // Another file opened: a row of its own, the first one's value untouched; the dialog offers
  // the series' parameter.
  OpenRecord(PendulumRecord(0.8, 8, 10), "L80cm.vlx");
  EditShownParameters([](QTableWidget& t) {
    EXPECT_EQ(t.item(0, 0)->text(), "L");
    EXPECT_EQ(t.item(0, 2)->text(), "");
    t.item(0, 2)->setText("0.8");
    return true;
  });
  ASSERT_EQ(Dock().tblRuns->rowCount(), 2);
  EXPECT_EQ(Dock().Series().Runs[0].aValues[0], 0.5);
  EXPECT_EQ(Dock().Series().Runs[1].aValues[0], 0.8);
}

TEST_F(SeriesDockTest, ARunOfAnOpenedSeriesHasItsValuesInTheRunsMenu) {
  StartUp();
  Window->Series->Series1->trigger();
  Dock().AddParameter("L", "m");
  for (double L : {0.2, 0.6}) {
    OpenRecord(PendulumRecord(L, 3, 10), PendulumFileName(L));
    Click(Dock().btnAddRun);
  }
  TypeCell(0, 3, "0.2");
  TypeCell(1, 3, "0.6");
  ScriptedSave().Type(Path("two.json"));
  FileMenu("SaveSeries1");
  TypeCell(1, 3, "0.9"); // replaced by the file's

  ScriptedOpen().Type(Path("two.json"));
  FileMenu("OpenSeries1");
  ASSERT_EQ(Dock().tblRuns->rowCount(), 2);
  ScriptedOpen().Type(Path(PendulumFileName(0.6)));
  Window->Ouvrir1->trigger();
  EXPECT_EQ(EditShownParameters([](QTableWidget& t) {
              EXPECT_EQ(t.item(0, 2)->text(), Decimal("0.6"));
              t.item(0, 2)->setText("0,65");
              return true;
            }),
            QString::fromStdString("Parameters of " + PendulumFileName(0.6)));
  ASSERT_EQ(Dock().tblRuns->rowCount(), 2);
  EXPECT_EQ(Dock().Series().Runs[0].aValues[0], 0.2);
  EXPECT_EQ(Dock().Series().Runs[1].aValues[0], 0.65);
  EXPECT_EQ(Dock().tblRuns->item(1, 3)->text(), Decimal("0.65"));
}

TEST_F(SeriesDockTest, TheParametersOfTheRunShownWaitWhileARunRecords) {
  StartUp();
  OpenRecord(PendulumRecord(0.4, 7, 10), "L40cm.vlx");
  ASSERT_TRUE(ParametersItem()->isEnabled());
  EnterTotalTime("2500");
  // The run is a loop inside the button's handler; this comes at one of its refreshes.
  bool bChecked = false;
  QTimer::singleShot(100, Window.get(), [&] {
    bChecked = Window->IsRunning();
    EXPECT_FALSE(ParametersItem()->isEnabled());
    Click(Window->btnTpsReel);
  });
  Click(Window->btnTpsReel);
  ASSERT_TRUE(WaitFor([&] { return !Window->IsRunning(); }));
  EXPECT_TRUE(bChecked);
  // The run it left is a kept run: its own dialog, and not a row of the series.
  EXPECT_EQ(EditShownParameters([](QTableWidget& t) {
              TypeRow(t, 0, "L", "m", "1");
              return true;
            }),
            "Parameters of run 1");
  EXPECT_EQ(Dock().tblRuns->rowCount(), 0);
  ASSERT_NE(Window->Runs->ParametersOf(1), nullptr);
  EXPECT_EQ(Window->Runs->ParametersOf(1)->size(), 1u);
}

namespace {

class FrenchSeriesDockTest : public SeriesDockTest {
protected:
  void TearDown() override {
    RemoveTranslations();
    SeriesDockTest::TearDown();
  }
};

} // namespace

// The menus' items, the dock's choices and the constants' formulas read in French.
TEST_F(FrenchSeriesDockTest, TheSeriesReadsInFrench) {
  ASSERT_TRUE(InstallTranslations(QLocale(QLocale::French, QLocale::France)));
  StartUp();
  EXPECT_EQ(Window->Series->Series1->text(), "&Série");
  EXPECT_EQ(Window->Series->OpenSeries1->text(), "Ouvrir une série ...");
  EXPECT_EQ(Window->Series->SaveSeries1->text(), "Enregistrer la série ...");
  QComboBox& fits = *Dock().cmbRunFit;
  EXPECT_EQ(fits.itemText(fits.findData(QString("line"))), "Droite");
  EXPECT_EQ(fits.itemText(fits.findData(QString("damped-sine"))), "Sinusoïde amortie");

  Window->Series->Series1->trigger();
  Dock().AddParameter("L", "m");
  AddFiveRuns();
  for (int i = 0; i < 5; ++i)
    TypeCell(i, 3, QString::number(SERIES_LENGTHS[std::size_t(i)]));
  const QRegularExpression english("\\b(slope|intercept|the|of|for|at)\\b");
  auto result = [&] { return Dock().lblResult->text(); };
  Dock().cmbRecipe->setCurrentIndex(Dock().cmbRecipe->findData(int(TRecipe::rcPendulum)));
  ASSERT_TRUE(Dock().Outcome().Constant);
  EXPECT_TRUE(result().contains("(g = 4 pi^2 / pente)")) << result().toStdString();
  EXPECT_FALSE(result().contains(english)) << result().toStdString();

  Dock().tblRuns->setCurrentCell(0, 0);
  Dock().cmbRecipe->setCurrentIndex(Dock().cmbRecipe->findData(int(TRecipe::rcAmplitude)));
  ASSERT_TRUE(Dock().Outcome().Constant) << Dock().Outcome().Constant.Reason.Str();
  EXPECT_TRUE(
      result().contains("(T0 = ordonnée à l'origine, la période extrapolée à amplitude nulle)"))
      << result().toStdString();
  EXPECT_TRUE(result().contains("(1/16 pour un pendule simple)")) << result().toStdString();
  EXPECT_FALSE(result().contains(english)) << result().toStdString();
}
