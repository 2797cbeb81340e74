#pragma once
// The Series dock: the runs of an experiment series with the parameters the user typed for
// each, their results from the analysis, the graph of one column against another with its
// weighted fit, and the constant a recipe draws from it. The series itself (analysis/
// ExperimentSeries) and its file (run/SeriesFile) are shared with the batch tool; this is only
// their window.
#include "analysis/ExperimentSeries.h"
#include "chart/PointsPlot.h"
#include "run/RunParameters.h"
#include "run/RunRecord.h"

#include <QDockWidget>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The graph, drawn by the chart's canvas.
class TSeriesPlot : public QWidget {
public:
  explicit TSeriesPlot(QWidget* parent = nullptr);
  void SetPlot(TPointsPlot Plot);
  const TPointsPlot& Plot() const { return FPlot; }
  QImage Render(int nWidth, int nHeight) const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  TPointsPlot FPlot;
};

class TSeriesDock : public QDockWidget {
  Q_OBJECT
public:
  explicit TSeriesDock(QWidget* parent = nullptr);

  // A run for the series: the window's run on display.
  struct TRunSource {
    std::string szName; // as the table shows it
    std::string szFile; // its acquisition file, empty while not saved
    std::shared_ptr<const TRunRecord> Record;
    double dFrom = NO_VALUE; // the markers' range, NaN for the whole run
    double dTo = NO_VALUE;
    int32_t nRun = 0;           // the session's run it is (the Runs menu's), 0 for a file
    TRunParameters aParameters; // the values that run has already
  };
  // Set by the window: the run shown, or none.
  std::function<std::optional<TRunSource>()> ShownRun;
  // Set by the window: runs a command under its error handler.
  std::function<void(const std::function<void()>&)> RunCommand;
  // Set by the window: a value typed for a run of the session (NaN: cleared), which keeps it.
  std::function<void(int32_t nRun, const TRunParameter&)> ParameterTyped;
  // The session's run nRun has new values (from the Runs menu): its rows take them.
  void RunParametersChanged(int32_t nRun, const TRunParameters& Parameters);
  // The series' parameters, without values.
  TRunParameters Parameters() const;
  // The values of the run opened from szFile, as its row holds them (none without a row).
  TRunParameters ParametersOfFile(const std::string& szFile) const;
  // Values given to the run opened from szFile: its rows take them. Without a row, the run
  // shown, that file, joins the series with them, since the series is what keeps them.
  void FileParametersChanged(const std::string& szFile, const TRunParameters& Parameters);

  // Buttons for the series file's commands, above the table.
  void AddFileButtons(QAction* Open, QAction* Save);
  void AddRun(const TRunSource& Source);
  // Throws when the name is empty or taken.
  void AddParameter(const std::string& szName, const std::string& szUnit);
  // Sets a run's value as typed in its cell (comma or point).
  void SetValue(int nRun, int nParameter, double dValue);
  void SetIncluded(int nRun, bool bIncluded);
  // The run's file once saved (the window tells after a Save).
  void RunSaved(const std::string& szOldFile, const std::string& szName, const std::string& szFile);
  void SaveSeries(const std::string& szFileName) const;
  // Replaces the series by the file's; returns what was left out (one message per run).
  std::vector<std::string> OpenSeries(const std::string& szFileName);

  const TExperimentSeries& Series() const { return FSeries; }
  const TSeriesOutcome& Outcome() const { return FOutcome; }
  // The table as tab-separated text with the regional decimal separator.
  QString TableText() const;
  // The fit and the constant as the dock shows them.
  QString ResultText() const;

  QTableWidget* tblRuns;
  QPushButton* btnAddRun;
  QPushButton* btnRemoveRun;
  QLineEdit* edtParameterName;
  QLineEdit* edtParameterUnit;
  QPushButton* btnAddParameter;
  QComboBox* cmbRunFit;
  QComboBox* cmbRecipe;
  QComboBox* cmbX;
  QComboBox* cmbXTransform;
  QComboBox* cmbY;
  QComboBox* cmbYTransform;
  QComboBox* cmbModel;
  QLineEdit* edtFactor;
  QLabel* lblFactor;
  QLabel* lblResult;
  QPushButton* btnCopyTable;
  TSeriesPlot* Plot;

private:
  void Command(const std::function<void()>& Do);
  // Row i takes the values, the series the parameters it lacks; no values clear the row's.
  void TakeValues(std::size_t i, const TRunParameters& Parameters);
  // The first row of the file, or -1.
  int RowOfFile(const std::string& szFile) const;
  void AddShownRun();
  void RemoveRun();
  void AddTypedParameter();
  void CellEdited(int nRow, int nColumn);
  void GraphChosen();
  void RunFitChosen();
  void CopyTable();
  // The table, the column choices and the graph from the series.
  void Rebuild();
  void FillColumnChoices();
  void Evaluate();
  static QString Number(const TQuantity& Q);

  TExperimentSeries FSeries;
  std::vector<std::shared_ptr<const TRunRecord>> FRecords; // one per run of the series
  std::vector<int32_t> FRunNumbers; // one per run of the series: the session's run, or 0
  TSeriesOutcome FOutcome;
  bool bFilling = false;
};
