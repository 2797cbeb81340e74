#include "ui/ErrorHandler.h"

#include "ui/MessageBox.h"

#include <QWidget>

void ShowCommandError(QWidget* parent, const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown error.");
  }
  if (text.isEmpty())
    text = QStringLiteral("Unknown error.");
  ShowMessageBox(parent, QMessageBox::Critical, text);
}

void RunCommand(QWidget* parent, const std::function<void()>& command) {
  try {
    command();
  } catch (...) {
    ShowCommandError(parent, std::current_exception());
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCommandError(receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr,
                     std::current_exception());
    return true;
  }
}
