/*
 * Runs Qt's file and print dialogs for the program's dialog interfaces. TQtFileDialog::Execute
 * maps the option flags, filter string, filter index, default extension, title and last folder
 * onto a QFileDialog. It then loops until the user accepts a name or cancels; the chosen name goes
 * back into FileName, and its folder into FLastDir for the next call.
 */
#include "ui/QtDialogs.h"

#include "files/QtFileNames.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

bool TQtFileDialog::Execute() {
  QFileDialog dialog(FParent);
  bool bSave = FKind == TFileDialogKind::fdSave;
  dialog.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // With the create prompt a name that does not exist may be accepted; the
  // prompt below asks first.
  dialog.setFileMode(bSave || (Options & ofCreatePrompt) ? QFileDialog::AnyFile
                                                         : QFileDialog::ExistingFile);
  if (!(Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (Options & ofReadOnly) dialog.setOption(QFileDialog::ReadOnly);
  QStringList filters = QString::fromStdString(FilterToQt(Filter)).split(";;", Qt::SkipEmptyParts);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1; 0 or a number past the last filter leaves the dialog's own
    // choice.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FilterIndex - 1]);
  }
  dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
  if (!Title.empty()) dialog.setWindowTitle(QString::fromStdString(Title));
  if (!FLastDir.isEmpty()) dialog.setDirectory(FLastDir);
  QString name = QString::fromStdString(FileName);
  // A pattern such as "*.vlx" is what the filter already shows, not a name.
  if (!name.isEmpty() && !name.contains('*') && !name.contains('?')) dialog.selectFile(name);

  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    QString chosen = dialog.selectedFiles().constFirst();
    // The folder is remembered even when the create prompt below is refused.
    FLastDir = QFileInfo(chosen).absolutePath();
    if (!bSave && (Options & ofCreatePrompt) && !QFileInfo::exists(chosen)) {
      auto answer = QMessageBox::question(
          FParent, dialog.windowTitle(),
          QCoreApplication::translate("TQtFileDialog",
                                      "%1\nThis file does not exist.\nDo you want to create it?")
              .arg(chosen),
          QMessageBox::Yes | QMessageBox::No);
      // Refusing to create shows the same dialog again rather than returning false.
      if (answer != QMessageBox::Yes) continue;
    }
    FileName = FileNameBytes(chosen);
    return true;
  }
}

bool TQtPrinterSetupDialog::Execute(QPrinter& Printer) {
  QPrintDialog dialog(&Printer, FParent);
  return dialog.exec() == QDialog::Accepted;
}
