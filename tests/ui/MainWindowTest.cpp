// The real main window against the simulated board (unpaced): layout, start-up, runs,
// readout, view commands and the total-time entry, driven through the window's widgets.
#include "UiTestSupport.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/FloatFormat.h"
#include "chart/Grid.h"
#include "chart/Rules.h"

#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace {

// Collects the object names of the toolbar's widgets in action order; actions with no widget are
// skipped.
QStringList ToolBarNames(QToolBar* bar) {
  QStringList names;
  for (QAction* action : bar->actions())
    if (QWidget* w = bar->widgetForAction(action)) names << w->objectName();
  return names;
}

} // namespace

TEST_F(MainWindowTest, LayoutFollowsTheDesign) {
  // The window is built without StartUp, so only design-time values are checked here.
  Window = std::make_unique<TfrmMain>();
  TfrmMain& w = *Window;
  EXPECT_EQ(w.windowTitle(), "Vorlinex");
  EXPECT_EQ(w.minimumSize(), QSize(800, 600));

  EXPECT_EQ(
      ToolBarNames(w.MainToolBar),
      QStringList({"btnOuvrir", "btnEnregistrer", "btnImprimer", "ToolButton1", "btnTpsReel",
                   "btnDelay", "ToolButton3", "btnCursV", "btnCursH", "btnGrille", "ToolButton6",
                   "btnZoom", "btnUnZoom", "ToolButton7", "btnFitData", "btnAnalyse"}));
  // Each button with the prefix its tooltip must start with and whether it toggles.
  struct {
    QToolButton* button;
    const char* hint;
    bool bCheck;
  } buttons[] = {{w.btnOuvrir, "Open file", false},
                 {w.btnEnregistrer, "Save acquisition", false},
                 {w.btnImprimer, "Print", false},
                 {w.btnTpsReel, "Continuous acquisition", true},
                 {w.btnDelay, "Starting angle before the run", true},
                 {w.btnCursV, "Vertical markers", true},
                 {w.btnCursH, "Horizontal markers", true},
                 {w.btnGrille, "Grid", true},
                 {w.btnZoom, "Zoom", false},
                 {w.btnUnZoom, "Display all", false}};
  std::vector<QImage> pictures;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button->objectName().toStdString());
    // The hint, followed by the button's key where it has one: "Open file (Ctrl+O)".
    if (*b.hint) {
      EXPECT_TRUE(b.button->toolTip().startsWith(QString::fromLatin1(b.hint)))
          << b.button->toolTip().toStdString();
    } else {
      EXPECT_EQ(b.button->toolTip(), "");
    }
    EXPECT_EQ(b.button->isCheckable(), b.bCheck);
    EXPECT_EQ(b.button->size(), QSize(28, 26));
    // Each icon is rendered at 22x20 and compared with every earlier one, so two buttons sharing a
    // picture fail here.
    QImage picture = b.button->icon().pixmap(QSize(22, 20)).toImage();
    ASSERT_FALSE(picture.isNull());
    for (const QImage& other : pictures)
      EXPECT_NE(picture, other) << "two buttons share a picture";
    pictures.push_back(picture);
  }
  // ToolButton1, 3 and 6 sit between button groups in the toolbar order above; only their widths
  // are checked.
  EXPECT_EQ(w.ToolButton1->width(), 19);
  EXPECT_EQ(w.ToolButton3->width(), 20);
  EXPECT_EQ(w.ToolButton6->width(), 20);

  // Geometries and positions are relative to each widget's parent.
  EXPECT_EQ(w.gbxCurseurs->geometry(), QRect(1, 39, 432, 35));
  EXPECT_EQ(w.gbxCurseurs->title(), "Markers ");
  EXPECT_EQ(w.gbxCurseurs->toolTip(), "HINT_Mesures curseurs");
  QLabel* readout[] = {w.lblCursX1, w.lblCursX2, w.lblDeltaX,
                       w.lblCursY1, w.lblCursY2, w.lblDeltaY};
  // Left edges of the six readout labels, which all sit on row 16.
  const int x[] = {4, 64, 124, 208, 278, 348};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(readout[k]->pos(), QPoint(x[k], 16));
    EXPECT_EQ(readout[k]->text(), "-");
    EXPECT_TRUE(readout[k]->font().italic());
  }
  EXPECT_EQ(w.Bevel2->geometry(), QRect(198, 10, 2, 20));
  EXPECT_EQ(w.ebxGroupFFT->geometry(), QRect(439, 39, 221, 35));
  EXPECT_EQ(w.ebxGroupFFT->title(), "Acquisition");
  EXPECT_EQ(w.Label10->text(), "Total time");
  EXPECT_EQ(w.Label10->pos(), QPoint(12, 16));
  EXPECT_EQ(w.ebxTotalTime->geometry(), QRect(64, 14, 53, 21));
  EXPECT_TRUE(w.ebxTotalTime->font().bold());
  EXPECT_EQ(w.ebxTotalTime->text(), "0");
  EXPECT_EQ(w.Label11->text(), "s    (step=10ms)");
  EXPECT_EQ(w.Label11->pos(), QPoint(123, 16));
  EXPECT_EQ(w.MainGraph->pos(), QPoint(0, 80));
  // Arial is drawn with its metric twin.
  EXPECT_EQ(QFontInfo(w.Label10->font()).family(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(w.Label10->font()).pixelSize(), 11);

  EXPECT_EQ(w.Fichier1->title(), "&File");
  QStringList file;
  // Separators are recorded as "|" so the menu's grouping is compared too, not just its items.
  for (QAction* a : w.Fichier1->actions())
    file << (a->isSeparator() ? QStringLiteral("|") : a->text());
  // The design's items, with the experiment set-ups and the series file after the exports and
  // the report after Print.
  EXPECT_EQ(file, QStringList({"&Open", "&Save ...", "&Export ...",
                               QString::fromUtf8("Open set-up\u2026"),
                               QString::fromUtf8("Save set-up\u2026"), "Open series ...",
                               "Save series ...", "|", "&Print",
                               QString::fromUtf8("Print &report\u2026"), "|", "&Quit"}));
  QStringList exports, visible;
  // Every export action is listed, and separately those visible: Regressi, Synchronie and Excel
  // exist but stay hidden.
  for (QAction* a : w.Exporter1->actions()) {
    exports << a->text();
    if (a->isVisible()) visible << a->text();
  }
  EXPECT_EQ(exports, QStringList({"Text file", "Image Bitmap", "Regressi", "Synchronie", "Excel",
                                  "CSV (comma, decimal point)"}));
  EXPECT_EQ(visible, QStringList({"Text file", "Image Bitmap", "CSV (comma, decimal point)"}));
  EXPECT_EQ(w.N3->title(), "?");
  EXPECT_EQ(w.MenuSN->text(), "--------------");
  EXPECT_EQ(w.Releasev611->text(), "Release v1.2");

  QStringList actions;
  // Each action's name is joined to its Category property, so both order and category are checked.
  for (QAction* a : w.MainActionList)
    actions << a->objectName() + ":" + a->property("Category").toString();
  EXPECT_EQ(actions,
            QStringList({"RefreshMainDisplay:Affichage", "InitMainGraph:Affichage",
                         "StartRealTime:Acquisition", "SaveCCDLine:File", "OpenCCDLine:File",
                         "PrintDisplayGraph:File", "DisplayMainConfig:Affichage",
                         "DisplayTime:Affichage", "ChangeMainDisplay:Affichage",
                         "ChangeXValues:Affichage", "SetAcqNbPoints:Acquisition"}));

  // Design settings of the chart that start-up does not replace.
  TChart2D& g = *w.MainGraph;
  EXPECT_EQ(g.CursorNumber(), 4);
  EXPECT_EQ(g.Rules()->HDUnitText(), "X");
  EXPECT_EQ(g.Rules()->VbUnitText(), "Unités Yb");
  EXPECT_EQ(g.Appearance()->BackgroundColor(), clBtnFace);
  EXPECT_EQ(g.Zoom()->BrushStyle(), bsDiagCross);
  EXPECT_EQ(g.Signal()->NbPts(), 2048);
  EXPECT_EQ(g.Signal()->Height2(), 100);
  EXPECT_EQ(g.Grid()->LineXNumber(), 5);
}

TEST_F(MainWindowTest, StartUpWithABoardShowsTheSerialCode) {
  StartUp();
  TfrmMain& w = *Window;
  EXPECT_TRUE(Boxes.Shown.empty());
  // The pattern fixes the form, exactly eight upper-case hex digits; the next check ties the
  // digits to nSerialCode, zero-padded.
  EXPECT_TRUE(QRegularExpression("^SN: [0-9A-F]{8}$").match(w.MenuSN->text()).hasMatch())
      << w.MenuSN->text().toStdString();
  EXPECT_EQ(w.MenuSN->text(),
            QStringLiteral("SN: %1").arg(nSerialCode, 8, 16, QChar('0')).toUpper());
  // Start-up sets 10 s, which gives 1004 acquisition points; the run test below traces how that
  // becomes 1005 samples ending at 10.03 s.
  EXPECT_EQ(w.ebxTotalTime->text(), "10");
  EXPECT_EQ(aDataAngle1.size(), 2048u);
  EXPECT_EQ(nAcqNbPts, 1004);
  EXPECT_EQ(szAppDir, (QCoreApplication::applicationDirPath() + "/").toStdString());

  TChart2D& g = *w.MainGraph;
  // The vertical span runs from -360 to +360 deg; before any run the width is 2047, one unit per
  // gap between the 2048 design points.
  EXPECT_EQ(g.Signal()->OffsetY(), -360);
  EXPECT_EQ(g.Signal()->Height(), 720);
  EXPECT_EQ(g.Signal()->Width(), 2047);
  EXPECT_EQ(g.Rules()->HUnitText(), "s");
  EXPECT_EQ(g.Rules()->VUnitText(), "deg");
  EXPECT_EQ(g.Rules()->DigitsX(), 3);
  EXPECT_EQ(g.aCursor[0]->Orientation(), VERTICAL);
  EXPECT_EQ(g.aCursor[1]->Color(), clRed);
  EXPECT_EQ(g.aCursor[2]->Orientation(), HORIZONTAL);
  EXPECT_EQ(g.aCursor[3]->Orientation(), HORIZONTAL);
  for (int k = 0; k < 4; ++k)
    EXPECT_FALSE(g.aCursor[k]->Active());
  EXPECT_EQ(g.Signal()->GetActiveCurvesNumber(), 2);
  EXPECT_EQ(g.Signal()->Color[1], 150);
}

TEST_F(MainWindowTest, NoBoardRetryRetryIgnoreGoesOnWithoutIt) {
  // This variable makes the simulated board report itself absent; the scripted answers Retry,
  // Retry, Ignore produce exactly three boxes before start-up goes on.
  setenv("VORLINA_ABSENT", "1", 1);
  Boxes.Answers = {mbRetry, mbRetry, mbIgnore};
  StartUp();
  ASSERT_EQ(Boxes.Shown.size(), 3u);
  for (const auto& box : Boxes.Shown) {
    EXPECT_EQ(box.Text, "VORLINEX not found.\rCheck power supply and cables.");
    EXPECT_EQ(box.Icon, TMsgDlgType::mtInformation);
    // Every start-up box offers Abort, Retry and Ignore together.
    EXPECT_EQ(box.Buttons, uint32_t(mbAbort | mbRetry | mbIgnore));
  }
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Window->ebxTotalTime->text(), "10");
  // A run without a board would record zeros as if measured: it does not start.
  const TDataArray before = aDataAngle1;
  // Without a board the run button shows one OK-only box and leaves the button, the unsaved flag,
  // the point count and the data as they were.
  Click(Window->btnTpsReel);
  ASSERT_EQ(Boxes.Shown.size(), 4u);
  EXPECT_EQ(Boxes.Shown[3].Text, "VORLINEX not found.\rCheck power supply and cables.");
  EXPECT_EQ(Boxes.Shown[3].Buttons, uint32_t(mbOK));
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
  EXPECT_FALSE(Window->IsRunning());
  EXPECT_FALSE(Window->RunUnsaved());
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 2048);
  EXPECT_EQ(aDataAngle1, before);
  // Cleared so that the board is found again in the later run.
  unsetenv("VORLINA_ABSENT");

  // Files still open.
  QTemporaryDir dir;
  const QString path = dir.filePath("run.vlx");
  {
    // A hand-made run file: two int32 header values, two time doubles, an int32 serial and six
    // series doubles (8, 16, 4 and 48 bytes); the checks below show the series split into angle 1
    // {1,2,3} and angle 2 {4,5,6}.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const int32_t head[2] = {3, 3};
    const double time[2] = {0.01, 0.02};
    const int32_t serial = 5;
    const double series[6] = {1, 2, 3, 4, 5, 6};
    file.write(reinterpret_cast<const char*>(head), 8);
    file.write(reinterpret_cast<const char*>(time), 16);
    file.write(reinterpret_cast<const char*>(&serial), 4);
    file.write(reinterpret_cast<const char*>(series), 48);
  }
  Window->OpenFile(path);
  EXPECT_EQ(aDataAngle2, (TDataArray{4, 5, 6}));
  EXPECT_EQ(Window->MainGraph->Signal()->YData[0][2], 3);

  // The board plugged in since: the run button finds it and the run is made.
  setenv("VORLINA_SERIAL", "77", 1);
  Run("1");
  unsetenv("VORLINA_SERIAL");
  // The count stays at four: finding the board raised no new box.
  EXPECT_EQ(Boxes.Shown.size(), 4u) << "no further \"not found\"";
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 105);
  EXPECT_EQ(nSerialNumber, 77);
  EXPECT_TRUE(Window->MenuSN->text().startsWith("SN: "));
}

TEST_F(MainWindowTest, DefaultRunThenASecondRun) {
  StartUp();
  TfrmMain& w = *Window;
  TSignal& s = *w.MainGraph->Signal();
  // The simulated board is unpaced, so the click returns after the whole run: the button is
  // unchecked and acquisition is over.
  Click(w.btnTpsReel);
  EXPECT_FALSE(w.btnTpsReel->isChecked());
  EXPECT_FALSE(bAcquiring);
  EXPECT_EQ(nAcqNbPts, 1004);
  EXPECT_EQ(s.NbPts(), 1005);
  EXPECT_EQ(aDataAngle1.size(), 1005u);
  EXPECT_EQ(aDataAngle2.size(), 1005u);
  // Sample k sits at k x 0.01 s, so index 1003 is 10.03 s, which is also the total time and the
  // chart width.
  EXPECT_DOUBLE_EQ(s.XData[0][1003], 10.03);
  EXPECT_DOUBLE_EQ(s.XData[1][1003], 10.03);
  EXPECT_EQ(s.XData[0][1004], 0); // the trailing point is never written
  EXPECT_EQ(aDataAngle1[1004], 0);
  EXPECT_DOUBLE_EQ(dTotalTime, 10.03);
  EXPECT_DOUBLE_EQ(s.Width(), 10.03);
  // The curves hold the series, both curves on.
  EXPECT_EQ(s.GetActiveCurvesNumber(), 2);
  // bMoved guards against the comparison loop passing on two all-zero series.
  bool bMoved = false;
  for (int k = 0; k < 1005; ++k) {
    ASSERT_EQ(s.YData[0][k], aDataAngle1[k]) << k;
    ASSERT_EQ(s.YData[1][k], aDataAngle2[k]) << k;
    bMoved = bMoved || aDataAngle1[k] != 0;
  }
  EXPECT_TRUE(bMoved) << "the simulated board's encoder 1 swings";

  // The box still says 10, and the next run lasts as long.
  EXPECT_EQ(w.ebxTotalTime->text(), "10");
  // A second run from the same box value gives the same 1004 points and 10.03 s.
  Click(w.btnTpsReel);
  EXPECT_EQ(nAcqNbPts, 1004);
  EXPECT_EQ(s.NbPts(), 1005);
  EXPECT_DOUBLE_EQ(dTotalTime, 10.03);
}

TEST_F(MainWindowTest, ResizingTheWindowSizesTheChart) {
  StartUp();
  // The outer size, frame included, is what counts.
  const QSize frame = Window->frameGeometry().size() - Window->size();
  Window->resize(QSize(1000, 700) - frame);
  ASSERT_EQ(Window->frameGeometry().size(), QSize(1000, 700));
  EXPECT_EQ(Window->MainGraph->size(), QSize(985, 553));
  EXPECT_EQ(Window->MainGraph->pos(), QPoint(0, 80));
  // The chart's bitmap is resized along with the widget.
  EXPECT_EQ(Window->MainGraph->MyBitmap.size(), QSize(985, 553));
}

TEST_F(MainWindowTest, TotalTimeEntry) {
  StartUp();
  // Enter applies the value and the box shows the value used, all selected.
  struct {
    const char* text;
    double dStored;
    const char* szShown;
  } cases[] = {{"5000", 2500, "2500"}, {"0.5", 1, "1"}, {"30", 30, "30"},
               {"2,5", 2.5, "2.5"},    {"-12", 1, "1"}, {"12.5", 12.5, "12.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EnterTotalTime(c.text);
    EXPECT_DOUBLE_EQ(dRequestedTime, c.dStored);
    EXPECT_EQ(Window->ebxTotalTime->text(), c.szShown);
    EXPECT_EQ(Window->ebxTotalTime->selectedText(), c.szShown);
  }
  EXPECT_TRUE(Boxes.Shown.empty());

  // Text that is not a number, and an integer part beyond 32 bits: an error naming the text,
  // the length kept and shown again.
  for (const char* text : {"abc", "12345678901"}) {
    SCOPED_TRACE(text);
    Boxes.Shown.clear();
    EnterTotalTime(text);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgDlgType::mtError);
    EXPECT_NE(Boxes.Shown[0].Text.find(text), std::string::npos) << Boxes.Shown[0].Text;
    EXPECT_DOUBLE_EQ(dRequestedTime, 12.5);
    EXPECT_EQ(Window->ebxTotalTime->text(), "12.5");
  }

  // The next run uses the entered time.
  EnterTotalTime("1");
  // A 1 s entry gives 104 points and 1.03 s, matching the 1004 points and 10.03 s of 10 s.
  Click(Window->btnTpsReel);
  EXPECT_EQ(nAcqNbPts, 104);
  EXPECT_DOUBLE_EQ(dTotalTime, 1.03);
  EXPECT_EQ(Window->ebxTotalTime->text(), "1");
}

TEST_F(MainWindowTest, DisplayMainConfigFollowsTheDecimalSeparator) {
  StartUp();
  // Each case sets the separator and the stored time; whole values show no decimals, others use
  // the separator set.
  struct {
    double dTotal;
    const char* szSeparator;
    const char* szShown;
  } cases[] = {{2500, ".", "2500"}, {1.5, ".", "1.5"}, {1.5, ",", "1,5"}, {10.03, ".", "10.03"}};
  for (const auto& c : cases) {
    SetDecimalSeparator(c.szSeparator);
    dRequestedTime = c.dTotal;
    Window->DisplayMainConfigExecute();
    EXPECT_EQ(Window->ebxTotalTime->text(), c.szShown);
  }
}

TEST_F(MainWindowTest, ChangeXValuesRewritesTheTimes) {
  StartUp();
  TSignal& s = *Window->MainGraph->Signal();
  s.SetNbPts(500);
  // Both curves' times are rewritten as index x 0.01 for the 500 points, so index 499 is 4.99 s
  // and index 250 is 2.5 s.
  Window->ChangeXValuesExecute();
  EXPECT_EQ(s.XData[0][0], 0);
  EXPECT_DOUBLE_EQ(s.XData[0][499], 4.99);
  EXPECT_DOUBLE_EQ(s.XData[1][499], 4.99);
  EXPECT_DOUBLE_EQ(s.XData[1][250], 2.5);
}
