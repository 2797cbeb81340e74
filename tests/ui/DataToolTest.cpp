// The data table and the calculated quantities through the real window: the table's rows
// against the samples, the markers' rows, a row clicked, its copy; a quantity typed and
// refused, a ready one accepted, its column against the formula computed here, on the second
// axis, in Copy data and in the CSV after the other columns.
#include "QuantityWindowTest.h"

#include "ui/Markers.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "files/ExportCsv.h"
#include "run/RunRecord.h"
#include "ui/DataTable.h"
#include "ui/QuantityDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

namespace {

QString Number(double d) {
  return QString::fromStdString(CsvNumber(d)).replace('.', QLocale::system().decimalPoint());
}

class DataToolTest : public QuantityWindowTest {};

} // namespace

TEST_F(DataToolTest, TableRowsAreTheSamplesAndFollowTheMarkers) {
  StartUp();
  OpenSwing();
  EXPECT_FALSE(Window->Table->Shown()) << "hidden until asked for";
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return Window->Table->Shown(); }));
  TDataTableModel& m = *Window->Table->Table->Model();
  ASSERT_EQ(m.rowCount(), 400) << "every sample, not the trailing point";
  ASSERT_EQ(m.columnCount(), 3);
  EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Angle 1 (deg)");
  for (int i : {0, 1, 217, 399}) {
    EXPECT_EQ(m.data(m.index(i, 0), Qt::DisplayRole).toString(), Number(i * 0.01));
    EXPECT_EQ(m.data(m.index(i, 1), Qt::DisplayRole).toString(), Number(aDataAngle1[std::size_t(i)]));
    EXPECT_EQ(m.data(m.index(i, 2), Qt::DisplayRole).toString(), Number(aDataAngle2[std::size_t(i)]));
  }

  // The markers at 1 s and 2.5 s: rows 100 … 250 marked, the others not.
  Click(Window->btnCursV);
  TChart2D& g = *Window->MainGraph;
  g.aCursor[0]->SetValue(1.0);
  g.aCursor[1]->SetValue(2.5);
  g.OnCursorMove()(&g);
  auto marked = [&](int row) { return m.data(m.index(row, 0), Qt::BackgroundRole).isValid(); };
  EXPECT_FALSE(marked(99));
  EXPECT_TRUE(marked(100));
  EXPECT_TRUE(marked(250));
  EXPECT_FALSE(marked(251));

  // The marker that moved has its row in view, the other's row out of it.
  QTableView* view = Window->Table->Table->View();
  auto inView = [&](int row) {
    QApplication::processEvents();
    const QRect r = view->visualRect(m.index(row, 0));
    return r.isValid() && view->viewport()->rect().intersects(r);
  };
  ASSERT_GT(view->viewport()->height(), 0);
  EXPECT_TRUE(inView(250));
  EXPECT_FALSE(inView(0)) << "the table scrolled to the marker";
  g.aCursor[0]->SetValue(0.5);
  g.OnCursorMove()(&g);
  EXPECT_TRUE(inView(50));
  EXPECT_FALSE(inView(250));
  g.aCursor[0]->SetValue(1.0);
  g.OnCursorMove()(&g);

  // A row clicked: the nearer marker (the second, at 2.5 s) goes to its time.
  view->scrollTo(m.index(300, 0));
  QApplication::processEvents();
  const QRect cell = view->visualRect(m.index(300, 1));
  ASSERT_TRUE(cell.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  // The markers hold the values; their cursors stand on the pixels of them.
  EXPECT_NEAR(Window->Markers->Value(1), 3.0, 1e-9);
  EXPECT_NEAR(Window->Markers->Value(0), 1.0, 1e-9);
  EXPECT_EQ(Window->lblCursX2->text(), "X2=3.000s");
  EXPECT_TRUE(marked(300));

  // A selection copies as Copy data: header with units, regional decimal separator.
  view->clearSelection();
  view->selectionModel()->select(QItemSelection(m.index(10, 0), m.index(12, 1)),
                                 QItemSelectionModel::Select);
  QTest::keySequence(view, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "t (s)\tAngle 1 (deg)\n" + Number(0.1) + "\t" + Number(aDataAngle1[10]) + "\n" +
                Number(0.11) + "\t" + Number(aDataAngle1[11]) + "\n" + Number(0.12) + "\t" +
                Number(aDataAngle1[12]) + "\n");
}

TEST_F(DataToolTest, TheTableDockedBelowLeavesTheWholeChartInView) {
  StartUp();
  OpenSwing();
  TChart2D& g = *Window->MainGraph;
  const QWidget& client = *Window->centralWidget();
  const int nAlone = g.height();
  ASSERT_LE(g.geometry().bottom(), client.rect().bottom());
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return Window->Table->Shown(); }));
  QApplication::processEvents();
  ASSERT_LT(client.height() + 50, Window->height() - Window->menuWidget()->height())
      << "the table takes rows below the chart";
  // The time axis and the legend's lower corners are on the chart's last rows: all in view.
  EXPECT_LE(g.geometry().bottom(), client.rect().bottom());
  EXPECT_LT(g.height(), nAlone);
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !Window->Table->Shown(); }));
  QApplication::processEvents();
  EXPECT_EQ(g.height(), nAlone) << "the chart as before once the table is closed";
}

TEST_F(DataToolTest, TableFollowsARunLive) {
  StartUp();
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return Window->Table->Shown(); }));
  TDataTableModel& m = *Window->Table->Table->Model();
  QTableView& view = *Window->Table->Table->View();
  // An unpaced run lasts less than the time between two showings: every chance is taken here.
  Window->Table->nFollowMs = 0;
  std::set<int> seen;
  bool bScrolledBack = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!bAcquiring) return;
    seen.insert(m.rowCount());
    // The value at the shown row is the sample's, read where the growing series is now.
    if (m.rowCount() > 0) {
      const int last = m.rowCount() - 1;
      EXPECT_EQ(m.data(m.index(last, 1), Qt::DisplayRole).toString(),
                Number(aDataAngle1[std::size_t(last)]));
    }
  });
  poll.start(1);
  Run("2");
  EXPECT_GE(seen.size(), 3u) << "rows added during the run";
  EXPECT_EQ(m.rowCount(), Window->MainGraph->Signal()->NbPts() - 1);
  EXPECT_EQ(m.data(m.index(150, 1), Qt::DisplayRole).toString(), Number(aDataAngle1[150]));
  QApplication::processEvents();
  EXPECT_EQ(view.rowAt(view.viewport()->height() - 1), m.rowCount() - 1) << "the last row in view";

  // A user who scrolled back to read keeps the rows read.
  QObject::disconnect(&poll, nullptr, nullptr, nullptr);
  int nLeast = m.rowCount();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!bAcquiring) return;
    // Once the rows are the new run's.
    nLeast = std::min(nLeast, m.rowCount());
    if (!bScrolledBack && nLeast < 60 && m.rowCount() > 60) {
      view.verticalScrollBar()->setValue(0);
      bScrolledBack = true;
    }
  });
  Run("2");
  poll.stop();
  ASSERT_TRUE(bScrolledBack);
  EXPECT_EQ(m.rowCount(), Window->MainGraph->Signal()->NbPts() - 1);
  EXPECT_EQ(view.rowAt(0), 0);
}

TEST_F(DataToolTest, AQuantityIsRefusedWithItsPlaceThenDrawnTabledCopiedAndExported) {
  StartUp();
  OpenSwing();
  // A formula with an unknown name: refused, the place and the name shown, nothing kept.
  WithQuantityDialog([&](TQuantityDialog& d) {
    QTest::mouseClick(d.btnAddQuantity, Qt::LeftButton);
    Type(d.tblQuantities, 0, 0, "x");
    Type(d.tblQuantities, 0, 1, "m");
    Type(d.tblQuantities, 0, 2, "2*sin(rad(theta))");
    PressOk(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.lblError->text().contains("theta")) << d.lblError->text().toStdString();
    EXPECT_TRUE(d.lblError->text().contains("11")) << d.lblError->text().toStdString();
    d.reject();
  });
  EXPECT_TRUE(Window->Quantities->Quantities().Empty());

  // A ready entry (arc length L·θ) and its constant L, then a division by zero.
  WithQuantityDialog([&](TQuantityDialog& d) {
    d.cmbReady->setCurrentIndex(1);
    QTest::mouseClick(d.btnAddReady, Qt::LeftButton);
    ASSERT_EQ(d.tblConstants->rowCount(), 1);
    Type(d.tblConstants, 0, 1, "0,8"); // a decimal comma is taken too
    QTest::mouseClick(d.btnAddQuantity, Qt::LeftButton);
    Type(d.tblQuantities, 1, 0, "inv");
    Type(d.tblQuantities, 1, 2, "1/theta1");
    PressOk(d);
    EXPECT_FALSE(d.isVisible()) << d.lblError->text().toStdString();
  });
  ASSERT_EQ(Window->Quantities->Quantities().aQuantities.size(), 2u);
  const std::vector<double>& s1 = Window->Quantities->Values(0);
  ASSERT_EQ(s1.size(), 400u);
  for (int i : {0, 57, 399})
    EXPECT_NEAR(s1[std::size_t(i)], 0.8 * aDataAngle1[std::size_t(i)] * std::numbers::pi / 180,
                1e-12);
  EXPECT_TRUE(std::isnan(Window->Quantities->Values(1)[0])) << "1/0: no value";

  // On the second axis, named in the legend.
  const auto& curves = Window->Rates->RateCurves.Curves();
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].szName, "s1 (m)");
  EXPECT_EQ(Window->Rates->RateCurves.Unit(), "m");

  // In the table, after t, θ1, θ2.
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return Window->Table->Shown(); }));
  TDataTableModel& m = *Window->Table->Table->Model();
  ASSERT_EQ(m.columnCount(), 5);
  EXPECT_EQ(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "s1 (m)");
  EXPECT_EQ(m.data(m.index(57, 3), Qt::DisplayRole).toString(), Number(s1[57]));
  EXPECT_EQ(m.data(m.index(0, 4), Qt::DisplayRole).toString(), "");

  // Copy data: the same columns after the others.
  Window->Data->CopyData1->trigger();
  const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 401);
  EXPECT_EQ(rows[0], "t (s)\tAngle 1 (deg)\tAngle 2 (deg)\ts1 (m)\tinv");
  EXPECT_EQ(rows[58].split('\t')[3], Number(s1[57]));

  // The window's CSV: after its columns.
  auto dialog = std::make_unique<TScriptedFileDialog>(TFileDialogKind::fdSave);
  dialog->Type(Path("out"));
  Window->SaveDialog = std::move(dialog);
  Window->Data->CSV1->trigger();
  const std::string csv = Bytes(Path("out.csv"));
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "index,time_s,angle1_deg,angle2_deg,s1_m,inv");
}

TEST_F(DataToolTest, TheTableHasTheRatesShownFromTheCurvesDerivative) {
  StartUp();
  OpenSwing();
  Item("Table1")->trigger();
  ASSERT_TRUE(WaitFor([&] { return Window->Table->Shown(); }));
  TDataTableModel& m = *Window->Table->Table->Model();
  ASSERT_EQ(m.columnCount(), 3);
  Window->Rates->Omega1Curve->trigger();
  Window->Rates->Alpha1Curve->trigger();
  ASSERT_EQ(m.columnCount(), 5) << "t, both angles, ω1, α1";
  EXPECT_EQ(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "\u03C91 (deg/s)");
  EXPECT_EQ(m.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "\u03B11 (deg/s\u00B2)");
  // θ1 = 32.5 - 32.5 cos(wt): ω1 = 32.5 w sin(wt), α1 = 32.5 w² cos(wt), within the window's
  // bias (a few tenths of a per cent); the first and last samples, nearer the ends than half a
  // window, are empty.
  const double w = 2 * std::numbers::pi / 1.3;
  const QLocale locale = QLocale::system();
  auto value = [&](int row, int col) {
    bool ok = false;
    const double d = locale.toDouble(m.data(m.index(row, col), Qt::DisplayRole).toString(), &ok);
    return ok ? d : NAN;
  };
  int nRows = 0;
  for (int i = 0; i < 400; i += 7) {
    const double t = i * 0.01;
    const double omega = value(i, 3), alpha = value(i, 4);
    if (std::isnan(omega)) {
      EXPECT_TRUE(i < 50 || i > 350) << i;
      EXPECT_EQ(m.data(m.index(i, 3), Qt::DisplayRole).toString(), "");
      continue;
    }
    ++nRows;
    EXPECT_NEAR(omega, 32.5 * w * std::sin(w * t), 0.005 * 32.5 * w) << i;
    EXPECT_NEAR(alpha, 32.5 * w * w * std::cos(w * t), 0.01 * 32.5 * w * w) << i;
  }
  EXPECT_GT(nRows, 40);
  // The very values of the curves drawn.
  const auto& curves = Window->Rates->RateCurves.Curves();
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(m.data(m.index(200, 3), Qt::DisplayRole).toString(), Number(curves[0].Y[200]));
  EXPECT_EQ(m.data(m.index(200, 4), Qt::DisplayRole).toString(), Number(curves[1].Y[200]));
  // ω1 off again: its column goes.
  Window->Rates->Omega1Curve->trigger();
  ASSERT_EQ(m.columnCount(), 4);
  EXPECT_EQ(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "\u03B11 (deg/s\u00B2)");
}
