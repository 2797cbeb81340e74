// Settings of the chart's optional grid (TGrid) and where its lines fall. Plain C++; the chart's
// DrawGrid draws from these.
#pragma once

#include "chart/ChartTypes.h"

#include <cstdint>
#include <vector>

class TChart2D;

// The lines of one direction of the grid, in pixels of the drawing surface.
struct TGridLines {
  bool bComputed = false; // false: no line, and the last step is kept
  double Step = 0;        // grid step in axis units
  std::vector<std::int32_t> Positions;
};

// Columns of the vertical lines over a work area starting at column nLeft, nWorkWidth wide.
// Columns beyond the work area's right edge but before nLeft + nWorkWidth past it are kept:
// the right lane covers them once the curves are drawn.
TGridLines GridColumns(double OffsetX, double Width, double RatioX, std::int32_t nLines,
                       CHART2D_TAxisMode Mode, std::int32_t nLeft, std::int32_t nWorkWidth);

// Rows of the horizontal lines over a work area starting at row nTop, nWorkHeight high. Lines
// above the top row are kept (the top lane covers them); the bottom row itself never has one.
TGridLines GridRows(double OffsetY, double Height, double RatioY, std::int32_t nLines,
                    CHART2D_TAxisMode Mode, std::int32_t nTop, std::int32_t nWorkHeight);

// Everything of the grid the drawing reads. A field added here takes part in the live
// refresh's comparison (chart/RedrawCache.h) by itself.
struct TGridSettings {
  std::int32_t nThickness = 1;
  TColor clPenColor = clSilver;
  TPenStyle psPenStyle = psDot;
  std::int32_t nXLines = 5;
  std::int32_t nYLines = 5;
  std::int32_t nY2Lines = 5; // not read by the drawing
  bool bActive = false;
  friend bool operator==(const TGridSettings&, const TGridSettings&) = default;
};

class TGrid : public TGridSettings {
public:
  explicit TGrid(TChart2D* AOwner) : FOwner(AOwner) {}

  std::int32_t Thickness() const { return nThickness; }
  void SetThickness(std::int32_t Value) { nThickness = Value; }
  TColor PenColor() const { return clPenColor; }
  void SetPenColor(TColor Value) { clPenColor = Value; }
  TPenStyle PenStyle() const { return psPenStyle; }
  void SetPenStyle(TPenStyle Value) { psPenStyle = Value; }
  std::int32_t LineXNumber() const { return nXLines; }
  void SetLineXNumber(std::int32_t Value) { nXLines = Value; }
  std::int32_t LineYNumber() const { return nYLines; }
  void SetLineYNumber(std::int32_t Value) { nYLines = Value; }
  std::int32_t LineY2Number() const { return nY2Lines; }
  void SetLineY2Number(std::int32_t Value) { nY2Lines = Value; }
  bool Active() const { return bActive; }
  void SetActive(bool Value) { bActive = Value; }

  TChart2D* Owner() const { return FOwner; }

private:
  TChart2D* FOwner;

public:
  double fStepX = 0; // last steps drawn, in axis units
  double fStepY = 0;
  double fStepY2 = 0; // never written
};
