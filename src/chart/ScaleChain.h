#pragma once
// The chart's value-to-pixel mapping and the reduction of a curve to pixel
// columns. Plain numbers to numbers, no Qt, so they are tested by exact values.

#include "chart/ChartTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class TMinMaxPyramid;

// One axis pair of the mapping: the zoom window's origins, the ratios (pixels
// per unit) and the work area.
struct TScaleMap {
  bool operator==(const TScaleMap&) const = default;
  double OffsetX = 0;
  double RatioX = 0;
  double OffsetY = 0;
  double RatioY = 0;
  std::int32_t WorkX = 0;      // WorkOrigin.X
  std::int32_t WorkY = 0;      // WorkOrigin.Y
  std::int32_t WorkHeight = 0; // rows of the work area

  // WorkOrigin.X + Trunc((x - OffsetX) * RatioX).
  std::int32_t PixelX(double x) const { return ClampPixel(WorkX + Trunc((x - OffsetX) * RatioX)); }
  // WorkOrigin.Y + WorkHeight - 1 - Round((y - OffsetY) * RatioY).
  std::int32_t PixelY(double y) const {
    return ClampPixel(static_cast<std::int64_t>(WorkY) + WorkHeight - 1 -
                      Round((y - OffsetY) * RatioY));
  }
  double ValueX(std::int32_t px) const { return OffsetX + (px - WorkX) / RatioX; }
  double ValueY(std::int32_t py) const {
    return OffsetY + (static_cast<double>(WorkY) + WorkHeight - 1 - py) / RatioY;
  }
};

class TAppearance;
class TZoom;
class TSignal;
// The chart's mapping of its main (or, with bSecond, its second) vertical axis.
TScaleMap MapOf(const TAppearance& a, const TZoom& z, const TSignal& s, bool bSecond);

// First and last sample index of the visible range: the first index whose X
// is at or above xStart, less one when it is not 0, and the first index at or
// above xEnd; each search stops at the last sample. bMonotone tells whether
// X[0 .. IndiceMax] never decreases (no NaN), which lets the column reduction
// search its boundaries instead of visiting every sample's X.
struct TVisibleRange {
  std::int32_t IndiceMin = 0;
  std::int32_t IndiceMax = 0;
  bool bMonotone = false;
};
// nOrdered: the length of the prefix of x that never decreases and holds no
// NaN, when the caller knows it; found here when negative.
TVisibleRange FindVisibleRangeOf(const double* x, std::int32_t n, double xStart, double xEnd,
                                 std::int32_t nOrdered = -1);

// Length of the prefix of x that never decreases and holds no NaN. nKnown: a
// length the caller knows to be such a prefix, from which the scan goes on.
std::int32_t MonotonePrefix(const double* x, std::int32_t n, std::int32_t nKnown = 0);

// The columns of samples IndiceMin .. IndiceMax, visited one by one: each
// sample's row widens the open column, which closes where the next sample
// falls on another pixel x. Running extremes start at the bottom row below the
// work area and at its top row. A NaN value widens nothing.
void BuildColumnsBySample(const double* x, const double* y, std::int32_t IndiceMin,
                          std::int32_t IndiceMax, const TScaleMap& map,
                          std::vector<CHART2D_TColumn>& columns);

// The same columns, found by searching each column's index boundaries and
// taking the extremes of its values; X must not decrease over the range.
void BuildColumnsByColumn(const double* x, const double* y, std::int32_t IndiceMin,
                          std::int32_t IndiceMax, const TScaleMap& map,
                          std::vector<CHART2D_TColumn>& columns);

// The same again, the extremes of a column of many samples taken from the
// fresh min/max pyramid of y instead of its samples.
void BuildColumnsFromPyramid(const double* x, const double* y, std::int32_t IndiceMin,
                             std::int32_t IndiceMax, const TScaleMap& map,
                             std::vector<CHART2D_TColumn>& columns,
                             const TMinMaxPyramid& yExtremes);

// The same columns as BuildColumnsFromPyramid after a few samples changed:
// `columns` holds the last build's, on the same map from the same IndiceMin up
// to nLastIndiceMax; no sample below nFirstChanged has changed since. Only the
// columns from the first changed sample on are found again.
void UpdateColumnsFromPyramid(const double* x, const double* y, std::int32_t IndiceMin,
                              std::int32_t IndiceMax, const TScaleMap& map,
                              std::vector<CHART2D_TColumn>& columns,
                              const TMinMaxPyramid& yExtremes, std::int32_t nLastIndiceMax,
                              std::int64_t nFirstChanged);

// Of columns in order of abscissa: the index of the first at or right of pixel x.
std::size_t FirstColumnAt(std::span<const CHART2D_TColumn> columns, std::int32_t x);
// The indices [first, last) of the columns whose step (its segment and its link to the next
// column) may reach pixels lo .. hi - 1: from the column before the first at or right of lo,
// whose link leads into them, to the first at or right of hi.
std::pair<std::size_t, std::size_t> ColumnsReaching(std::span<const CHART2D_TColumn> columns,
                                                    std::int32_t lo, std::int32_t hi);
