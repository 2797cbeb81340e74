#pragma once
// View > Table: a dock with one row per sample and a column per quantity shown (time, both
// angles, the rates and calculated quantities drawn). The model reads the window's columns in
// place, so a long run is not copied; the rows between the vertical markers are marked; a
// click on a row places the nearer vertical marker on its time; a selection copies as the
// window's Copy data does (tab-separated, regional decimal separator, a header with units).

#include "files/DataRows.h"

#include <QAbstractTableModel>
#include <QDockWidget>

#include <optional>

class QTableView;

class TDataTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TDataTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // The columns and the row count; rows are appended without a reset when only their number
  // grew and the columns are the same (a live run). bValuesChanged: the rows already shown
  // may hold other values (another run, another zero); during a run they do not.
  void SetColumns(std::vector<TDataColumn> Columns, std::size_t nRows, bool bValuesChanged = true);
  // A column's values moved in memory (its series grew) without changing: nothing is redrawn.
  void MoveValues(std::size_t k, std::span<const double> Values) { FColumns[k].Values = Values; }
  const std::vector<TDataColumn>& Columns() const { return FColumns; }
  // Rows nFrom to nTo - 1 are marked; none when nFrom == nTo.
  void SetMarked(std::size_t nFrom, std::size_t nTo);
  void SetDecimal(std::string szDecimal) { FDecimal = std::move(szDecimal); }
  const std::string& Decimal() const { return FDecimal; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  std::vector<TDataColumn> FColumns;
  std::size_t FRows = 0;
  std::size_t FMarkFrom = 0, FMarkTo = 0;
  std::string FDecimal = ".";
};

class TDataTableDock : public QDockWidget {
  Q_OBJECT
public:
  explicit TDataTableDock(QWidget* parent = nullptr);

  TDataTableModel* Model() const { return FModel; }
  QTableView* View() const { return FView; }
  // The time of row 0 and the step, for the rows of the markers' times.
  void SetTimes(double dStart, double dStep);
  // The vertical markers' times (none when off): the rows between them are marked.
  void SetMarkers(std::optional<double> dFirst, std::optional<double> dSecond);
  void ScrollToTime(double dTime);
  // Whether the last row is in view (the table follows the run's last rows), and bringing it.
  bool AtLastRow() const;
  void FollowLastRow();
  // The row nearest a time.
  std::size_t RowOf(double dTime) const;
  // The selected rows and columns as Copy data writes them (all rows when none is selected).
  std::string SelectionText() const;
  void CopySelection() const;

signals:
  // A row was clicked: its time.
  void rowTimeClicked(double dTime);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDataTableModel* FModel;
  QTableView* FView;
  double dStartTime = 0, dTimeStep = 0.01;
};
