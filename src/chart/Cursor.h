#pragma once
// A measurement cursor: a vertical or horizontal line across the work area
// that keeps its pixel and the axis values under it. Plain C++: the cursor
// reads its chart's mapping as a TCursorFrame, so it can be tested on a frame
// set by hand, without a widget.

#include "chart/ChartTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TChart2D;

enum TOrientation { VERTICAL, HORIZONTAL };

// The part of the chart's mapping a cursor converts through: the work area,
// the zoom window, the three scale factors and the axis modes.
struct TCursorFrame {
  std::int32_t nOriginX = 0;
  std::int32_t nOriginY = 0;
  std::int32_t nWorkWidth = 0;
  std::int32_t nWorkHeight = 0;
  double dOffsetX = 0;
  double dOffsetY = 0;
  double dOffsetY2 = 0;
  double dWidth = 0;
  double dHeight = 0;
  double dHeight2 = 0;
  double dRatioX = 0;
  double dRatioY = 0;
  double dRatioY2 = 0;
  bool bLogX = false;
  bool bLogY = false;
};

// The chart's current frame (Chart2DCursors.cpp).
TCursorFrame CursorFrameOf(const TChart2D& chart);

// What a cursor draws over the chart's image. The chart keeps the image it composed with the
// cursors over it while these compare equal (the compiler's comparison: a field added here
// takes part without being listed anywhere), and composes again only the strip a refresh
// drew; a setting that changes what a cursor draws belongs here.
struct TCursorLook {
  TColor MyColor = clBlack;
  TPenStyle MyStyle = psDot;
  std::int32_t MyThickness = 1;
  TOrientation MyOrientation = VERTICAL;
  std::int32_t MyPosition = 0;
  bool MyActive = false;
  friend bool operator==(const TCursorLook&, const TCursorLook&) = default;
};

class TUCursor : public TCursorLook {
public:
  // A cursor of the chart: it reads the chart's mapping at every conversion.
  explicit TUCursor(TChart2D* AOwner);
  // A cursor on a mapping given by the caller.
  explicit TUCursor(std::function<TCursorFrame()> frame);
  virtual ~TUCursor() = default;

  TOrientation Orientation() const { return MyOrientation; }
  void SetOrientation(TOrientation o) { MyOrientation = o; }
  bool Active() const { return MyActive; }
  void SetActive(bool b) { MyActive = b; }
  TColor Color() const { return MyColor; }
  void SetColor(TColor c) { MyColor = c; }
  TPenStyle Style() const { return MyStyle; }
  void SetStyle(TPenStyle s) { MyStyle = s; }
  std::int32_t Thickness() const { return MyThickness; }
  void SetThickness(std::int32_t t) { MyThickness = t; }

  // Pixel column (vertical) or row (horizontal) in the chart image.
  std::int32_t Position() const { return MyPosition; }
  // Clamps the pixel into the work area and derives the values from it.
  void SetPosition(std::int32_t p);
  // Horizontal-axis value (vertical cursor) or left-axis value (horizontal).
  double Value() const { return MyValue; }
  void SetValue(double x);
  // Right-axis value of a horizontal cursor.
  double SubValue() const { return MySubValue; }
  void SetSubValue(double x);

  const std::string& CursorXText() const { return MyCursorXText; }
  void SetCursorXText(const std::string& s) { MyCursorXText = s; }
  const std::string& CursorYText() const { return MyCursorYText; }
  void SetCursorYText(const std::string& s) { MyCursorYText = s; }
  const std::string& CursorY2Text() const { return MyCursorY2Text; }
  void SetCursorY2Text(const std::string& s) { MyCursorY2Text = s; }

  const TCursorLook& Look() const { return *this; }

  TChart2D* FOwner = nullptr;
  std::function<TCursorFrame()> FFrame;
  double MyValue = 0;
  double MySubValue = 0;
  std::string MyCursorXText = "X";
  std::string MyCursorYText = "Y";
  std::string MyCursorY2Text = "Y'";
};
