#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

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

// Buttons of the program's own, with their caption and role.
struct TOwnButton {
  TMsgDlgButton Dlg;
  const char* szCaption;
  QMessageBox::ButtonRole Role;
};
const TOwnButton kOwnButtons[] = {
    {mbSaveEach, QT_TRANSLATE_NOOP("TQtMessageBox", "Save each"), QMessageBox::AcceptRole},
    {mbRecover, QT_TRANSLATE_NOOP("TQtMessageBox", "Recover"), QMessageBox::AcceptRole},
    {mbLater, QT_TRANSLATE_NOOP("TQtMessageBox", "Later"), QMessageBox::RejectRole},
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
  bool bOwn = false;
  for (const TOwnButton& b : kOwnButtons)
    bOwn = bOwn || (Buttons & b.Dlg);
  if (!buttons && !bOwn) buttons = QMessageBox::Ok;
  // A carriage return alone separates lines too.
  QString text = QString::fromUtf8(szText.c_str());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A long list (runs, copies) would push the buttons off the screen: its
  // first lines and the closing paragraph stay in view, the whole text goes
  // into the box's scrolling details.
  constexpr int kMaxLines = 24, kFirstLines = 16;
  QString shown = text, details;
  if (text.count(QLatin1Char('\n')) >= kMaxLines) {
    const int nLast = text.lastIndexOf(QStringLiteral("\n\n"));
    QString tail = nLast >= 0 ? text.mid(nLast + 2) : QString();
    if (tail.count(QLatin1Char('\n')) > 3) tail.clear();
    shown = text.section(QLatin1Char('\n'), 0, kFirstLines - 1) + QStringLiteral("\n…");
    if (!tail.isEmpty()) shown += QStringLiteral("\n\n") + tail;
    details = text;
  }
  QMessageBox box(ToQt(Icon), QString::fromUtf8(szCaption.c_str()), shown, buttons,
                  QApplication::activeWindow());
  if (!details.isEmpty()) box.setDetailedText(details);
  // The program's own buttons come first: the first of them is the default.
  std::vector<std::pair<QAbstractButton*, TMsgDlgButton>> own;
  for (const TOwnButton& b : kOwnButtons)
    if (Buttons & b.Dlg)
      own.emplace_back(
          box.addButton(QCoreApplication::translate("TQtMessageBox", b.szCaption), b.Role), b.Dlg);
  if (!own.empty()) box.setDefaultButton(qobject_cast<QPushButton*>(own.front().first));
  const int answer = box.exec();
  for (const auto& [button, dlg] : own)
    if (box.clickedButton() == button) return dlg;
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
