#pragma once
// The View menu and its tool button: fit to data, Back and Forward through the views, the
// legend. The menu is the one the other view controllers add their items to.
#include "chart/Legend.h"

#include <QObject>

class QAction;
class QFrame;
class QMenu;
class QToolButton;
class TWindowHost;

class TViewCommands : public QObject {
public:
  // Adds the tool button at the tool bar's end and the View menu before the "?" menu.
  explicit TViewCommands(TWindowHost& Host);

  QFrame* ToolButton7;
  QToolButton* btnFitData;
  QMenu* View1;
  QAction* FitData1;
  QAction* Back1;
  QAction* Forward1;
  QAction* Legend1;
  TLegend Legend;

  void FitDataExecute();
  void BackExecute();
  void ForwardExecute();
  void LegendExecute();

private:
  TWindowHost& H;
};
