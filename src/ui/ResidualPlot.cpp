/*
 * Computes and draws fit residuals as one horizontal strip per angle. Residuals reduces the
 * samples to a least and a largest residual per column; SetStrips stores the strips and repaints;
 * Image draws them into a bitmap that paintEvent shows at the widget's size.
 */
#include "ui/ResidualPlot.h"

#include "chart/Canvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TResidualPlot::TResidualPlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ResidualPlot"));
  setMinimumHeight(120);
}

TResidualPlot::TStrip TResidualPlot::Residuals(int nAngle, std::span<const double> aValues,
                                               double dTimeStep, double dStartTime,
                                               const TFitResult& Fit, int nColumns) {
  TStrip s;
  s.nAngle = nAngle;
  const std::size_t n = aValues.size();
  // No samples, no columns or a fit that tests false give a strip with no columns and a zero
  // limit.
  if (n == 0 || nColumns <= 0 || !Fit) return s;
  // Columns start at +∞ and −∞, so a column no sample reaches keeps min above max and Image skips
  // it.
  s.aMin.assign(std::size_t(nColumns), INFINITY);
  s.aMax.assign(std::size_t(nColumns), -INFINITY);
  for (std::size_t i = 0; i < n; ++i) {
    const double r = aValues[i] - Fit.Evaluate(dStartTime + double(i) * dTimeStep);
    // Non-finite residuals are skipped and touch neither the columns nor the limit.
    if (!std::isfinite(r)) continue;
    // Samples spread evenly over the columns: with 720 samples and 360 columns, samples 0 and 1 go
    // to column 0; the clamp keeps the last index in range.
    const auto c = std::min<std::size_t>(std::size_t(nColumns) - 1, i * std::size_t(nColumns) / n);
    s.aMin[c] = std::min(s.aMin[c], r);
    s.aMax[c] = std::max(s.aMax[c], r);
    s.dLimit = std::max(s.dLimit, std::abs(r));
  }
  return s;
}

void TResidualPlot::SetStrips(std::vector<TStrip> aStrips) {
  FStrips = std::move(aStrips);
  update();
}

QImage TResidualPlot::Image(int nWidth, int nHeight) const {
  QImage image(std::max(nWidth, 1), std::max(nHeight, 1), QImage::Format_RGB32);
  Canvas c(&image);
  c.Brush.Color = clWhite;
  c.FillRect({0, 0, image.width(), image.height()});
  if (FStrips.empty()) return image;
  // Each strip gets an equal share of the height; remainder pixels stay blank at the bottom.
  const int h = image.height() / int(FStrips.size());
  constexpr TColor kOrange = 0x0080FF;
  for (std::size_t k = 0; k < FStrips.size(); ++k) {
    const TStrip& s = FStrips[k];
    const int top = int(k) * h, mid = top + h / 2;
    // The zero line, then one vertical segment per column from its least to its largest
    // residual, scaled so that the largest fills the strip.
    c.Pen.Color = clSilver;
    c.Pen.Width = 1;
    c.MoveTo(0, mid);
    c.LineTo(image.width(), mid);
    // The largest residual maps to two pixels short of half the strip, e.g. 58 pixels in a
    // 120-pixel strip; a zero limit draws every column on the zero line.
    const double scale = s.dLimit > 0 ? (h / 2 - 2) / s.dLimit : 0;
    const int nCols = int(s.aMin.size());
    c.Pen.Color = s.nAngle == 0 ? clFuchsia : kOrange;
    for (int col = 0; col < nCols; ++col) {
      // This also skips columns that received no sample.
      if (!(s.aMin[std::size_t(col)] <= s.aMax[std::size_t(col)])) continue;
      const int x = col * image.width() / std::max(nCols, 1);
      // Screen y grows downward, so positive residuals are drawn above the zero line.
      const int y0 = mid - int(std::lround(s.aMax[std::size_t(col)] * scale));
      const int y1 = mid - int(std::lround(s.aMin[std::size_t(col)] * scale));
      c.MoveTo(x, y0);
      // The segment runs one pixel past the least value, so a column whose least and largest are
      // equal still marks a pixel.
      c.LineTo(x, y1 + 1);
    }
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    c.TextOut(2, top + 1,
              tr("Residuals, angle %1: \u00B1%2 deg")
                  .arg(s.nAngle + 1)
                  .arg(s.dLimit, 0, 'g', 3)
                  .toStdString());
    // The brush is set back to solid after the transparent text for the next strip's drawing.
    c.Brush.Style = bsSolid;
  }
  return image;
}

void TResidualPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Image(width(), height()));
}
