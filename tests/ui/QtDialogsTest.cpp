// The Qt file dialog behind the dialog interface, driven through its widgets.

#include "ui/QtDialogs.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace {

// Once the dialog is up, types the name into its file name box and presses Enter.
void TypeWhenShown(const QString& name) {
  QTimer::singleShot(0, [name] {
    QFileDialog* dialog = nullptr;
    WaitFor([&] {
      dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return dialog != nullptr && dialog->isVisible();
    });
    ASSERT_NE(dialog, nullptr);
    QLineEdit* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

} // namespace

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
  QTimer::singleShot(0, [] {
    WaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  EXPECT_FALSE(dialog.Execute());
}
