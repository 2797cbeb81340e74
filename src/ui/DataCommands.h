#pragma once
// Data out and the analysis panel: the Edit menu's "Copy graph" and "Copy data", the CSV
// export, and the dock that analyses the range between the vertical markers, with its fitted
// curves on the chart. With the panel hidden the window looks as without it.
#include "analysis/Quantities.h"
#include "files/DataRows.h"
#include "ui/FitCurveLayer.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class TAnalysisPanel;
struct TPanelQuantities;
class TWindowHost;

class TDataCommands : public QObject {
public:
  // Adds the panel's tool button at the tool bar's end, the CSV export, the Edit menu before
  // View and the panel's item in View; the panel starts hidden.
  TDataCommands(TWindowHost& Host, QMenu& View);

  QToolButton* btnAnalyse;
  QAction* CSV1;
  QMenu* Edit1;
  QAction* CopyGraph1;
  QAction* CopyData1;
  QAction* AnalysisPanel1;
  TAnalysisPanel* AnalysisPanel;
  // The panel's fitted curves on the chart.
  TFitCurveLayer FitLayer;

  void CSV1Click();
  void CopyGraph1Click();
  void CopyData1Click();
  void AnalysisPanelExecute();
  void btnAnalyseClick();
  // What "Copy data" puts on the clipboard.
  QString DataRows() const;
  // The calculated quantities: their columns after the others in Copy data, and the set the
  // CSV export evaluates after its columns. None by default.
  std::function<std::vector<TDataColumn>()> MoreColumns;
  std::function<TQuantitySet()> CsvQuantities;
  // The calculated quantities shown, which the panel analyses with the angles. None by default.
  std::function<TPanelQuantities()> PanelQuantities;
  // The fits on the chart came, went or were made again (after the chart is redrawn).
  std::function<void()> OnFitsChanged;

  bool PanelShown() const;
  // The panel's analysis of the markers' range (the whole run when they are off).
  void UpdateAnalysis();
  // After each refresh of the curves: during a run's recording nothing (the live numbers come
  // from ShowLiveNumbers), else the analysis of the new series.
  void AfterRefresh();
  // At a run's refresh moment after sample i: the panel's live numbers, ω1 among them when its
  // curve is shown.
  void ShowLiveNumbers(std::int32_t i, bool bOmega1);

protected:
  // The chart gives the docks their room when the window's central area is resized.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void PanelShownChanged();
  // The chart draws the panel's fits (none while the panel is hidden or a run records).
  void ShowFitCurves(bool bShown);

  TWindowHost& H;
};
