// The window says which run it shows: its title names a run not saved by its number and a run
// from a file by the file; Save and each dialog of "Save each" say which run they save and
// propose a name for it; printing proposes the run's PDF name. And Ctrl+C copies the graph
// unless a text field with a selection has the keys.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "run/RunRecord.h"
#include "ui/RunsMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

class RunTitleTest : public WindowFilesTest {
protected:
  void OpenSmallFile() {
    TRunRecord r;
    r.dTimeStep = 0.01;
    r.aAngle1.assign(101, 10.0);
    r.aAngle2.assign(101, -10.0);
    r.dTotalTime = 0.99;
    OpenRecord(r, "pendulum.vlx");
  }
};

// Remembers the PDF name the print command proposed, then cancels.
struct TProposal : TPrinterSetupDialog {
  bool Execute(QPrinter& printer) override {
    proposed = printer.outputFileName().toStdString();
    return false;
  }
  std::string proposed;
};

} // namespace

TEST_F(RunTitleTest, TheTitleNamesTheRunOrTheFileItShows) {
  StartUp();
  EXPECT_EQ(Window->windowTitle(), "Vorlinex");
  OpenSmallFile();
  EXPECT_EQ(Window->windowTitle(), "pendulum.vlx - Vorlinex");
  // A run recorded after the open is that run, not the file changed.
  Run("1");
  EXPECT_EQ(Window->windowTitle(), "Run 1 (not saved) - Vorlinex");

  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    auto setup = std::make_unique<TProposal>();
    TProposal& proposal = *setup;
    Window->ConfigPrinter = std::move(setup);
    Window->PrintDisplayGraphExecute();
    EXPECT_EQ(proposal.proposed, Path("run1.pdf")) << "beside the last file, the run's name";
  }

  TScriptedFileDialog& save = ScriptedSave();
  save.Type(Path("swing.vlx"));
  Click(Window->btnEnregistrer);
  ASSERT_EQ(save.Shown.size(), 1u);
  EXPECT_EQ(save.Shown[0].Title, "Save run 1");
  EXPECT_EQ(save.Shown[0].FileName, "run1.vlx");
  EXPECT_EQ(Window->windowTitle(), "swing.vlx - Vorlinex");
}

TEST_F(RunTitleTest, SaveEachSaysWhichRunEachDialogSaves) {
  StartUp();
  Run("1");
  Run("1");
  Run("1");
  EXPECT_EQ(Window->windowTitle(), "Run 3 (not saved) - Vorlinex");
  TScriptedFileDialog& save = ScriptedSave();
  for (const char* name : {"a.vlx", "b.vlx", "c.vlx"})
    save.Type(Path(name));
  Boxes.Answers = {mbSaveEach};
  ASSERT_TRUE(Window->Runs->ConfirmDiscard());
  ASSERT_EQ(save.Shown.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(save.Shown[std::size_t(k)].Title, "Save run " + std::to_string(k + 1));
    EXPECT_EQ(save.Shown[std::size_t(k)].FileName, "run" + std::to_string(k + 1) + ".vlx");
  }
  EXPECT_TRUE(std::filesystem::exists(Path("c.vlx")));
}

TEST_F(RunTitleTest, CtrlCCopiesTheGraphUnlessATextFieldHasASelection) {
  StartUp();
  Run("1");
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  QClipboard& clipboard = *QApplication::clipboard();
  const QSize graph = Window->MainGraph->MyAuxBitmap.size();

  // The total-time box has the keys, nothing selected in it.
  Window->ebxTotalTime->setFocus();
  Window->ebxTotalTime->deselect();
  clipboard.setText(QStringLiteral("before"));
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
  EXPECT_EQ(clipboard.image().size(), graph) << "the graph, although the box has the focus";

  // Its text selected: the box copies its text.
  Window->ebxTotalTime->selectAll();
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
  EXPECT_EQ(clipboard.text(), Window->ebxTotalTime->text());
  EXPECT_TRUE(clipboard.image().isNull());

  // A click on the chart takes the keys.
  TChart2D* g = Window->MainGraph;
  QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier,
                    QPoint(g->Appearance()->WorkOrigin.X + 3, g->Appearance()->WorkOrigin.Y + 3));
  EXPECT_EQ(QApplication::focusWidget(), g);
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
  EXPECT_EQ(clipboard.image().size(), graph);
}
