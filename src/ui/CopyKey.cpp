/*
 * Routes the copy key between the focused widget and the window's own Copy shortcut. An
 * application-wide event filter sees each ShortcutOverride for the copy sequence. When the focus
 * widget lies in FWindow and CopiesItself finds nothing for it to copy, the override is ignored
 * and swallowed, so the shortcut fires.
 */
#include "ui/CopyKey.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TCopyKey::TCopyKey(QWidget* Window) : QObject(Window), FWindow(Window) {
  qApp->installEventFilter(this);
}

bool TCopyKey::CopiesItself(const QObject* Focus) {
  if (const auto* e = qobject_cast<const QLineEdit*>(Focus)) return e->hasSelectedText();
  if (const auto* e = qobject_cast<const QTextEdit*>(Focus)) return e->textCursor().hasSelection();
  if (const auto* e = qobject_cast<const QPlainTextEdit*>(Focus))
    return e->textCursor().hasSelection();
  if (const auto* l = qobject_cast<const QLabel*>(Focus)) return l->hasSelectedText();
  // A table copies its rows.
  if (qobject_cast<const QAbstractItemView*>(Focus)) return true;
  // A spin box copies through its inner line edit, so only a selection there keeps the key.
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(Focus))
    return s->findChild<QLineEdit*>() && s->findChild<QLineEdit*>()->hasSelectedText();
  // Any other widget does nothing with the key.
  return false;
}

bool TCopyKey::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  if (!key->matches(QKeySequence::Copy)) return false;
  const auto* widget = qobject_cast<const QWidget*>(Watched);
  if (!widget || widget->window() != FWindow || CopiesItself(Watched)) return false;
  // Not taken by the widget: the window's shortcut runs.
  key->ignore();
  return true;
}
