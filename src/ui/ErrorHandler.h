#pragma once
// The one place where a command's failure reaches the user: every tool button, menu item
// and key press runs through RunCommand, so no exception crosses the Qt event loop.
#include <QApplication>
#include <exception>
#include <functional>

class QWidget;

// Shows the error's message in a message box; the command has ended.
void ShowCommandError(QWidget* parent, const std::exception_ptr& error);

// Runs a command; an exception ends it and is shown, never the program.
void RunCommand(QWidget* parent, const std::function<void()>& command);

// Safety net for anything raised outside a command (a paint, a timer): same message box.
class TApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};
