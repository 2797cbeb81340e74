/*
 * Builds the View menu, placed before the "?" menu, and a fit-to-data tool button after a
 * separator. It gives Fit, Back and Forward their shortcuts and binds every item to a chart
 * command run under the window's error handler. It also adds this object's own Legend member to
 * the chart as a layer, so this object must outlive the chart's use of that layer.
 */
#include "ui/ViewCommands.h"

#include "chart/Chart2D.h"
#include "ui/WindowHost.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

TViewCommands::TViewCommands(TWindowHost& Host) : H(Host) {
  // A 20-pixel gap with an etched line sets the button apart from the tool bar's earlier ones.
  ToolButton7 = NewToolSeparator(H.ToolBar(), "ToolButton7", 20);
  btnFitData = NewToolButton(H.ToolBar(), "btnFitData",
                             QT_TRANSLATE_NOOP("TfrmMain", "Fit to data"), "fitdata", false);

  View1 = NewMenu(H.MenuBar(), H.HelpMenu(), "View1", QT_TRANSLATE_NOOP("TfrmMain", "&View"));
  FitData1 = NewMenuItem(*View1, "FitData1", QT_TRANSLATE_NOOP("TfrmMain", "&Fit to data"), false);
  Back1 = NewMenuItem(*View1, "Back1", QT_TRANSLATE_NOOP("TfrmMain", "&Back"), false);
  Forward1 = NewMenuItem(*View1, "Forward1", QT_TRANSLATE_NOOP("TfrmMain", "F&orward"), false);
  View1->addSeparator();
  Legend1 = NewMenuItem(*View1, "Legend1", QT_TRANSLATE_NOOP("TfrmMain", "&Legend"), true);

  FitData1->setShortcut(Qt::CTRL | Qt::Key_F);
  // Standard key sequences depend on the platform and may be empty, which the checks below cover.
  Back1->setShortcuts(QKeySequence::Back);
  Forward1->setShortcuts(QKeySequence::Forward);
  // Where the platform names no such keys, the usual ones.
  if (Back1->shortcut().isEmpty()) Back1->setShortcut(Qt::ALT | Qt::Key_Left);
  if (Forward1->shortcut().isEmpty()) Forward1->setShortcut(Qt::ALT | Qt::Key_Right);
  // Menu-bar items are reached with the menu closed too; the window holds them.
  H.Window().addActions({FitData1, Back1, Forward1});
  // This must follow the shortcut assignment: the hint reads, for example, "Fit to data (Ctrl+F)"
  // in the platform's own key names.
  btnFitData->setToolTip(
      btnFitData->toolTip() +
      QStringLiteral(" (%1)").arg(FitData1->shortcut().toString(QKeySequence::NativeText)));

  BindCommand(H, this, btnFitData, [this] { FitDataExecute(); });
  BindCommand(H, this, FitData1, [this] { FitDataExecute(); });
  BindCommand(H, this, Back1, [this] { BackExecute(); });
  BindCommand(H, this, Forward1, [this] { ForwardExecute(); });
  BindCommand(H, this, Legend1, [this] { LegendExecute(); });

  // Names as the legend shows them: the same in every language, as the exported picture is.
  Legend.SetCurveNames({"Angle 1", "Angle 2"});
  H.Chart().AddLayer(&Legend);
}

void TViewCommands::FitDataExecute() {
  H.Chart().FitToData(0.05);
}

void TViewCommands::BackExecute() {
  H.Chart().ViewBack();
}

void TViewCommands::ForwardExecute() {
  H.Chart().ViewForward();
}

void TViewCommands::LegendExecute() {
  // The item is checkable, so its state already shows the toggle; Paint2D redraws so the change
  // appears at once.
  Legend.SetVisible(Legend1->isChecked());
  H.Chart().Paint2D();
}
