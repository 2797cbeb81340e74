#pragma once
// The copy key (Ctrl+C) of a window: a text field with a selection copies its text, as every
// text field does; anywhere else the key goes to the window's own copy command (Copy graph),
// even when the focus is in a text field with nothing selected, which would otherwise take
// the key and do nothing with it. A table keeps the key for its rows.
#include <QObject>

class QWidget;

class TCopyKey : public QObject {
public:
  // Watches the key over Window's widgets; owned by Window.
  explicit TCopyKey(QWidget* Window);
  // Whether a widget that has the focus takes the copy key for itself.
  static bool CopiesItself(const QObject* Focus);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* FWindow;
};
