#pragma once
// The analysis panel: a dock beside the chart with the analysis of the range between the two
// vertical markers (the whole run when they are off), a curve fitted to each angle over that
// range when one is chosen in "Fit", "Copy results", and during a run the live angles in
// large digits.

#include "ui/AnalysisReport.h"

#include <QDockWidget>

class QCheckBox;
class QComboBox;
class TResidualPlot;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAnalysisPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TAnalysisPanel(QWidget* parent = nullptr);

  // Analyses the range again unless it, the data and the fit chosen are those of the last
  // update (the fit is kept until one of them changes). nDataVersion changes whenever the
  // series do. True when the report changed.
  bool Update(std::span<const double> aAngle1, std::span<const double> aAngle2, double dTimeStep,
              const TAnalysisRange& Range, std::uint64_t nDataVersion);
  // The live numbers of a run; hidden again by EndLive.
  void ShowLive(double dAngle1, double dAngle2, double dOmega1, bool bOmega1);
  void EndLive();
  // Text size: 1 normal, larger for a projector.
  void SetTextScale(double dScale);

  const TAnalysisReport& Report() const { return FReport; }
  QString Text() const;
  // The model chosen in cmbFit; none by default.
  std::optional<TFitModel> FitModel() const;
  // The angles chosen in cmbFitAngle: both by default.
  int FitAngles() const;

  QComboBox* cmbFit;
  QComboBox* cmbFitAngle;      // angle 1, angle 2, both
  QCheckBox* chkResiduals;     // the fits' residuals under the results
  QCheckBox* chkSpectrum;      // the spectrum's peaks and beat in the results
  TResidualPlot* ResidualPlot; // shown while chkResiduals is checked
  QLabel* lblLive;
  QPlainTextEdit* txtResults;
  QPushButton* btnCopyResults;

signals:
  // Another fit, fit angle or option was chosen: the window analyses the range again.
  void fitModelChanged();

private:
  void CopyResults();
  // The fit's lines of the panel: the model, then each angle's parameters and RMSE.
  QString FitText() const;
  std::optional<TFitModel> FLastFit;
  int nLastFitAngles = 0;
  bool bLastSpectrum = false, bLastResiduals = false;
  TAnalysisReport FReport;
  bool bHaveReport = false;
  TAnalysisRange FLastRange;
  std::uint64_t nLastVersion = 0;
  std::size_t nLastSize = 0;
  double dTextScale = 1;
};
