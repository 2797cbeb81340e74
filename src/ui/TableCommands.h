#pragma once
// View > Table: the data table dock beside the chart, kept to the series shown. During a run it
// gains the new rows a few times a second (not at each refresh, which would cost the run more
// than its own drawing) and, when its last row was in view, keeps it so; the vertical markers' rows
// are marked and the moved marker's row brought into view; a row clicked places the nearer
// vertical marker on its time. Hidden by default: the window is then as without it.
#include "files/DataRows.h"

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QTimer;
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
  // During a run, the time between two showings of the new rows.
  int nFollowMs = 200;

private:
  // The rows and columns of the series shown, now.
  void Apply();
  // During a run, at each refresh: false when the table must be set up at once (a run began);
  // else the series' new place in memory is noted and the new rows wait for the timer.
  bool FollowLive();
  std::size_t RowsShown() const;
  void RowClicked(double dTime);
  QTimer* FFollow;
  bool bWasLive = false;
  TWindowHost& H;
  std::function<std::vector<TDataColumn>()> FExtra;
  double dLastMarker[2] = {0, 0};
  std::size_t nLiveRows = 0;
};
