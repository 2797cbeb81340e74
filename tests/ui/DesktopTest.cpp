// What users of a desktop program expect: the unsaved-run prompt, opening by name and by drop,
// the title, and the standard keys; through the real window.

#include "WindowFilesTest.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace {

const char* const kQuestion = "The current run has not been saved. Save it?";

class DesktopTest : public WindowFilesTest {
protected:
  size_t Prompts() const {
    size_t n = 0;
    for (const auto& box : Boxes.Shown)
      n += box.Text == kQuestion;
    return n;
  }
  // A saved run as a file, then a fresh window.
  std::string SavedRun(const std::string& name) {
    StartUp();
    Run("1");
    Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path(name));
    Click(Window->btnEnregistrer);
    return Path(name);
  }
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    QTest::qWait(50);
  }
};

} // namespace

// With no run recorded, closing must not show the unsaved-run question, so Prompts stays at 0
// before the first run.
TEST_F(DesktopTest, ClosingAfterARunAsks) {
  StartUp();
  Window->close(); // nothing recorded yet
  EXPECT_EQ(Prompts(), 0u);
  Window->show();
  Run("1");
  EXPECT_TRUE(Window->RunUnsaved());
  const int32_t nPts = Window->MainGraph->Signal()->NbPts();

  // Each entry in Boxes.Answers answers the next message box shown, here the question that
  // Quitter1 raises.
  Boxes.Answers = {mbCancel};
  Window->Quitter1->trigger();
  ASSERT_EQ(Prompts(), 1u);
  // The question offers exactly three buttons: Save, Discard and Cancel.
  EXPECT_EQ(Boxes.Shown.back().Buttons, uint32_t(mbSave | mbDiscard | mbCancel));
  EXPECT_TRUE(Window->isVisible()) << "Cancel keeps the window";
  // Cancel must leave the run untouched, so the point count read before the question is still
  // there afterwards.
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), nPts);
  EXPECT_TRUE(Window->RunUnsaved());

  // Save answered: the file is written, then the window closes.
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("kept"));
  // The save dialog's name is scripted before the answer so that Save can write straight away; the
  // size check assumes the layout that Series reads in FileCommandsTest, a 28-byte head then 16
  // bytes per point, so 105 points give 28 + 1680 = 1708 bytes.
  Boxes.Answers = {mbSave};
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(Window->isVisible());
  EXPECT_EQ(std::filesystem::file_size(Path("kept.vlx")), 28u + 16u * size_t(nPts));

  // Save answered but the save dialog cancelled: nothing is lost, the window stays.
  Window->show();
  Run("1");
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Cancel();
  Boxes.Answers = {mbSave};
  // Save chosen but its dialog cancelled makes close() return false: the run stays unsaved and the
  // window stays open.
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Window->isVisible());

  Boxes.Answers = {mbDiscard};
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(Window->isVisible());
}

// A saved run names its file in the title; a newer run is named by its number until it is saved,
// after which closing asks nothing.
TEST_F(DesktopTest, NoPromptAfterASaveAndTheTitleNamesTheFile) {
  SavedRun("run1.vlx");
  EXPECT_FALSE(Window->RunUnsaved());
  EXPECT_EQ(Window->windowTitle(), "run1.vlx - Vorlinex");
  Run("1");
  EXPECT_EQ(Window->windowTitle(), "Run 2 (not saved) - Vorlinex") << "a newer run is named";
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("run2"));
  Click(Window->btnEnregistrer);
  EXPECT_EQ(Window->windowTitle(), "run2.vlx - Vorlinex");
  Window->close();
  EXPECT_EQ(Prompts(), 0u);
  EXPECT_FALSE(Window->isVisible());
}

// Cancel on the question stops Open before its file dialog, so open.Shown stays empty; Discard
// lets the scripted name through and the count of questions reaches 2.
TEST_F(DesktopTest, OpenAsksBeforeReplacingAnUnsavedRun) {
  const std::string file = SavedRun("saved.vlx");
  Run("1");
  auto& open = Scripted(Window->OpenDialog, TFileDialogKind::fdOpen);
  Boxes.Answers = {mbCancel};
  Click(Window->btnOuvrir);
  EXPECT_EQ(Prompts(), 1u);
  EXPECT_TRUE(open.Shown.empty()) << "Cancel leaves everything as it was";
  EXPECT_TRUE(Window->RunUnsaved());

  open.Type(file);
  Boxes.Answers = {mbDiscard};
  Click(Window->btnOuvrir);
  EXPECT_EQ(Prompts(), 2u);
  EXPECT_FALSE(Window->RunUnsaved());
  EXPECT_EQ(Window->windowTitle(), "saved.vlx - Vorlinex");

  // Repeated runs are the normal way of working: the run button never asks.
  Run("1");
  Run("1");
  EXPECT_EQ(Prompts(), 2u);
}

// The damaged copy is the good file with its last 8 bytes cut off, so the head promises more data
// than the file holds.
TEST_F(DesktopTest, OpenByNameAndByDrop) {
  const std::string good = SavedRun("good.vlx");
  const int32_t nPts = Window->MainGraph->Signal()->NbPts();
  const std::string damaged = Path("cut-short.vlx");
  {
    const std::string bytes = [&] {
      std::ifstream in(good, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() - 8);
  }
  // The window is closed and destroyed so that a new one can be given the file as a start-up
  // argument before it is shown.
  Window->close();
  Window.reset();

  // The program's argument, opened once start-up is done.
  Window = std::make_unique<TfrmMain>();
  Window->OpenAfterStartUp(QString::fromStdString(good));
  Window->show();
  // Both conditions are needed: the file is opened only after start-up, and CurrentFile stays
  // empty until it has been read.
  ASSERT_TRUE(WaitFor([this] { return Window->StartedUp() && !Window->CurrentFile().isEmpty(); }));
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), nPts);
  EXPECT_EQ(Window->windowTitle(), "good.vlx - Vorlinex");

  // A damaged file gets the message of the Open command, and nothing changes.
  Scripted(Window->OpenDialog, TFileDialogKind::fdOpen).Type(damaged);
  Click(Window->btnOuvrir);
  ASSERT_FALSE(Boxes.Shown.empty());
  const std::string dialogMessage = Boxes.Shown.back().Text;
  EXPECT_NE(dialogMessage.find("cut-short.vlx"), std::string::npos) << dialogMessage;
  // The number of boxes is taken here so the drop below can be shown to add exactly one, with the
  // same text and an error icon as the Open command's.
  const size_t nBoxes = Boxes.Shown.size();
  Drop(QString::fromStdString(damaged));
  ASSERT_EQ(Boxes.Shown.size(), nBoxes + 1);
  EXPECT_EQ(Boxes.Shown.back().Text, dialogMessage);
  EXPECT_EQ(Boxes.Shown.back().Icon, TMsgDlgType::mtError);
  Window->close();
  Window.reset();

  // A damaged file given at start-up adds a second box with the same message and leaves no current
  // file.
  Window = std::make_unique<TfrmMain>();
  Window->OpenAfterStartUp(QString::fromStdString(damaged));
  Window->show();
  ASSERT_TRUE(WaitFor([this] { return Window->StartedUp(); }));
  ASSERT_TRUE(WaitFor([&] { return Boxes.Shown.size() == nBoxes + 2; }));
  EXPECT_EQ(Boxes.Shown.back().Text, dialogMessage);
  EXPECT_TRUE(Window->CurrentFile().isEmpty());

  // A good file dropped on the window.
  Drop(QString::fromStdString(good));
  EXPECT_TRUE(WaitFor([&] { return !Window->CurrentFile().isEmpty(); }));
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), nPts);
  // Other files are not taken.
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("notes.txt")))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Window.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(DesktopTest, StandardKeys) {
  StartUp();
  // The window must be active, or the key sequences sent below would not reach its shortcuts.
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  EXPECT_EQ(Window->Ouvrir1->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(Window->OpenCCDLine->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_TRUE(Window->btnOuvrir->toolTip().contains(
      QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));

  // Cancel is queued so that the Open key only shows the dialog and opens nothing; Shown then
  // counts one showing.
  auto& open = Scripted(Window->OpenDialog, TFileDialogKind::fdOpen);
  open.Cancel();
  QTest::keySequence(Window.get(), QKeySequence::Open);
  EXPECT_EQ(open.Shown.size(), 1u);

  auto& save = Scripted(Window->SaveDialog, TFileDialogKind::fdSave);
  save.Cancel();
  QTest::keySequence(Window.get(), QKeySequence::Save);
  EXPECT_EQ(save.Shown.size(), 1u);

  // TCountingSetup stands in for the printer set-up: it counts each showing and returns false, so
  // the Print key prints nothing.
  struct TCountingSetup : TPrinterSetupDialog {
    bool Execute(QPrinter&) override {
      ++nShown;
      return false;
    }
    int nShown = 0;
  };
  auto setup = std::make_unique<TCountingSetup>();
  TCountingSetup& counting = *setup;
  Window->ConfigPrinter = std::move(setup);
  QTest::keySequence(Window.get(), QKeySequence::Print);
  EXPECT_EQ(counting.nShown, 1);

  // A platform may have no Quit binding, in which case Ctrl+Q is expected.
  const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
  EXPECT_EQ(Window->Quitter1->shortcut(),
            quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit.first());
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  QTest::keySequence(Window.get(), Window->Quitter1->shortcut());
  EXPECT_FALSE(Window->isVisible());
  // Shown again because the quit key has hidden the window and the rest of the test still needs
  // it.
  Window->show();

  // F5 starts a run and stops it.
  EnterTotalTime("2500");
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  // The run is a loop inside the first key's handler; the second key arrives at one of its
  // refreshes.
  bool bSawRun = false;
  // The single-shot fires from the run loop's event processing: it records that a run is under
  // way, then presses F5 again to stop it.
  QTimer::singleShot(50, Window.get(), [&] {
    bSawRun = Window->IsRunning();
    QTest::keyClick(Window.get(), Qt::Key_F5);
  });
  QTest::keyClick(Window.get(), Qt::Key_F5);
  EXPECT_TRUE(bSawRun);
  EXPECT_FALSE(Window->IsRunning());
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
  // Fewer points than this show that the key ended the run before the entered total time was
  // reached.
  EXPECT_LT(Window->MainGraph->Signal()->NbPts(), 250005) << "stopped by the key";
  EXPECT_TRUE(Window->btnTpsReel->toolTip().endsWith("(F5)"));
}
