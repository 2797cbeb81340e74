// Data out and the analysis panel: the Edit menu's "Copy graph" and "Copy data", the CSV
// export, and the dock that analyses the range between the vertical markers. Additions to
// the design: with the panel hidden the window looks as before.
#include "ui/FMain.h"
#include "ui/Markers.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "files/Dialogs.h"
#include "files/ExportCsv.h"
#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <span>

void TfrmMain::CreateDataCommands() {
  btnAnalyse = NewToolButton("btnAnalyse", QT_TR_NOOP("Analysis panel"), "analysis", true);

  CSV1 = Exporter1->addAction(tr("CSV (comma, decimal point)"));
  CSV1->setObjectName(QStringLiteral("CSV1"));

  Edit1 = new QMenu(tr("&Edit"), MainMenu);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  MainMenu->insertMenu(View1->menuAction(), Edit1);
  CopyGraph1 = Edit1->addAction(tr("Copy &graph"));
  CopyGraph1->setObjectName(QStringLiteral("CopyGraph1"));
  CopyData1 = Edit1->addAction(tr("Copy &data"));
  CopyData1->setObjectName(QStringLiteral("CopyData1"));
  CopyGraph1->setShortcuts(QKeySequence::Copy);

  AnalysisPanel = new TAnalysisPanel(this);
  addDockWidget(Qt::RightDockWidgetArea, AnalysisPanel);
  AnalysisPanel->hide();
  AnalysisPanel1 = NewMenuItem(View1, "AnalysisPanel1", QT_TR_NOOP("&Analysis panel"), true);
  connect(AnalysisPanel, &QDockWidget::visibilityChanged, this, [this](bool) {
    const bool on = AnalysisPanel->isVisible();
    AnalysisPanel1->setChecked(on);
    btnAnalyse->setChecked(on);
    // After the dock has taken its room: the chart gives it up.
    QTimer::singleShot(0, this, [this] { Run(&TfrmMain::AnalysisPanelShown); });
  });
  centralWidget()->installEventFilter(this);
  MainGraph->AddLayer(&FitLayer);
  connect(AnalysisPanel, &TAnalysisPanel::fitModelChanged, this,
          [this] { Run(&TfrmMain::UpdateAnalysis); });

  Bind(CSV1, &TfrmMain::CSV1Click);
  Bind(CopyGraph1, &TfrmMain::CopyGraph1Click);
  Bind(CopyData1, &TfrmMain::CopyData1Click);
  Bind(AnalysisPanel1, &TfrmMain::AnalysisPanelExecute);
  Bind(btnAnalyse, &TfrmMain::btnAnalyseClick);
}

int TfrmMain::DockSpace() const {
  return std::max(0, width() - centralWidget()->width());
}

void TfrmMain::CSV1Click() {
  TFileDialog& d = *SaveDialog;
  d.Options = FILE_DIALOG_OPTIONS;
  d.FilterIndex = 1;
  d.DefaultExt = "csv";
  d.Filter = "CSV (*.csv)|*.csv";
  d.FileName = "*.csv";
  if (!d.Execute() || ExtractFileExt(d.FileName) != ".csv") return;
  WriteCsvExport(d.FileName, *MainGraph);
}

void TfrmMain::CopyGraph1Click() {
  QApplication::clipboard()->setImage(MainGraph->MyAuxBitmap);
}

QString TfrmMain::DataRows() const {
  const TSignal& s = *MainGraph->Signal();
  const QString point = QLocale::system().decimalPoint();
  auto number = [&](double d) {
    return QString::fromStdString(CsvNumber(d)).replace(QLatin1Char('.'), point);
  };
  // The exports' rows: every point but the run's trailing one.
  const std::int32_t n = s.NbPts() - 1;
  QString text = QStringLiteral("t (s)\tAngle 1 (deg)\tAngle 2 (deg)\n");
  for (std::int32_t i = 0; i < n; ++i)
    text += number(s.XData[0][i]) + QLatin1Char('\t') + number(s.YData[0][i]) + QLatin1Char('\t') +
            number(s.YData[1][i]) + QLatin1Char('\n');
  return text;
}

void TfrmMain::CopyData1Click() {
  QApplication::clipboard()->setText(DataRows());
}

void TfrmMain::AnalysisPanelExecute() {
  AnalysisPanel->setVisible(AnalysisPanel1->isChecked());
}

void TfrmMain::btnAnalyseClick() {
  AnalysisPanel->setVisible(btnAnalyse->isChecked());
}

void TfrmMain::AnalysisPanelShown() {
  // The chart is sized from the central area's width, which the window's layout sets only when
  // it next runs: run it now, or the chart may keep the width it had beside the panel.
  if (layout()) layout()->activate();
  ChangeMainDisplayExecute();
  UpdateAnalysis();
}

void TfrmMain::UpdateAnalysis() {
  if (!AnalysisPanel) return;
  if (!AnalysisPanel->isVisible() || (bInRun && bAcquiring)) {
    ShowFitCurves(false);
    return;
  }
  // Between the markers' values, whether or not the view shows them.
  TAnalysisRange range;
  if (Markers->PairOn(true)) range = {false, Markers->Value(0), Markers->Value(1)};
  const std::size_t n = std::size_t(std::max(MainGraph->Signal()->NbSamples(), 0));
  const std::size_t n1 = std::min(n, aDataAngle1.size()), n2 = std::min(n, aDataAngle2.size());
  AnalysisPanel->Update(std::span<const double>(aDataAngle1.data(), n1),
                        std::span<const double>(aDataAngle2.data(), n2), dTimeStep, range,
                        nDataVersion);
  ShowFitCurves(true);
}

void TfrmMain::ShowFitCurves(bool bShown) {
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
      // Orange for angle 2: teal is the ω2 curve's colour.
      constexpr TColor kOrange = 0x0080FF;
      c.Color = k == 0 ? clFuchsia : kOrange;
      curves.push_back(std::move(c));
    }
  if (FitLayer.SetCurves(std::move(curves))) MainGraph->Paint2D();
}

void TfrmMain::AfterRefresh() {
  ++nDataVersion;
  UpdateRates();
  if (!AnalysisPanel) return;
  if (bInRun && bAcquiring) {
    // The live numbers come from the run's refresh moments (ShowLiveNumbers); the fit was of
    // the last data.
    ShowFitCurves(false);
    return;
  }
  AnalysisPanel->EndLive();
  UpdateAnalysis();
}

void TfrmMain::ShowLiveNumbers(std::int32_t i) {
  if (!AnalysisPanel || i < 0) return;
  // ω1 only when its curve is chosen: the digits then say what the chart will show.
  const bool bOmega1 = Omega1Curve->isChecked();
  // The latest sample and the slope over the last few.
  double omega = 0;
  const std::int32_t k = std::min<std::int32_t>(i, 4);
  if (k > 0 && std::size_t(i) < aDataAngle1.size())
    omega = (aDataAngle1[std::size_t(i)] - aDataAngle1[std::size_t(i - k)]) / (k * dTimeStep);
  AnalysisPanel->ShowLive(aAngle[0], aAngle[1], omega, bOmega1);
}
