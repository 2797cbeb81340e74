#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

struct TButtonPair {
  TMsgDlgButton Dlg;
  QMessageBox::StandardButton Qt;
};
constexpr TButtonPair kButtons[] = {
    {mbOK, QMessageBox::Ok},           {mbCancel, QMessageBox::Cancel},
    {mbAbort, QMessageBox::Abort},     {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},   {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},           {mbSave, QMessageBox::Save},
    {mbDiscard, QMessageBox::Discard},
};

QMessageBox::Icon ToQt(TMsgDlgType icon) {
  switch (icon) {
  case TMsgDlgType::mtInformation:
    return QMessageBox::Information;
  case TMsgDlgType::mtWarning:
    return QMessageBox::Warning;
  case TMsgDlgType::mtError:
    return QMessageBox::Critical;
  case TMsgDlgType::mtConfirmation:
    return QMessageBox::Question;
  case TMsgDlgType::mtNone:
    break;
  }
  return QMessageBox::NoIcon;
}

} // namespace

TMsgDlgButton TQtMessageBox::Show(const std::string& szCaption, const std::string& szText,
                                  TMsgDlgType Icon, uint32_t Buttons) {
  QMessageBox::StandardButtons buttons;
  for (const TButtonPair& b : kButtons)
    if (Buttons & b.Dlg) buttons |= b.Qt;
  if (!buttons) buttons = QMessageBox::Ok;
  // A carriage return alone separates lines too.
  QString text = QString::fromUtf8(szText.c_str());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(ToQt(Icon), QString::fromUtf8(szCaption.c_str()), text, buttons,
                  QApplication::activeWindow());
  const int answer = box.exec();
  for (const TButtonPair& b : kButtons)
    if (answer == b.Qt) return b.Dlg;
  // Closed with Escape or the close box: the box's escape button, else the first one.
  for (const TButtonPair& b : kButtons)
    if (Buttons & b.Dlg) return b.Dlg;
  return mbOK;
}

std::string MessageCaption() {
  return QCoreApplication::applicationName().toStdString();
}
