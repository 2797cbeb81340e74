#pragma once
// The analysis panel: a dock beside the chart with the analysis of the range between the two
// vertical markers (the whole run when they are off), "Copy results", and during a run the
// live angles in large digits.

#include "ui/AnalysisReport.h"

#include <QDockWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAnalysisPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TAnalysisPanel(QWidget* parent = nullptr);

  // Analyses the range again unless it and the data are those of the last update.
  // nDataVersion changes whenever the series do.
  void Update(std::span<const double> aAngle1, std::span<const double> aAngle2, double dTimeStep,
              const TAnalysisRange& Range, std::uint64_t nDataVersion);
  // The live numbers of a run; hidden again by EndLive.
  void ShowLive(double dAngle1, double dAngle2, double dOmega1, bool bOmega1);
  void EndLive();
  // Text size: 1 normal, larger for a projector.
  void SetTextScale(double dScale);

  const TAnalysisReport& Report() const { return FReport; }
  QString Text() const;

  QLabel* lblLive;
  QPlainTextEdit* txtResults;
  QPushButton* btnCopyResults;

private:
  void CopyResults();
  TAnalysisReport FReport;
  bool bHaveReport = false;
  TAnalysisRange FLastRange;
  std::uint64_t nLastVersion = 0;
  std::size_t nLastSize = 0;
  double dTextScale = 1;
};
