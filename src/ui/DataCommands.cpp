#include "ui/DataCommands.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "files/Dialogs.h"
#include "files/ExportCsv.h"
#include "ui/AnalysisPanel.h"
#include "ui/WindowHost.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLayout>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <span>

TDataCommands::TDataCommands(TWindowHost& Host, QMenu& View) : H(Host) {
  btnAnalyse = NewToolButton(H.ToolBar(), "btnAnalyse",
                             QT_TRANSLATE_NOOP("TfrmMain", "Analysis panel"), "analysis", true);

  CSV1 = NewMenuItem(H.ExportMenu(), "CSV1",
                     QT_TRANSLATE_NOOP("TfrmMain", "CSV (comma, decimal point)"), false);

  Edit1 = NewMenu(H.MenuBar(), View, "Edit1", QT_TRANSLATE_NOOP("TfrmMain", "&Edit"));
  CopyGraph1 =
      NewMenuItem(*Edit1, "CopyGraph1", QT_TRANSLATE_NOOP("TfrmMain", "Copy &graph"), false);
  CopyData1 = NewMenuItem(*Edit1, "CopyData1", QT_TRANSLATE_NOOP("TfrmMain", "Copy &data"), false);
  CopyGraph1->setShortcuts(QKeySequence::Copy);

  QMainWindow& w = H.Window();
  AnalysisPanel = new TAnalysisPanel(&w);
  w.addDockWidget(Qt::RightDockWidgetArea, AnalysisPanel);
  AnalysisPanel->hide();
  AnalysisPanel1 =
      NewMenuItem(View, "AnalysisPanel1", QT_TRANSLATE_NOOP("TfrmMain", "&Analysis panel"), true);
  connect(AnalysisPanel, &QDockWidget::visibilityChanged, this, [this](bool) {
    const bool on = AnalysisPanel->isVisible();
    AnalysisPanel1->setChecked(on);
    btnAnalyse->setChecked(on);
    // After the dock has taken its room: the chart gives it up.
    QTimer::singleShot(0, this, [this] { RunWindowCommand(H, [this] { PanelShownChanged(); }); });
  });
  w.centralWidget()->installEventFilter(this);
  H.Chart().AddLayer(&FitLayer);
  FitLayer.SetChart(&H.Chart());
  connect(AnalysisPanel, &TAnalysisPanel::fitModelChanged, this,
          [this] { RunWindowCommand(H, [this] { UpdateAnalysis(); }); });
  // The fits drawn are those of the result shown.
  connect(AnalysisPanel, &TAnalysisPanel::resultReady, this, [this] {
    RunWindowCommand(H, [this] { ShowFitCurves(AnalysisPanel->isVisible() && !H.Recording()); });
  });

  BindCommand(H, this, CSV1, [this] { CSV1Click(); });
  BindCommand(H, this, CopyGraph1, [this] { CopyGraph1Click(); });
  BindCommand(H, this, CopyData1, [this] { CopyData1Click(); });
  BindCommand(H, this, AnalysisPanel1, [this] { AnalysisPanelExecute(); });
  BindCommand(H, this, btnAnalyse, [this] { btnAnalyseClick(); });
}

bool TDataCommands::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == H.Window().centralWidget() && Event->type() == QEvent::Resize && PanelShown())
    RunWindowCommand(H, [this] { H.Redisplay(); });
  return QObject::eventFilter(Watched, Event);
}

void TDataCommands::CSV1Click() {
  TFileDialog& d = H.SaveFileDialog();
  d.Options = FILE_DIALOG_OPTIONS;
  d.FilterIndex = 1;
  d.DefaultExt = "csv";
  d.Filter = "CSV (*.csv)|*.csv";
  d.FileName = "*.csv";
  if (!d.Execute() || ExtractFileExt(d.FileName) != ".csv") return;
  TCsvOptions options;
  if (CsvQuantities) options.Quantities = CsvQuantities();
  // The angles as shown: less their zero, which the header names.
  options.Zero[0] = H.AngleZero(0);
  options.Zero[1] = H.AngleZero(1);
  WriteCsvExport(d.FileName, H.Chart(), options);
}

void TDataCommands::CopyGraph1Click() {
  QApplication::clipboard()->setImage(H.Chart().MyAuxBitmap);
}

QString TDataCommands::DataRows() const {
  const TSignal& s = *H.Chart().Signal();
  // The exports' rows: every point but the run's trailing one.
  const std::size_t n = s.NbPts() > 1 ? std::size_t(s.NbPts() - 1) : 0;
  std::vector<TDataColumn> columns = {
      {ColumnHeader("t", "s"), std::span<const double>(s.XData[0].data(), n)},
      {ColumnHeader(H.AngleName(0), "deg"), ShownAngleValues(H, 0, s.YData[0].data(), n)},
      {ColumnHeader(H.AngleName(1), "deg"), ShownAngleValues(H, 1, s.YData[1].data(), n)}};
  if (MoreColumns)
    for (TDataColumn& c : MoreColumns()) columns.push_back(std::move(c));
  return QString::fromStdString(
      TabSeparatedRows(columns, 0, n, QString(QLocale::system().decimalPoint()).toStdString()));
}

void TDataCommands::CopyData1Click() {
  QApplication::clipboard()->setText(DataRows());
}

void TDataCommands::AnalysisPanelExecute() {
  AnalysisPanel->setVisible(AnalysisPanel1->isChecked());
}

void TDataCommands::btnAnalyseClick() {
  AnalysisPanel->setVisible(btnAnalyse->isChecked());
}

bool TDataCommands::PanelShown() const {
  return AnalysisPanel->isVisible();
}

void TDataCommands::PanelShownChanged() {
  // The chart is sized from the central area's width, which the window's layout sets only when
  // it next runs: run it now, or the chart may keep the width it had beside the panel.
  if (QLayout* layout = H.Window().layout()) layout->activate();
  H.Redisplay();
  UpdateAnalysis();
}

void TDataCommands::UpdateAnalysis() {
  if (!AnalysisPanel->isVisible() || (H.Recording())) {
    // The analysis of data about to change, or of a hidden panel, is of no use.
    AnalysisPanel->Cancel();
    ShowFitCurves(false);
    return;
  }
  TChart2D& chart = H.Chart();
  // Between the markers' values, whether or not the view shows them.
  TAnalysisRange range;
  if (const auto t = H.TimeMarkers()) range = {false, t->first, t->second};
  const std::size_t n = std::size_t(std::max(chart.Signal()->NbSamples(), 0));
  // The angles as shown, less the zero the user chose.
  const std::span<const double> a1 = H.ShownAngle(0), a2 = H.ShownAngle(1);
  if (PanelQuantities) AnalysisPanel->SetQuantities(PanelQuantities());
  AnalysisPanel->Update(a1.first(std::min(n, a1.size())), a2.first(std::min(n, a2.size())),
                        dTimeStep, range, H.DataVersion());
  // Else the fits stay those of the last result until the new one is shown.
  if (!AnalysisPanel->Pending()) ShowFitCurves(true);
}

void TDataCommands::ShowFitCurves(bool bShown) {
  std::vector<TFitCurveLayer::TCurve> curves;
  const TAnalysisReport& r = AnalysisPanel->Report();
  if (bShown)
    for (int k = 0; k < 2; ++k) {
      const std::optional<TFitResult>& fit = r.Angle[k].Fit;
      if (!fit || !*fit) continue;
      TFitCurveLayer::TCurve c;
      c.Fit = *fit;
      c.nCurve = k;
      // The range the fit was made on: from its time origin to the last sample it saw.
      c.dFrom = fit->dTimeOrigin;
      c.dTo = fit->dTimeOrigin + double(r.nPoints > 0 ? r.nPoints - 1 : 0) * dTimeStep;
      // Named as the legend's curves are: the same in every language.
      c.szName = k == 0 ? "Angle 1 fit" : "Angle 2 fit";
      c.szKey = k == 0 ? "theta1" : "theta2";
      c.bMisfit = !fit->bDescribesData;
      if (c.bMisfit) c.szName += ": does not describe the data";
      // Orange for angle 2: teal is the ω2 curve's colour.
      constexpr TColor kOrange = 0x0080FF;
      c.Color = k == 0 ? clFuchsia : kOrange;
      curves.push_back(std::move(c));
    }
  // A calculated quantity's fit, over its curve on the second axis.
  if (bShown)
    for (const TQuantityReport& q : AnalysisPanel->QuantityReports()) {
      if (!q.Fit || !*q.Fit) continue;
      TFitCurveLayer::TCurve c;
      c.Fit = *q.Fit;
      c.bSecond = true;
      c.szSecondCurve = ColumnHeader(q.szName, q.szUnit); // as the second axis names it
      c.dFrom = q.dFrom;
      c.dTo = q.dTo;
      c.szName = q.szName + " fit";
      c.szKey = q.szName;
      c.bMisfit = !q.Fit->bDescribesData;
      if (c.bMisfit) c.szName += ": does not describe the data";
      c.Color = clFuchsia;
      curves.push_back(std::move(c));
    }
  if (FitLayer.SetCurves(std::move(curves))) {
    H.Chart().Paint2D();
    if (OnFitsChanged) OnFitsChanged();
  }
}

void TDataCommands::AfterRefresh() {
  if (H.Recording()) {
    // The live numbers come from the run's refresh moments (ShowLiveNumbers); the fit was of
    // the last data.
    AnalysisPanel->Cancel();
    ShowFitCurves(false);
    return;
  }
  AnalysisPanel->EndLive();
  UpdateAnalysis();
}

void TDataCommands::ShowLiveNumbers(std::int32_t i, bool bOmega1) {
  if (i < 0) return;
  // The latest sample and the slope over the last few.
  double omega = 0;
  const std::int32_t k = std::min<std::int32_t>(i, 4);
  if (k > 0 && std::size_t(i) < aDataAngle1.size())
    omega = (aDataAngle1[std::size_t(i)] - aDataAngle1[std::size_t(i - k)]) / (k * dTimeStep);
  AnalysisPanel->ShowLive(aAngle[0], aAngle[1], omega, bOmega1);
}
