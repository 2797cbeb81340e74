/*
 * Shows data columns in a dockable table and keeps it in step with the chart's time axis.
 * TDataTableModel holds the columns and a row count; SetColumns appends rows in place when the
 * headers are unchanged and resets otherwise, and SetMarked shades the rows between the markers.
 * TDataTableDock maps times to rows through dStartTime and dTimeStep, so SetTimes must come before
 * markers, scrolling or clicks give the right rows. A click emits its row's time, and the copy key
 * in the view copies the selection as tab-separated rows.
 */
#include "ui/DataTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <set>

void TDataTableModel::SetColumns(std::vector<TDataColumn> Columns, std::size_t nRows,
                                 bool bValuesChanged) {
  // Columns count as the same when their headers match in order; their values may still differ.
  const bool bSameColumns =
      Columns.size() == FColumns.size() &&
      std::equal(Columns.begin(), Columns.end(), FColumns.begin(),
                 [](const TDataColumn& a, const TDataColumn& b) { return a.szHeader == b.szHeader; });
  // With the same headers and no fewer rows, new rows are inserted rather than reset, keeping the
  // view's scroll and selection: growing from 1000 to 1200 rows inserts rows 1000 to 1199. Fewer
  // rows or other headers reset the model.
  if (bSameColumns && nRows >= FRows) {
    FColumns = std::move(Columns);
    if (nRows > FRows) {
      beginInsertRows({}, int(FRows), int(nRows) - 1);
      FRows = nRows;
      endInsertRows();
    }
    // Repaints every existing row when the caller says the values themselves changed.
    if (bValuesChanged && FRows > 0) emit dataChanged(index(0, 0), index(int(FRows) - 1, columnCount() - 1));
    return;
  }
  beginResetModel();
  FColumns = std::move(Columns);
  FRows = nRows;
  endResetModel();
}

void TDataTableModel::SetMarked(std::size_t nFrom, std::size_t nTo) {
  if (nFrom == FMarkFrom && nTo == FMarkTo) return;
  // The repainted span covers the old and new marks, so rows leaving the range lose their shading:
  // old 10–20 and new 15–30 repaint rows 10 to 29.
  const std::size_t lo = std::min(nFrom, FMarkFrom), hi = std::max(nTo, FMarkTo);
  FMarkFrom = nFrom;
  FMarkTo = nTo;
  // Both ends are clamped to the rows: with 100 rows and a span of 120–130, only row 99 is
  // repainted.
  if (FRows > 0 && lo < hi && !FColumns.empty())
    emit dataChanged(index(int(std::min(lo, FRows - 1)), 0),
                     index(int(std::min(hi, FRows) - 1), columnCount() - 1), {Qt::BackgroundRole});
}

int TDataTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(FRows);
}

int TDataTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDataTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::size_t row = std::size_t(index.row());
  if (role == Qt::DisplayRole) {
    const auto& v = FColumns[std::size_t(index.column())].Values;
    // A column shorter than the row count shows empty cells.
    return row < v.size() ? QString::fromStdString(DataCell(v[row], FDecimal)) : QString();
  }
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  // FMarkTo is exclusive.
  if (role == Qt::BackgroundRole && row >= FMarkFrom && row < FMarkTo)
    return QApplication::palette().color(QPalette::AlternateBase).darker(110);
  return {};
}

QVariant TDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section;
  if (section < 0 || std::size_t(section) >= FColumns.size()) return {};
  return QString::fromStdString(FColumns[std::size_t(section)].szHeader);
}

TDataTableDock::TDataTableDock(QWidget* parent) : QDockWidget(tr("Table"), parent) {
  setObjectName(QStringLiteral("DataTable"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  FModel = new TDataTableModel(this);
  FView = new QTableView(this);
  FView->setObjectName(QStringLiteral("tblData"));
  FView->setModel(FModel);
  // Every row as tall as the first: the view need not measure 250 000 rows.
  FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FView->verticalHeader()->setDefaultSectionSize(FView->fontMetrics().height() + 6);
  FView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  FView->setSelectionMode(QAbstractItemView::ContiguousSelection);
  FView->setWordWrap(false);
  // A number too long for its cell keeps both ends (an exponent is never cut off), and the
  // cells are wide enough for the 15 digits of a time or an angle.
  FView->setTextElideMode(Qt::ElideMiddle);
  // Width of the widest expected number plus 8 pixels of margin.
  FView->horizontalHeader()->setDefaultSectionSize(FView->fontMetrics().horizontalAdvance(
                                                       QStringLiteral("-0.000000000000000e-00")) +
                                                   8);
  FView->installEventFilter(this);
  connect(FView, &QTableView::clicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) emit rowTimeClicked(dStartTime + double(i.row()) * dTimeStep);
  });
  setWidget(FView);
}

void TDataTableDock::SetTimes(double dStart, double dStep) {
  dStartTime = dStart;
  // A non-positive step becomes 0.01, so RowOf never divides by zero.
  dTimeStep = dStep > 0 ? dStep : 0.01;
}

std::size_t TDataTableDock::RowOf(double dTime) const {
  // Nearest row: with start 0 and step 0.01, time 0.123 gives 12.3, rounded to row 12.
  const double r = std::round((dTime - dStartTime) / dTimeStep);
  const int n = FModel->rowCount();
  // A time before the start, a NaN or an empty table gives row 0; a time past the end gives the
  // last row.
  if (!(r > 0) || n == 0) return 0;
  return std::min(std::size_t(r), std::size_t(n - 1));
}

void TDataTableDock::SetMarkers(std::optional<double> dFirst, std::optional<double> dSecond) {
  if (!dFirst || !dSecond) {
    FModel->SetMarked(0, 0);
    return;
  }
  // The markers may come in either order; b + 1 because SetMarked's end is exclusive. With start 0
  // and step 0.1, markers at 0.5 and 0.2 mark rows 2 to 5.
  const std::size_t a = RowOf(std::min(*dFirst, *dSecond)), b = RowOf(std::max(*dFirst, *dSecond));
  FModel->SetMarked(a, b + 1);
}

void TDataTableDock::ScrollToTime(double dTime) {
  // An empty model has no row to scroll to.
  if (FModel->rowCount() == 0) return;
  FView->scrollTo(FModel->index(int(RowOf(dTime)), 0), QAbstractItemView::PositionAtCenter);
}

bool TDataTableDock::AtLastRow() const {
  const QScrollBar* bar = FView->verticalScrollBar();
  // Also true when the bar has no range, as with a table that fits its view.
  return bar->value() >= bar->maximum();
}

void TDataTableDock::FollowLastRow() {
  if (isVisible() && FModel->rowCount() > 0) FView->scrollToBottom();
}

std::string TDataTableDock::SelectionText() const {
  const QModelIndexList sel = FView->selectionModel() ? FView->selectionModel()->selectedIndexes()
                                                      : QModelIndexList();
  const std::vector<TDataColumn>& all = FModel->Columns();
  std::size_t from = 0, to = std::size_t(FModel->rowCount());
  std::vector<TDataColumn> cols;
  if (sel.isEmpty()) {
    cols = all;
  } else {
    // The selection is contiguous, so the rows from lo to hi with the chosen columns in ascending
    // order cover it.
    std::set<int> chosen;
    int lo = sel.front().row(), hi = lo;
    for (const QModelIndex& i : sel) {
      chosen.insert(i.column());
      lo = std::min(lo, i.row());
      hi = std::max(hi, i.row());
    }
    // No selection copies every column and every row.
    for (int c : chosen) cols.push_back(all[std::size_t(c)]);
    from = std::size_t(lo);
    to = std::size_t(hi) + 1;
  }
  return TabSeparatedRows(cols, from, to, FModel->Decimal());
}

void TDataTableDock::CopySelection() const {
  QApplication::clipboard()->setText(QString::fromStdString(SelectionText()));
}

bool TDataTableDock::eventFilter(QObject* watched, QEvent* event) {
  // The copy key is checked in both events: the ShortcutOverride is claimed so the window's
  // shortcut does not fire, and the KeyPress that follows does the copy.
  const bool bCopyKey = (event->type() == QEvent::KeyPress ||
                         event->type() == QEvent::ShortcutOverride) &&
                        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
  if (watched == FView && bCopyKey) {
    // In the table, the copy key copies its rows, not the window's graph.
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the key to the view as a KeyPress instead of
      // running the shortcut.
      event->accept();
      return true;
    }
    CopySelection();
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}
