#include "ui/QtDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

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
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FilterIndex - 1]);
  }
  dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
  if (!FLastDir.isEmpty()) dialog.setDirectory(FLastDir);
  QString name = QString::fromStdString(FileName);
  // A pattern such as "*.vlx" is what the filter already shows, not a name.
  if (!name.isEmpty() && !name.contains('*') && !name.contains('?')) dialog.selectFile(name);

  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    QString chosen = dialog.selectedFiles().constFirst();
    FLastDir = QFileInfo(chosen).absolutePath();
    if (!bSave && (Options & ofCreatePrompt) && !QFileInfo::exists(chosen)) {
      auto answer = QMessageBox::question(
          FParent, dialog.windowTitle(),
          QString("%1\nThis file does not exist.\nDo you want to create it?").arg(chosen),
          QMessageBox::Yes | QMessageBox::No);
      if (answer != QMessageBox::Yes) continue;
    }
    FileName = chosen.toStdString();
    return true;
  }
}

TMsgDlgButton TQtMessageBox::Show(const std::string& szCaption, const std::string& szText,
                                  TMsgDlgType Icon, uint32_t Buttons) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (Icon) {
  case TMsgDlgType::mtInformation:
    icon = QMessageBox::Information;
    break;
  case TMsgDlgType::mtWarning:
    icon = QMessageBox::Warning;
    break;
  case TMsgDlgType::mtError:
    icon = QMessageBox::Critical;
    break;
  case TMsgDlgType::mtConfirmation:
    icon = QMessageBox::Question;
    break;
  case TMsgDlgType::mtNone:
    break;
  }
  QString text = QString::fromStdString(szText);
  text.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(icon, QString::fromStdString(szCaption), text);
  static const std::pair<TMsgDlgButton, QMessageBox::StandardButton> map[] = {
      {mbOK, QMessageBox::Ok},       {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort},
      {mbRetry, QMessageBox::Retry}, {mbIgnore, QMessageBox::Ignore}, {mbYes, QMessageBox::Yes},
      {mbNo, QMessageBox::No}};
  QMessageBox::StandardButtons buttons;
  for (auto [mine, qt] : map)
    if (Buttons & mine) buttons |= qt;
  box.setStandardButtons(buttons ? buttons : QMessageBox::StandardButtons(QMessageBox::Ok));
  box.exec();
  auto clicked = box.standardButton(box.clickedButton());
  for (auto [mine, qt] : map)
    if (clicked == qt) return mine;
  // Closed without a button: the escape button's answer, else the first one.
  for (auto [mine, qt] : map)
    if (Buttons & mine) return (Buttons & mbCancel) ? mbCancel : mine;
  return mbOK;
}

bool TQtPrinterSetupDialog::Execute(QPrinter& Printer) {
  QPrintDialog dialog(&Printer, FParent);
  return dialog.exec() == QDialog::Accepted;
}
