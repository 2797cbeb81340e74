#include "ui/TableCommands.h"

#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "ui/DataTable.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <span>

TTableCommands::TTableCommands(TWindowHost& Host, QMenu& View,
                               std::function<std::vector<TDataColumn>()> ExtraColumns)
    : H(Host), FExtra(std::move(ExtraColumns)) {
  Table = new TDataTableDock(&H.Window());
  H.Window().addDockWidget(Qt::BottomDockWidgetArea, Table);
  Table->hide();
  Table->Model()->SetDecimal(QString(QLocale::system().decimalPoint()).toStdString());
  Table1 = NewMenuItem(View, "Table1", QT_TRANSLATE_NOOP("TfrmMain", "Tabl&e"), true);
  BindCommand(H, this, Table1, [this] { TableExecute(); });
  connect(Table, &QDockWidget::visibilityChanged, this, [this](bool) {
    Table1->setChecked(Table->isVisible());
    RunWindowCommand(H, [this] {
      Update();
      H.Redisplay();
    });
  });
  FFollow = new QTimer(this);
  FFollow->setSingleShot(true);
  connect(FFollow, &QTimer::timeout, this, [this] {
    RunWindowCommand(H, [this] {
      if (Shown()) Apply();
    });
  });
  connect(Table, &TDataTableDock::rowTimeClicked, this,
          [this](double t) { RunWindowCommand(H, [this, t] { RowClicked(t); }); });
}

void TTableCommands::TableExecute() {
  Table->setVisible(Table1->isChecked());
}

bool TTableCommands::Shown() const {
  return Table->isVisible();
}

void TTableCommands::Update() {
  if (!Shown()) return;
  if (H.Recording() && FollowLive()) return;
  FFollow->stop();
  Apply();
}

std::size_t TTableCommands::RowsShown() const {
  // The exports' rows: every point but a run's trailing one; during a run, those written.
  const std::int32_t nPts = H.Chart().Signal()->NbPts();
  const std::size_t n = nPts > 1 ? std::size_t(nPts - 1) : 0;
  return H.Recording() ? std::min(n, nLiveRows) : n;
}

bool TTableCommands::FollowLive() {
  TDataTableModel& m = *Table->Model();
  const std::size_t nShown = std::size_t(m.rowCount()), n = RowsShown();
  if (m.columnCount() != 3 || n < nShown) return false;
  // The series grow by moving: the rows shown read them where they are now.
  const TSignal& s = *H.Chart().Signal();
  m.MoveValues(0, std::span<const double>(s.XData[0].data(), nShown));
  m.MoveValues(1, ShownAngleValues(H, 0, s.YData[0].data(), nShown));
  m.MoveValues(2, ShownAngleValues(H, 1, s.YData[1].data(), nShown));
  if (n > nShown && !FFollow->isActive()) FFollow->start(nFollowMs);
  return true;
}

void TTableCommands::Apply() {
  const TSignal& s = *H.Chart().Signal();
  const bool bLive = H.Recording();
  const std::size_t n = RowsShown();
  std::vector<TDataColumn> cols = {
      {ColumnHeader("t", "s"), std::span<const double>(s.XData[0].data(), n)},
      {ColumnHeader(H.AngleName(0), "deg"), ShownAngleValues(H, 0, s.YData[0].data(), n)},
      {ColumnHeader(H.AngleName(1), "deg"), ShownAngleValues(H, 1, s.YData[1].data(), n)}};
  if (!bLive)
    for (TDataColumn& c : FExtra()) cols.push_back(std::move(c));
  // Whether the table follows the last rows: the user may have scrolled back to look.
  const bool bFollow = Table->AtLastRow();
  Table->SetTimes(n > 0 ? s.XData[0][0] : 0, n > 1 ? s.XData[0][1] - s.XData[0][0] : 0.01);
  // During a run the rows already shown keep their values: only the new ones are drawn.
  Table->Model()->SetColumns(std::move(cols), n, !bLive);
  if (bFollow && (bLive || bWasLive)) Table->FollowLastRow();
  bWasLive = bLive;
  MarkersMoved();
}

void TTableCommands::MarkersMoved() {
  if (!Shown()) return;
  // The markers' values, in the chart's view or not.
  const auto t = H.TimeMarkers();
  if (!t) {
    Table->SetMarkers(std::nullopt, std::nullopt);
    return;
  }
  Table->SetMarkers(t->first, t->second);
  // The marker that moved: its row in view.
  for (int k = 0; k < 2; ++k) {
    const double v = k == 0 ? t->first : t->second;
    if (v != dLastMarker[k]) {
      dLastMarker[k] = v;
      Table->ScrollToTime(v);
    }
  }
}

void TTableCommands::RowClicked(double dTime) {
  const auto t = H.TimeMarkers();
  if (!t) return;
  // The nearer marker takes the row's time; the readout (and this table) follow.
  H.SetTimeMarker(std::abs(t->first - dTime) <= std::abs(t->second - dTime) ? 0 : 1, dTime);
}
