// The file, export and print commands end to end: the real tool buttons and
// menu items of the main window, with scripted dialogs in place of the Qt ones.

#include "WindowFilesTest.h"
#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Series reads the int32 point count n at byte 4, then series `which` as n doubles starting at
// byte 28 + which·8·n; with n = 105 and which = 1 it starts at 28 + 840 = 868, so bytes must hold
// the whole file.
std::vector<double> Series(const std::string& bytes, int which) {
  int32_t n;
  std::memcpy(&n, bytes.data() + 4, 4);
  std::vector<double> v(static_cast<size_t>(n));
  std::memcpy(v.data(), bytes.data() + 28 + size_t(which) * 8 * size_t(n), 8 * size_t(n));
  return v;
}

// A save dialog that runs a hook when it is shown (to look at the state the
// command saw), then answers with a typed name.
class THookedDialog : public TScriptedFileDialog {
public:
  using TScriptedFileDialog::TScriptedFileDialog;
  // OnShow runs before the scripted answer, so a test sees the program's state at the moment the
  // command shows its dialog.
  bool Execute() override {
    if (OnShow) OnShow();
    return TScriptedFileDialog::Execute();
  }
  std::function<void()> OnShow;
};

class FileCommandsTest : public WindowFilesTest {};

} // namespace

// The name is typed without an extension: the file is expected as run1.vlx, with both angle series
// equal to the ones in memory.
TEST_F(FileCommandsTest, SaveAfterARunTypedWithoutExtension) {
  StartUp();
  Run("1");
  auto& dialog = Scripted(Window->SaveDialog, TFileDialogKind::fdSave);
  dialog.Type(Path("run1"));
  Click(Window->btnEnregistrer);
  const std::string bytes = Bytes(Path("run1.vlx"));
  const int32_t n = Window->MainGraph->Signal()->NbPts();
  ASSERT_EQ(bytes.size(), 28u + 16u * size_t(n));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(Series(bytes, 0), aDataAngle1);
  EXPECT_EQ(Series(bytes, 1), aDataAngle2);
  // The last sample is the run's trailing point, which is never written during the run and so
  // holds 0.
  EXPECT_EQ(Series(bytes, 0).back(), 0.0) << "the run's unwritten trailing point";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FileCommandsTest, OpenRestoresTheRunAndShowsItsTotalTimeWithAPoint) {
  StartUp();
  Run("2");
  auto& save = Scripted(Window->SaveDialog, TFileDialogKind::fdSave);
  save.Type(Path("run.vlx"));
  Click(Window->btnEnregistrer);
  const TDataArray saved1 = aDataAngle1;
  const double total = dTotalTime;

  Run("1"); // other data in memory
  // A comma separator is set and the display refreshed, yet after the file is opened the total
  // time must still be shown with a point.
  SetDecimalSeparator(",");
  Window->DisplayMainConfigExecute();
  auto& open = Scripted(Window->OpenDialog, TFileDialogKind::fdOpen);
  open.Type(Path("run.vlx"));
  // Discard answers the question about the unsaved second run, so the saved file replaces it.
  Boxes.Answers = {mbDiscard}; // the second run is let go
  Click(Window->btnOuvrir);
  EXPECT_EQ(aDataAngle1, saved1);
  EXPECT_EQ(dTotalTime, total) << "the time axis ends on the last sample, as after the run";
  EXPECT_EQ(Window->MainGraph->Signal()->Width(), total);
  EXPECT_EQ(dRequestedTime, (Window->MainGraph->Signal()->NbPts() - 1) * dTimeStep);
  EXPECT_TRUE(Window->ebxTotalTime->text().contains('.'))
      << Window->ebxTotalTime->text().toStdString();
  EXPECT_FALSE(Window->ebxTotalTime->text().contains(','));
}

// The file is 44 zero bytes named with a capital extension; nothing is read from it, so the data
// and the serial number stay as they were, and the garbage text shows that the display was still
// refreshed.
TEST_F(FileCommandsTest, OpenWithCapitalExtensionReadsNothingButRefreshes) {
  StartUp();
  Run("1");
  {
    std::ofstream f(Path("RUN1.VLX"), std::ios::binary);
    f << std::string(28 + 16, '\0');
  }
  const TDataArray before = aDataAngle1;
  const int32_t serial = nSerialNumber;
  Window->ebxTotalTime->setText("garbage");
  auto& open = Scripted(Window->OpenDialog, TFileDialogKind::fdOpen);
  open.Type(Path("RUN1.VLX"));
  Boxes.Answers = {mbDiscard}; // the run is not saved
  Window->Ouvrir1->trigger();
  EXPECT_EQ(aDataAngle1, before);
  EXPECT_EQ(nSerialNumber, serial);
  EXPECT_NE(Window->ebxTotalTime->text(), "garbage") << "the display was refreshed";
}

TEST_F(FileCommandsTest, SavingDuringARunEndsItWithTheSeriesAsTheyStood) {
  StartUp();
  auto& save = Scripted<THookedDialog>(Window->SaveDialog, TFileDialogKind::fdSave);
  TDataArray seen;
  save.OnShow = [&] { seen = aDataAngle1; };
  save.Type(Path("live.vlx"));
  // Pressed at a refresh of the recorded phase, once some samples are in
  // (there the curves have grown to the samples taken so far).
  bool bPressedDuringRun = false;
  QTimer poll;
  // The zero-interval timer checks on every pass of the event loop; it stops itself before
  // clicking so that the save happens once, only while the run is still recording and holds at
  // least 30 points.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const int32_t n = Window->MainGraph->Signal()->NbPts();
    if (!bAcquiring || !Window->RunUnsaved() || n < 30) return;
    poll.stop();
    bPressedDuringRun = true;
    Window->btnEnregistrer->click();
  });
  EnterTotalTime("2000");
  poll.start(0);
  Click(Window->btnTpsReel);
  ASSERT_TRUE(WaitFor([] { return !bAcquiring; }, 60000));
  ASSERT_TRUE(bPressedDuringRun);
  EXPECT_LT(dTotalTime, 1000.0) << "the run ended early";
  const std::string bytes = Bytes(Path("live.vlx"));
  ASSERT_FALSE(bytes.empty());
  // The series captured when the dialog was shown is cut or padded with zeros to the saved length,
  // and the file must match it.
  seen.resize(Series(bytes, 0).size(), 0.0);
  EXPECT_EQ(Series(bytes, 0), seen);
}

TEST_F(FileCommandsTest, ExportMenuItemsWriteTheirFiles) {
  StartUp();
  Run("1");
  // The three names are taken in the order the commands below show their dialogs, so Shown[1] is
  // the bitmap export's dialog.
  auto& dialog = Scripted(Window->SaveDialog, TFileDialogKind::fdSave);
  dialog.Type(Path("data.txt"));
  dialog.Type(Path("chart.bmp"));
  dialog.Type(Path("data.rw3"));
  Window->FichierText1->trigger();
  Window->ImageBitmap1->trigger();
  Window->Regressi1->trigger(); // hidden, yet complete
  const int32_t rows = Window->MainGraph->Signal()->NbPts() - 1;
  const std::string text = Bytes(Path("data.txt"));
  // The text export writes one line per sample, that is NbPts − 1 lines without the trailing
  // point.
  EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), size_t(rows));
  EXPECT_EQ(Bytes(Path("chart.bmp")).substr(0, 2), "BM");
  EXPECT_NE(Bytes(Path("data.rw3")).find("&" + std::to_string(rows) + " VALEUR VAR\r\n"),
            std::string::npos);
  EXPECT_EQ(dialog.Shown.size(), 3u);
  EXPECT_EQ(dialog.Shown[1].DefaultExt, "bmp");
}

TEST_F(FileCommandsTest, PrintButtonPrintsOnePdfPage) {
  StartUp();
  Run("1");
  PrintTo("page.pdf");
  Click(Window->btnImprimer);
  EXPECT_EQ(Bytes(Path("page.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(FileCommandsTest, OldFormatOpenChangesNothing) {
  StartUp();
  Run("1");
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("run.vlx"));
  Click(Window->btnEnregistrer);
  Run("1"); // recorded after the save: the title names the run
  ASSERT_EQ(Window->windowTitle(), "Run 2 (not saved) - Vorlinex");
  const QString title = Window->windowTitle();
  const TDataArray a1 = aDataAngle1;
  const double total = dTotalTime, width = Window->MainGraph->Signal()->Width();
  {
    // The head holds the int32 values 2 and 1, followed by 36 zero bytes; the answers cover the
    // unsaved-run question and then the "Old file format." box.
    std::ofstream f(Path("old.vlx"), std::ios::binary);
    const int32_t head[2] = {2, 1};
    f.write(reinterpret_cast<const char*>(head), 8);
    f << std::string(20 + 16, '\0');
  }
  Scripted(Window->OpenDialog, TFileDialogKind::fdOpen).Type(Path("old.vlx"));
  Boxes.Answers = {mbDiscard, mbIgnore}; // the prompt, then "Old file format."
  Click(Window->btnOuvrir);
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown.back().Text, "Old file format.");
  EXPECT_EQ(Window->windowTitle(), title);
  // Refusing the old file keeps everything: the unsaved state, the current file, the data and the
  // time axis.
  EXPECT_TRUE(Window->RunUnsaved());
  EXPECT_EQ(Window->CurrentFile().toStdString(), Path("run.vlx"));
  EXPECT_EQ(aDataAngle1, a1);
  EXPECT_EQ(dTotalTime, total);
  EXPECT_EQ(Window->MainGraph->Signal()->Width(), width);
}

TEST_F(FileCommandsTest, TheWindowsRunAndVlxtoolRecordGiveTheSameFile) {
  // The same seed for the window and the tool makes both recordings produce the same samples;
  // TUnset clears it again even when an assertion ends the test early.
  setenv("VORLINA_SEED", "7", 1);
  struct TUnset {
    ~TUnset() { unsetenv("VORLINA_SEED"); }
  } unset;
  StartUp();
  Run("3");
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("window.vlx"));
  Click(Window->btnEnregistrer);

  QProcess tool;
  tool.start(QStringLiteral(VLXTOOL_PROGRAM),
             {"record", "--time", "3", "-o", QString::fromStdString(Path("tool.vlx"))});
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const std::string window = Bytes(Path("window.vlx"));
  // A "3" run holds 305 points, so 28 + 16·305 = 4908 bytes, which the tool's file must match byte
  // for byte.
  ASSERT_EQ(window.size(), 28u + 16u * 305u);
  EXPECT_TRUE(Bytes(Path("tool.vlx")) == window);
}

TEST_F(FileCommandsTest, AnOpenedRunLooksAsAfterTheRun) {
  StartUp();
  Run("1");
  const QImage afterRun = Window->MainGraph->MyBitmap.copy();
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("run.vlx"));
  Click(Window->btnEnregistrer);
  Run("2"); // something else on screen
  Scripted(Window->OpenDialog, TFileDialogKind::fdOpen).Type(Path("run.vlx"));
  Boxes.Answers = {mbDiscard};
  Click(Window->btnOuvrir);
  // The file keeps the trailing point at 0, and the redrawn chart must still equal the bitmap
  // taken right after the run.
  ASSERT_EQ(Window->MainGraph->Signal()->NbPts(), 105);
  EXPECT_EQ(Window->MainGraph->Signal()->YData[0][104], 0.0) << "the file keeps the point";
  // The trailing point at 0 degrees would add a drop to the axis at the right end.
  EXPECT_TRUE(Window->MainGraph->MyBitmap.copy() == afterRun);
}
