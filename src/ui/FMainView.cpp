// The View menu and its tool buttons: fit to data, Back and Forward through the views, the
// legend. Additions to the design: the design's buttons and menus are left as they are.
#include "ui/FMain.h"

#include "chart/Chart2D.h"

#include <QKeySequence>

void TfrmMain::CreateViewCommands() {
  ToolButton7 = NewSeparator("ToolButton7", 20);
  btnFitData = NewToolButton("btnFitData", QT_TR_NOOP("Fit to data"), "fitdata", false);

  View1 = new QMenu(tr("&View"), MainMenu);
  View1->setObjectName(QStringLiteral("View1"));
  MainMenu->insertMenu(N3->menuAction(), View1);
  FitData1 = NewMenuItem(View1, "FitData1", QT_TR_NOOP("&Fit to data"), false);
  Back1 = NewMenuItem(View1, "Back1", QT_TR_NOOP("&Back"), false);
  Forward1 = NewMenuItem(View1, "Forward1", QT_TR_NOOP("F&orward"), false);
  View1->addSeparator();
  Legend1 = NewMenuItem(View1, "Legend1", QT_TR_NOOP("&Legend"), true);

  FitData1->setShortcut(Qt::CTRL | Qt::Key_F);
  Back1->setShortcuts(QKeySequence::Back);
  Forward1->setShortcuts(QKeySequence::Forward);
  // Where the platform names no such keys, the usual ones.
  if (Back1->shortcut().isEmpty()) Back1->setShortcut(Qt::ALT | Qt::Key_Left);
  if (Forward1->shortcut().isEmpty()) Forward1->setShortcut(Qt::ALT | Qt::Key_Right);
  // Menu-bar items are reached with the menu closed too; the window holds them.
  addActions({FitData1, Back1, Forward1});
  btnFitData->setToolTip(
      btnFitData->toolTip() +
      QStringLiteral(" (%1)").arg(FitData1->shortcut().toString(QKeySequence::NativeText)));

  Bind(btnFitData, &TfrmMain::FitDataExecute);
  Bind(FitData1, &TfrmMain::FitDataExecute);
  Bind(Back1, &TfrmMain::BackExecute);
  Bind(Forward1, &TfrmMain::ForwardExecute);
  Bind(Legend1, &TfrmMain::LegendExecute);

  // Names as the legend shows them: the same in every language, as the exported picture is.
  Legend.SetCurveNames({"Angle 1", "Angle 2"});
  MainGraph->AddLayer(&Legend);
}

void TfrmMain::FitDataExecute() {
  MainGraph->FitToData(0.05);
}

void TfrmMain::BackExecute() {
  MainGraph->ViewBack();
}

void TfrmMain::ForwardExecute() {
  MainGraph->ViewForward();
}

void TfrmMain::LegendExecute() {
  Legend.SetVisible(Legend1->isChecked());
  MainGraph->Paint2D();
}
