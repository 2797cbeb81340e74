/*
 * Reads the top row of a BMP into a TSpectrumBitmap and turns it into a table of colours by
 * wavelength. From that table it derives the column colours, the curve's vertical extent and the
 * brightness shading of the visual mode. LambdaColor scans the table in order, so it relies on
 * SpectrumLambda rising with the index.
 */
#include "chart/WavelengthColours.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <stdexcept>

TSpectrumBitmap ReadSpectrumBitmap(const std::string& szPath) {
  QImage image;
  // The format is forced: a file of another kind is refused even when Qt could read it.
  if (!image.load(QString::fromStdString(szPath), "BMP"))
    throw std::runtime_error(Message(
        QT_TRANSLATE_NOOP("Messages", "The colour-spectrum file %1 cannot be read as a BMP image."),
        {QuotedFileName(szPath)}));
  if (image.width() < SPECTRUM_ENTRIES)
    throw std::runtime_error(Message(
        QT_TRANSLATE_NOOP("Messages",
                          "The colour-spectrum file %1 is %2 pixels wide; at least %3 are "
                          "needed."),
        {QuotedFileName(szPath), std::to_string(image.width()), std::to_string(SPECTRUM_ENTRIES)}));
  TSpectrumBitmap bitmap;
  bitmap.Width = image.width();
  bitmap.Height = image.height();
  // Only row 0 is kept; the height is recorded but no other row is read.
  bitmap.TopRow.resize(image.width());
  for (int i = 0; i < image.width(); ++i) {
    const QRgb px = image.pixel(i, 0);
    bitmap.TopRow[i] = RGBColor(qRed(px), qGreen(px), qBlue(px));
  }
  return bitmap;
}

std::vector<TColorLambda> SpectrumTable(const TSpectrumBitmap& bitmap) {
  std::vector<TColorLambda> table;
  // A row that is too short yields an empty table, and LambdaColor then gives white for every
  // wavelength.
  if (bitmap.TopRow.size() < static_cast<std::size_t>(SPECTRUM_ENTRIES)) return table;
  table.resize(SPECTRUM_ENTRIES);
  for (int i = 0; i < SPECTRUM_ENTRIES; ++i)
    table[i] = TColorLambda{bitmap.TopRow[i], SpectrumLambda(i)};
  return table;
}

TColor LambdaColor(const std::vector<TColorLambda>& table, double dLambda) {
  // The negated test also sends NaN to white.
  if (!(dLambda >= 380 && dLambda <= 780)) return clWhite;
  // Linear scan for the first entry at or above dLambda. At 380 nm, the first entry with 300 + i *
  // 601 / 3238 >= 380 is i = 432, which lies at about 380.18 nm.
  for (const TColorLambda& e : table)
    if (e.Lambda >= dLambda) return e.Color;
  return clWhite;
}

std::vector<TColor> ColumnLambdaColors(const std::vector<CHART2D_TColumn>& cols,
                                       std::span<const double> xData,
                                       const std::vector<TColorLambda>& table) {
  std::vector<TColor> colors(cols.size(), clBlack);
  // The last column is left out, so a list of zero or one columns stays all black.
  for (std::size_t k = 0; k + 1 < cols.size(); ++k) {
    const std::int32_t i = cols[k].IndiceAverage;
    // An index outside xData reads as 0 nm, which LambdaColor turns into white.
    const double x = i >= 0 && static_cast<std::size_t>(i) < xData.size() ? xData[i] : 0;
    colors[k] = LambdaColor(table, x);
  }
  return colors;
}

TVisualExtent VisualExtent(const std::vector<CHART2D_TColumn>& cols, std::int32_t nTop,
                           std::int32_t nHeight) {
  // These starting values survive only when no column is scanned. After the clamps below, MinCrv
  // is then nTop + nHeight + 1 and MaxCrv is nTop - 1.
  TVisualExtent e{nTop + nHeight + 1, nTop - 1};
  for (std::size_t k = 0; k + 1 < cols.size(); ++k) {
    e.MinCrv = k == 0 ? cols[k].Min : std::min(e.MinCrv, cols[k].Min);
    e.MaxCrv = k == 0 ? cols[k].Max : std::max(e.MaxCrv, cols[k].Max);
  }
  e.MaxCrv = std::min(e.MaxCrv, nTop + nHeight + 1);
  e.MinCrv = std::max(e.MinCrv, nTop - 1);
  return e;
}

double VisualBrightness(const CHART2D_TColumn& col, const TVisualExtent& e) {
  // A flat extent is widened by one row, so the divisor is 1 rather than 0. Rows grow downward, so
  // MinCrv is the highest point: with extent 10 ... 110, a column whose middle is 60 gets 1 - 50 /
  // 100 = 0.5.
  const double maxCrv = e.MaxCrv == e.MinCrv ? e.MinCrv + 1 : e.MaxCrv;
  const double d = 1 - ((col.Min + col.Max) / 2.0 - e.MinCrv) / (maxCrv - e.MinCrv);
  return std::clamp(d, 0.0, 1.0);
}

TColor ShadeColor(TColor c, double d) {
  // With d in 0 ... 1, as VisualBrightness gives it, each byte stays within 0 ... 255.
  auto shade = [d](int byte) { return static_cast<int>(Round(byte * d)); };
  return RGBColor(shade(GetRValue(c)), shade(GetGValue(c)), shade(GetBValue(c)));
}
