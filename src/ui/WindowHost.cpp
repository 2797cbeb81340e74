/*
 * Gives every controller the same tools. Commands run under the window's error handler and are
 * bound to menu items and tool buttons. Texts are translated in one context. Tool buttons,
 * separators, menu items and menus are created with object names. A helper also chooses which
 * angle samples a view shows.
 */
#include "ui/WindowHost.h"

#include <algorithm>

#include "ui/ErrorHandler.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

void RunWindowCommand(TWindowHost& Host, const std::function<void()>& Command) {
  RunCommand(&Host.Window(), Command);
}

void BindCommand(TWindowHost& Host, QObject* Context, QAction* Action,
                 std::function<void()> Command) {
  // Context is the receiver, so the binding ends when Context is destroyed; Host is captured by
  // reference and must outlive it.
  QObject::connect(Action, &QAction::triggered, Context,
                   [&Host, Command = std::move(Command)] { RunWindowCommand(Host, Command); });
}

void BindCommand(TWindowHost& Host, QObject* Context, QToolButton* Button,
                 std::function<void()> Command) {
  QObject::connect(Button, &QToolButton::clicked, Context,
                   [&Host, Command = std::move(Command)] { RunWindowCommand(Host, Command); });
}

QString WindowText(const char* szSource) {
  // The context is fixed to "TfrmMain", matching every QT_TRANSLATE_NOOP caption the controllers
  // pass.
  return QCoreApplication::translate("TfrmMain", szSource);
}

QToolButton* NewToolButton(QToolBar& Bar, const char* szName, const char* szHint,
                           const char* szIcon, bool bCheck) {
  auto* button = new QToolButton(&Bar);
  button->setObjectName(QString::fromLatin1(szName));
  if (szHint) button->setToolTip(WindowText(szHint));
  // The icon name maps to a resource path: "fitdata" gives ":/icons/fitdata.png".
  button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(szIcon))));
  button->setIconSize(QSize(22, 20));
  // A fixed 28 by 26 button around the 22 by 20 icon; separators use the same height of 26.
  button->setFixedSize(28, 26);
  button->setCheckable(bCheck);
  button->setAutoRaise(true);
  // Without focus, a click leaves keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  Bar.addWidget(button);
  return button;
}

QFrame* NewToolSeparator(QToolBar& Bar, const char* szName, int nWidth) {
  auto* separator = new QFrame(&Bar);
  separator->setObjectName(QString::fromLatin1(szName));
  separator->setFixedSize(nWidth, 26);
  // A thin etched line in the middle of the gap, as the tool bar's separators look.
  auto* line = new QFrame(separator);
  line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  // The 2-pixel line is centred: for a width of 20 it sits at x 9 to 10, from y 3 to 23.
  line->setGeometry(nWidth / 2 - 1, 3, 2, 20);
  Bar.addWidget(separator);
  return separator;
}

QAction* NewMenuItem(QMenu& Menu, const char* szName, const char* szCaption, bool bCheckable) {
  QAction* action = Menu.addAction(WindowText(szCaption));
  action->setObjectName(QString::fromLatin1(szName));
  action->setCheckable(bCheckable);
  return action;
}

QMenu* NewMenu(QMenuBar& Bar, QMenu& Before, const char* szName, const char* szCaption) {
  auto* menu = new QMenu(WindowText(szCaption), &Bar);
  menu->setObjectName(QString::fromLatin1(szName));
  Bar.insertMenu(Before.menuAction(), menu);
  return menu;
}

std::span<const double> ShownAngleValues(const TWindowHost& Host, int k, const double* pRecorded,
                                         std::size_t n) {
  // With a Raw zero, the chart's own recorded pointer is returned with exactly n values.
  if (Host.AngleZero(k).Rule == TZeroRule::zrRaw) return {pRecorded, n};
  const std::span<const double> shown = Host.ShownAngle(k);
  // Otherwise the host's shown series is cut to at most n: with n 500 and 480 shown values, 480
  // are returned, so the span may be shorter than n.
  return shown.first(std::min(n, shown.size()));
}
