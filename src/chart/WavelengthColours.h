#pragma once
// The wavelength colours of the spectral drawing modes: the table read from a
// colour-spectrum image and the pure computations on it. The header is plain
// C++; only the image reading in WavelengthColours.cpp uses Qt.

#include "chart/ChartTypes.h"
#include "chart/Signal.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Entries of the table, and so the smallest width of a spectrum image.
constexpr int SPECTRUM_ENTRIES = 3238;

// Wavelength in nanometres of table entry i: 300 nm up in steps of 601/3238 nm.
inline double SpectrumLambda(int i) {
  return 300.0 + i * 601.0 / SPECTRUM_ENTRIES;
}

// Reads the size and top row of a BMP image at least SPECTRUM_ENTRIES pixels
// wide. Throws std::runtime_error naming the file when it cannot be read as a
// BMP or is too narrow.
TSpectrumBitmap ReadSpectrumBitmap(const std::string& szPath);

// The table: entry i takes pixel (i, 0) and the wavelength SpectrumLambda(i).
std::vector<TColorLambda> SpectrumTable(const TSpectrumBitmap& bitmap);

// Colour of the first entry at or above dLambda; white outside 380 ... 780 nm,
// for an empty table, and when no entry qualifies.
TColor LambdaColor(const std::vector<TColorLambda>& table, double dLambda);

// One colour per pixel column: the colour of the column's middle sample
// (IndiceAverage) for every column but the last, which stays black and is
// never drawn.
std::vector<TColor> ColumnLambdaColors(const std::vector<CHART2D_TColumn>& cols,
                                       std::span<const double> xData,
                                       const std::vector<TColorLambda>& table);

// Vertical extent of the curve drawn in the visual mode: the smallest Min and
// largest Max over all columns but the last, kept within one row beyond the
// work area (rows nTop ... nTop + nHeight - 1).
struct TVisualExtent {
  std::int32_t MinCrv = 0;
  std::int32_t MaxCrv = 0;
};
TVisualExtent VisualExtent(const std::vector<CHART2D_TColumn>& cols, std::int32_t nTop,
                           std::int32_t nHeight);

// Brightness 0 ... 1 of a column in the visual mode, 1 where the curve is highest.
double VisualBrightness(const CHART2D_TColumn& col, const TVisualExtent& e);

// Each of the red, green and blue bytes multiplied by d and rounded.
TColor ShadeColor(TColor c, double d);
