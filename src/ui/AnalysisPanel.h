#pragma once
// The analysis panel: a dock beside the chart with the analysis of the range between the two
// vertical markers (the whole run when they are off), a curve fitted to each angle over that
// range when one is chosen in "Fit", "Copy results", and during a run the live angles in
// large digits. The analysis runs on the panel's own worker thread, so a marker dragged over a
// long run never holds the window.

#include "ui/AnalysisReport.h"

#include "analysis/QuantityAnalysis.h"

#include "ui/ResidualPlot.h"

#include <QDockWidget>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A calculated quantity shown, as the panel analyses it: its values, one per sample, NaN where
// it has none.
struct TPanelQuantity {
  std::string szName, szUnit;
  std::span<const double> Values;
};
// The quantities shown; nVersion changes whenever they or their values do.
struct TPanelQuantities {
  std::vector<TPanelQuantity> aList;
  std::uint64_t nVersion = 0;
};

class TAnalysisPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TAnalysisPanel(QWidget* parent = nullptr);
  // Stops the analysis in progress and waits for the worker.
  ~TAnalysisPanel() override;

  // Starts the analysis of the range on the worker unless it, the data and the options are
  // those of the last request (the fit is kept until one of them changes); the series are
  // copied only when nDataVersion, which changes whenever they do, or their length changes.
  // A request replaces and stops the one in progress. Until the new result is there the last
  // one stays, marked as updating; resultReady then says it is shown. True when an analysis
  // was started.
  bool Update(std::span<const double> aAngle1, std::span<const double> aAngle2, double dTimeStep,
              const TAnalysisRange& Range, std::uint64_t nDataVersion);
  // The calculated quantities analysed with the angles from the next Update on: the statistics
  // of each, and the fit when one is chosen for it in cmbFitAngle (which lists them after the
  // angles). Their values are copied only when the version changes.
  void SetQuantities(const TPanelQuantities& Quantities);
  // Whether an analysis asked for is not shown yet.
  bool Pending() const { return bPending; }
  // Stops the analysis in progress; its result is not shown, and the next Update starts anew.
  void Cancel();
  // The live numbers of a run; hidden again by EndLive.
  void ShowLive(double dAngle1, double dAngle2, double dOmega1, bool bOmega1);
  void EndLive();
  // Text size: 1 normal, larger for a projector.
  void SetTextScale(double dScale);

  const TAnalysisReport& Report() const { return FReport; }
  QString Text() const;
  // The model chosen in cmbFit; none by default.
  std::optional<TFitModel> FitModel() const;
  // The fit models in the order and the words the window offers them (after "None").
  static std::vector<std::pair<TFitModel, QString>> FitModelWords();
  // The angles chosen in cmbFitAngle: both by default; none when a quantity is chosen.
  int FitAngles() const;
  // The quantity chosen in cmbFitAngle, -1 when it is the angles.
  int FitQuantity() const;
  // The quantities' analysis of the result shown.
  const std::vector<TQuantityReport>& QuantityReports() const { return FQuantityReports; }

  QComboBox* cmbFit;
  QComboBox* cmbFitAngle;      // angle 1, angle 2, both, then each calculated quantity
  QCheckBox* chkResiduals;     // the fits' residuals under the results
  QCheckBox* chkSpectrum;      // the spectrum's peaks and beat in the results
  TResidualPlot* ResidualPlot; // shown while chkResiduals is checked
  QLabel* lblLive;
  QPlainTextEdit* txtResults;
  QPushButton* btnCopyResults;

signals:
  // Another fit, fit angle or option was chosen: the window analyses the range again.
  void fitModelChanged();
  // The result of the latest request is shown (Report, Text and the residuals are its).
  void resultReady();

private:
  // What one analysis is asked for.
  struct TQuantityData {
    std::string szName, szUnit;
    std::shared_ptr<const std::vector<double>> Values;
  };
  struct TRequest {
    std::shared_ptr<const std::vector<double>> aAngle[2];
    std::vector<TQuantityData> aQuantities;
    int nFitQuantity = -1;
    double dTimeStep = 0;
    TAnalysisRange Range;
    std::optional<TFitModel> Fit;
    int nFitAngles = faBoth;
    bool bSpectrum = false, bResiduals = false;
    std::string szDecimal;
  };
  struct TResult {
    TAnalysisReport Report;
    std::vector<TQuantityReport> aQuantities;
    int nFitQuantity = -1;
    std::vector<TResidualPlot::TStrip> aStrips;
    std::string szText;
  };
  static TResult Analyse(const TRequest& Request, const std::atomic<bool>* pCancel);
  // On the window's thread: shows the result of request nGeneration unless a newer one was made.
  void Show(std::uint64_t nGeneration, TResult Result);
  void SetUpdating(bool bUpdating);
  void CopyResults();
  // The fit's lines of the panel: the model, then each angle's (or the quantity's) parameters
  // and RMSE.
  QString FitText() const;
  std::optional<TFitModel> FLastFit;
  int nLastFitAngles = 0;
  int nLastFitQuantity = -1;
  std::vector<TQuantityData> FQuantities;
  std::uint64_t nQuantityVersion = 0;       // the values' version of the list below
  std::uint64_t nQuantitySet = 0, nLastQuantitySet = 0; // changes of the list, and analysed
  std::vector<TQuantityReport> FQuantityReports;
  int nShownFitQuantity = -1; // the quantity the result shown fitted
  bool bLastSpectrum = false, bLastResiduals = false;
  TAnalysisReport FReport;
  bool bHaveRequest = false, bPending = false;
  TAnalysisRange FLastRange;
  std::uint64_t nLastVersion = 0;
  std::size_t nLastSize = 0;
  double dLastTimeStep = 0;
  // The series as the worker reads them, copied once per data version.
  std::shared_ptr<const std::vector<double>> FData[2];
  std::uint64_t nDataCopied = 0;
  bool bHaveData = false;
  std::uint64_t nGeneration = 0;
  std::shared_ptr<std::atomic<bool>> FCancel; // of the request in progress
  QThreadPool FWorker;                        // one thread: a stopped request frees it at once
  QString szTitle;
  double dTextScale = 1;
};
