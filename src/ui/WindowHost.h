#pragma once
// What the main window offers the controllers of its features beyond the design (view
// commands, data and analysis panel, rate curves, text size, and those to come): its chart, tool
// bar and menus, the one error handler every command runs under, and the run's state. A
// controller adds its buttons and menu items through it and never reaches into the window's
// other members, so a new feature is a new controller rather than more of the window.
#include "analysis/AngleZero.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

class QAction;
class QFrame;
class QMainWindow;
class QMenu;
class QMenuBar;
class QString;
class QToolBar;
class QToolButton;
class TChart2D;
class TFileDialog;

class TWindowHost {
public:
  virtual ~TWindowHost() = default;

  virtual QMainWindow& Window() = 0;
  virtual TChart2D& Chart() = 0;
  virtual QToolBar& ToolBar() = 0;
  virtual QMenuBar& MenuBar() = 0;
  // The "?" menu, the last of the menu bar: a controller's own menu goes before it.
  virtual QMenu& HelpMenu() = 0;
  virtual QMenu& ExportMenu() = 0;
  // The dialog that asks where a file goes (tests put a scripted one in its place).
  virtual TFileDialog& SaveFileDialog() = 0;

  // From the start of a run's loop to its end.
  virtual bool InRun() const = 0;
  // While a run records its samples: the series are not yet the run's.
  virtual bool Recording() const = 0;
  // Changes whenever the series shown change (a refresh, a file, a kept run).
  virtual std::uint64_t DataVersion() const = 0;
  // The chart sized to the window (less the docks) and drawn again.
  virtual void Redisplay() = 0;
  // The vertical markers' values (marker 1, marker 2), in the view or not, while they are on.
  virtual std::optional<std::pair<double, double>> TimeMarkers() const = 0;
  // Vertical marker k (0 or 1) set to a time, and the chart and the readout shown again.
  virtual void SetTimeMarker(int k, double dTime) = 0;
  // Angle k (0 or 1) as the window shows it: the recorded samples less the zero the user
  // chose (the recorded ones by default), as long as the recorded series.
  virtual std::span<const double> ShownAngle(int k) const = 0;
  // Its name as the legend and the column headers give it: "Angle 1", or with its zero.
  virtual std::string AngleName(int k) const = 0;
  // Its zero (Raw by default).
  virtual TAngleZero AngleZero(int k) const = 0;
};

// The first n values of angle k as shown: pRecorded's (the chart's curve) while its zero is
// Raw, else the angle less its zero.
std::span<const double> ShownAngleValues(const TWindowHost& Host, int k, const double* pRecorded,
                                         std::size_t n);

// Runs a command under the window's error handler, as every button and menu item does.
void RunWindowCommand(TWindowHost& Host, const std::function<void()>& Command);
// Binds a trigger to a command run under the error handler; Context ends the binding.
void BindCommand(TWindowHost& Host, QObject* Context, QAction* Action,
                 std::function<void()> Command);
void BindCommand(TWindowHost& Host, QObject* Context, QToolButton* Button,
                 std::function<void()> Command);

// The window's texts: one translation context for the window and its controllers.
QString WindowText(const char* szSource);

// A tool button at the tool bar's end, its hint (a QT_TRANSLATE_NOOP("TfrmMain", ...) text, or
// none) translated, its picture from the icons.
QToolButton* NewToolButton(QToolBar& Bar, const char* szName, const char* szHint,
                           const char* szIcon, bool bCheck);
// A gap of nWidth pixels with an etched line, at the tool bar's end.
QFrame* NewToolSeparator(QToolBar& Bar, const char* szName, int nWidth);
// An item of a menu: its caption (a QT_TRANSLATE_NOOP("TfrmMain", ...) text) translated, its
// object name for the tests.
QAction* NewMenuItem(QMenu& Menu, const char* szName, const char* szCaption, bool bCheckable);
// A menu of the menu bar, before Before.
QMenu* NewMenu(QMenuBar& Bar, QMenu& Before, const char* szName, const char* szCaption);
