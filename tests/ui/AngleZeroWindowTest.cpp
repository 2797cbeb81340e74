// View > Angle zero through the real window: raw by default and the chart as before; "Zero at
// rest" and "Zero here" move the angle on the chart's pixels, in the table, Copy data, the
// panel, a calculated quantity and the CSV, while the acquisition file and the text export
// keep the recorded bytes; each run keeps its own zero; a set-up carries the rule.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "files/ExportCsv.h"
#include "run/RunRecord.h"
#include "ui/AnalysisPanel.h"
#include "ui/DataTable.h"
#include "ui/Markers.h"
#include "ui/RunsMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

class AngleZeroWindowTest : public WindowFilesTest {
protected:
  void SaveTo(const std::string& file) { ScriptedSave().Type(file); }
  void OpenFrom(const std::string& file) { ScriptedOpen().Type(file); }
  // Rows of colour c in column x near row y (within 1 pixel).
  bool Near(int x, int y, TColor c) {
    const QImage& b = Window->MainGraph->MyBitmap;
    for (int dy = -1; dy <= 1; ++dy)
      if (b.pixel(x, y + dy) == Rgb(c)) return true;
    return false;
  }
};

} // namespace

TEST_F(AngleZeroWindowTest, AtRestMovesTheAngleEverywhereButTheFileAndTheTextExport) {
  StartUp();
  OpenSwing();
  TChart2D& g = *Window->MainGraph;
  EXPECT_TRUE(Item("Zero1Raw")->isChecked()) << "as measured by default";
  EXPECT_TRUE(Item("Zero2Raw")->isChecked());
  EXPECT_TRUE(g.Signal()->YShift.empty());
  EXPECT_EQ(Window->gbxCurseurs->title(), "Markers ");
  SaveTo(Path("before.vlx"));
  Window->SaveCCDLine->trigger();
  const std::string vlxBefore = Bytes(Path("before.vlx"));
  ASSERT_FALSE(vlxBefore.empty());
  SaveTo(Path("before"));
  Window->FichierText1->trigger();
  const std::string textBefore = Bytes(Path("before.txt"));
  ASSERT_FALSE(textBefore.empty());
  // At t = 0.65 s angle 1 is at its top, 65° as recorded.
  const int x = g.PixelX(0.65);
  ASSERT_TRUE(Near(x, g.PixelY(65), clBlack));
  ASSERT_FALSE(Near(x, g.PixelY(32.5), clBlack));

  Item("Zero1Rest")->trigger();
  EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0].Text;
  EXPECT_TRUE(Item("Zero1Rest")->isChecked());
  EXPECT_TRUE(Item("Zero2Raw")->isChecked()) << "each angle its own";
  const double off = Window->Zero->Zero(0).dOffset;
  EXPECT_NEAR(off, 32.5, 0.3) << "the swing's rest level";
  // On the pixels: the top now at 65 - off, nothing left at 65.
  EXPECT_TRUE(Near(x, g.PixelY(65 - off), clBlack));
  EXPECT_FALSE(Near(x, g.PixelY(65), clBlack));
  // The readout and the legend say so.
  EXPECT_TRUE(Window->gbxCurseurs->title().contains(QLocale().toString(off, 'g', 4)))
      << Window->gbxCurseurs->title().toStdString();
  EXPECT_EQ(Window->View->Legend.CurveNames()[0].rfind("Angle 1, zero at ", 0), 0u);

  // The table and Copy data: the angle less its zero, the header naming it.
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return Window->Table->Shown(); }));
  TDataTableModel& m = *Window->Table->Table->Model();
  EXPECT_TRUE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().contains("zero at"));
  const QString dec(QLocale::system().decimalPoint());
  auto number = [&](double d) { return QString::fromStdString(CsvNumber(d)).replace('.', dec); };
  EXPECT_EQ(m.data(m.index(65, 1), Qt::DisplayRole).toString(), number(aDataAngle1[65] - off));
  EXPECT_EQ(m.data(m.index(65, 2), Qt::DisplayRole).toString(), number(aDataAngle2[65]));
  Window->Data->CopyData1->trigger();
  const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 401);
  EXPECT_EQ(rows[66].split('\t')[1], number(aDataAngle1[65] - off));

  // A calculated quantity takes the angle as shown.
  TQuantitySet q;
  q.aQuantities = {{"a", "deg", "theta1"}};
  Window->Quantities->SetQuantities(q);
  ASSERT_EQ(Window->Quantities->Values(0).size(), 400u);
  EXPECT_DOUBLE_EQ(Window->Quantities->Values(0)[65], aDataAngle1[65] - off);

  // The panel analyses the angle as shown: its rest level is now about 0.
  Window->Data->btnAnalyse->click();
  ASSERT_TRUE(WaitFor([&] { return Window->Data->PanelShown(); }));
  ASSERT_TRUE(WaitFor([&] { return Window->Data->AnalysisPanel->Report().nPoints > 0; }));
  const QString results = Window->Data->AnalysisPanel->Text();
  EXPECT_FALSE(results.isEmpty());

  // The CSV: the angle less its zero, its header saying so.
  SaveTo(Path("zeroed"));
  Window->Data->CSV1->trigger();
  const std::string csv = Bytes(Path("zeroed.csv"));
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "index,time_s,angle1_deg_zero_at_" + CsvNumber(off, 9) + ",angle2_deg,a_deg");

  // The acquisition file and the text export keep what was recorded, byte for byte.
  SaveTo(Path("after"));
  Window->FichierText1->trigger();
  EXPECT_TRUE(Bytes(Path("after.txt")) == textBefore);
  SaveTo(Path("saved.vlx"));
  Window->SaveCCDLine->trigger();
  EXPECT_TRUE(Bytes(Path("saved.vlx")) == vlxBefore);

  // Raw again: the chart as it was.
  Item("Zero1Raw")->trigger();
  EXPECT_TRUE(g.Signal()->YShift.empty());
  // (The table's dock took its room from the chart.)
  EXPECT_TRUE(Near(g.PixelX(0.65), g.PixelY(65), clBlack));
  EXPECT_EQ(Window->gbxCurseurs->title(), "Markers ");
}

TEST_F(AngleZeroWindowTest, HereTakesTheFirstMarkerAndIsRefusedWithoutIt) {
  StartUp();
  OpenSwing();
  Item("Zero2Here")->trigger();
  ASSERT_EQ(Boxes.Shown.size(), 1u) << "no marker to take the zero at";
  EXPECT_NE(Boxes.Shown[0].Text.find("vertical marker"), std::string::npos);
  EXPECT_TRUE(Item("Zero2Raw")->isChecked());
  EXPECT_TRUE(Window->MainGraph->Signal()->YShift.empty());

  Click(Window->btnCursV);
  TChart2D& g = *Window->MainGraph;
  // Off the sample grid: the nearest sample, 1.23 s.
  g.aCursor[0]->SetValue(1.2304);
  g.aCursor[1]->SetValue(3.0);
  g.OnCursorMove()(&g);
  Item("Zero2Here")->trigger();
  ASSERT_EQ(Boxes.Shown.size(), 1u) << Boxes.Shown.back().Text;
  EXPECT_TRUE(Item("Zero2Here")->isChecked());
  EXPECT_EQ(Window->Zero->Zero(1).dOffset, aDataAngle2[123]);
  EXPECT_EQ(g.Signal()->CurveShift(1), aDataAngle2[123]);
  EXPECT_EQ(g.Signal()->CurveShift(0), 0);
}

TEST_F(AngleZeroWindowTest, EachRunKeepsItsZeroAndASetupCarriesTheRule) {
  StartUp();
  Run("3");
  Item("Zero1Rest")->trigger();
  ASSERT_TRUE(Boxes.Shown.empty()) << Boxes.Shown[0].Text;
  const double off1 = Window->Zero->Zero(0).dOffset;
  ASSERT_NE(off1, 0);
  // A new run is shown as measured while it records, then by the rule.
  Run("2");
  EXPECT_TRUE(Item("Zero1Rest")->isChecked());
  EXPECT_NE(Window->Zero->Zero(0).dOffset, 0);
  // The first run again: its own zero.
  Item("Zero1Raw")->trigger();
  Window->Runs->ShowKeptRun(1);
  EXPECT_EQ(Window->Zero->Zero(0).dOffset, off1);
  EXPECT_EQ(Window->MainGraph->Signal()->CurveShift(0), off1);
  Window->Runs->ShowKeptRun(2);
  EXPECT_TRUE(Item("Zero1Raw")->isChecked()) << "set back to raw while shown";

  // A set-up with the rule "at rest" for angle 1: saved, then opened on raw data.
  Item("Zero1Rest")->trigger();
  const std::string setup = Path("zero.json");
  SaveTo(setup);
  Item("SaveSetup1")->trigger();
  EXPECT_NE(Bytes(setup).find("\"rest\""), std::string::npos);
  Item("Zero1Raw")->trigger();
  EXPECT_TRUE(Window->MainGraph->Signal()->YShift.empty());
  OpenFrom(setup);
  Item("OpenSetup1")->trigger();
  EXPECT_TRUE(Item("Zero1Rest")->isChecked());
  EXPECT_NE(Window->MainGraph->Signal()->CurveShift(0), 0);
  EXPECT_TRUE(Boxes.Shown.empty());
}
