#pragma once
// The residuals of the panel's fits, data minus the fitted curve, drawn against time under the
// results: a strip per fitted angle, its zero line and its extreme values, so that a curve that
// leaves a pattern in them shows at a glance.

#include "analysis/Fit.h"

#include <QImage>
#include <QWidget>

#include <span>
#include <vector>

class TResidualPlot : public QWidget {
  Q_OBJECT
public:
  explicit TResidualPlot(QWidget* parent = nullptr);

  struct TStrip {
    int nAngle = 0;           // 0 or 1
    std::vector<double> aMin; // per pixel column
    std::vector<double> aMax;
    double dLimit = 0; // the largest |residual|
  };
  // The residuals of Fit on the samples aValues (sample k at dStartTime + k * dTimeStep), in
  // nColumns columns.
  static TStrip Residuals(int nAngle, std::span<const double> aValues, double dTimeStep,
                          double dStartTime, const TFitResult& Fit, int nColumns);
  void SetStrips(std::vector<TStrip> aStrips);
  const std::vector<TStrip>& Strips() const { return FStrips; }
  // The strips as drawn, for the tests and the paint event.
  QImage Image(int nWidth, int nHeight) const;

  static constexpr int COLUMNS = 360;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  std::vector<TStrip> FStrips;
};
