#pragma once
// View > Table: the data table dock beside the chart, kept to the series shown. During a run it
// gains the new rows at each refresh and keeps the last in view; the vertical markers' rows
// are marked and the moved marker's row brought into view; a row clicked places the nearer
// vertical marker on its time. Hidden by default: the window is then as without it.
#include "files/DataRows.h"

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class TDataTableDock;
class TWindowHost;

class TTableCommands : public QObject {
public:
  // ExtraColumns: the columns shown after t, θ1 and θ2 (the calculated quantities).
  TTableCommands(TWindowHost& Host, QMenu& View,
                 std::function<std::vector<TDataColumn>()> ExtraColumns);

  QAction* Table1;
  TDataTableDock* Table;

  void TableExecute();
  bool Shown() const;
  // After a refresh or a change of the columns: the rows and columns of the series shown.
  void Update();
  // After a marker moved: the marked rows follow, the moved one's row in view.
  void MarkersMoved();
  // During a run, before each refresh: the samples written so far (the rows shown).
  void SetLiveRows(std::size_t n) { nLiveRows = n; }

private:
  void RowClicked(double dTime);
  TWindowHost& H;
  std::function<std::vector<TDataColumn>()> FExtra;
  double dLastMarker[2] = {0, 0};
  std::size_t nLiveRows = 0;
};
