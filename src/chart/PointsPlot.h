#pragma once
// A plot of points with vertical error bars and a fitted curve through them,
// one quantity against another (a series of runs' results against their
// parameter), drawn through the chart's canvas with its graduation rules.

#include "chart/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TPlotPoint {
  double dX = 0;
  double dY = 0;
  double dUncertainty = 0; // half the error bar; 0 or NaN: none
  bool bIncluded = true;   // false: drawn hollow and grey, left out of the fit
};

struct TPointsPlot {
  std::vector<TPlotPoint> aPoints;
  std::function<double(double)> Curve; // the fit, or empty
  std::string szXLabel, szYLabel;
  std::int32_t nFontSize = 8;
};

// Where the values land: the ranges shown (the points and their bars, with
// 5 % to spare) and the plot area's pixels.
struct TPlotFrame {
  double dX0 = 0, dX1 = 1, dY0 = 0, dY1 = 1;
  TRect Area{};
  std::int32_t XPixel(double dX) const;
  std::int32_t YPixel(double dY) const;
};
TPlotFrame PointsPlotFrame(const TPointsPlot& Plot, std::int32_t nWidth, std::int32_t nHeight);

// Included points blue squares of 7 pixels centred on their value, left out
// ones hollow grey squares, error bars in their colour with 7-pixel caps, the
// curve red, on white with a black frame, graduations and labels.
constexpr TColor PLOT_POINT_COLOR = clBlue;
constexpr TColor PLOT_EXCLUDED_COLOR = clGray;
constexpr TColor PLOT_CURVE_COLOR = clRed;
void DrawPointsPlot(Canvas& C, const TPointsPlot& Plot, std::int32_t nWidth, std::int32_t nHeight);
