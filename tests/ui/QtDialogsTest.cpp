// The Qt file dialog behind the dialog interface, driven through its widgets.

#include "ui/MessageBox.h"
#include "ui/QtDialogs.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace {

// Once the dialog is up, types the name into its file name box and presses Enter.
void TypeWhenShown(const QString& name) {
  // The lambda is posted to the event loop rather than run now, so it runs only once Execute has
  // entered the dialog's modal loop; run at once, it would find no dialog to type into.
  QTimer::singleShot(0, [name] {
    QFileDialog* dialog = nullptr;
    // Polls until the active modal widget is a visible file dialog; WaitFor's answer is not
    // checked here, and the ASSERT below stops the lambda if no dialog ever came up.
    WaitFor([&] {
      dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return dialog != nullptr && dialog->isVisible();
    });
    ASSERT_NE(dialog, nullptr);
    // The name box is found by its object name, so a dialog without a child of that name fails the
    // ASSERT instead of typing nowhere.
    QLineEdit* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

} // namespace

// The name is typed without an extension, so the dialog must append DefaultExt: run1 becomes
// run1.vlx in the temporary directory.
TEST(QtFileDialog, TypedNameGetsTheDefaultExtension) {
  QTemporaryDir dir;
  TQtFileDialog dialog(TFileDialogKind::fdSave, nullptr);
  dialog.DefaultExt = "vlx";
  dialog.Filter = "Vorlinex (*.vlx)|*.vlx";
  dialog.FilterIndex = 1;
  dialog.FileName = "*.vlx";
  dialog.Options = FILE_DIALOG_OPTIONS;
  TypeWhenShown(dir.filePath("run1"));
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir.filePath("run1.vlx").toStdString());
}

TEST(QtFileDialog, CancelAnswersFalse) {
  TQtFileDialog dialog(TFileDialogKind::fdOpen, nullptr);
  dialog.Filter = "Vorlinex (*.vlx)|*.vlx";
  // Rejecting the dialog does what Cancel does, so Execute has to answer false with no name
  // chosen.
  QTimer::singleShot(0, [] {
    WaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  EXPECT_FALSE(dialog.Execute());
}

// The 300 runs make a text far taller than any screen; the box has to stay within the screen,
// start the list in its text, and hold every run, up to Run 300, in its details.
TEST(QtMessageBox, AListLongerThanTheScreenKeepsTheButtonsOnIt) {
  std::string text = "These runs had not been saved:";
  for (int k = 1; k <= 300; ++k)
    text += "\nRun " + std::to_string(k) + ", started 15/12/2026 10:00, 25.40 s of 30 s";
  text += "\n\nRecover opens them as runs of this session.";
  int nHeight = 0, nScreen = 0;
  QString shown, details;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    WaitFor([&] {
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return box != nullptr && box->isVisible();
    });
    ASSERT_NE(box, nullptr);
    // The frame height includes the title bar, so it is the size compared with the screen's
    // available height.
    nHeight = box->frameGeometry().height();
    nScreen = box->screen()->availableGeometry().height();
    shown = box->text();
    details = box->detailedText();
    // Clicking OK closes the modal loop so Show returns, and mbOK is the answer expected.
    box->button(QMessageBox::Ok)->click();
  });
  TQtMessageBox boxes;
  EXPECT_EQ(boxes.Show("VORLINEX", text, TMsgDlgType::mtWarning, mbOK), mbOK);
  EXPECT_GT(nHeight, 0);
  EXPECT_LE(nHeight, nScreen);
  EXPECT_TRUE(shown.contains(QStringLiteral("Run 1, started")));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("Recover opens them as runs of this session.")));
  EXPECT_TRUE(details.contains(QStringLiteral("Run 300, started"))) << "every run in the list";
}
