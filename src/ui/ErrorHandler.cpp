/*
 * Catches what a command or an event handler throws and shows it in an error message box;
 * RunCommand and the application's notify both hand the caught exception to ShowCommandError.
 */
#include "ui/ErrorHandler.h"

#include "files/Dialogs.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QWidget>

void ShowCommandError(QWidget* parent, const std::exception_ptr& error) {
  (void)parent;
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  // An exception not derived from std::exception, or one with an empty message, gets the
  // translated generic text.
  if (text.empty())
    text = QCoreApplication::translate("TApplication", "Unknown error.").toStdString();
  MessageBoxes().Show(MessageCaption(), text, TMsgDlgType::mtError, mbOK);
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
    // The event counts as handled, so the event loop goes on.
    return true;
  }
}
