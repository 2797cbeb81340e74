#pragma once
// Measurement cursors. PLACEHOLDER: only the fields and plain setters are here
// so the chart can own its cursors and call their hooks; the placement rules
// (clamping, value <-> pixel), RefreshCursors, DrawCursors and the notification
// are filled in by the cursor unit.

#include "chart/ChartTypes.h"

#include <string>

class TChart2D;

enum TOrientation { VERTICAL, HORIZONTAL };

class TUCursor {
public:
  explicit TUCursor(TChart2D* AOwner);
  virtual ~TUCursor() = default;

  TOrientation Orientation() const { return MyOrientation; }
  void SetOrientation(TOrientation v) { MyOrientation = v; }
  bool Active() const { return MyActive; }
  void SetActive(bool v) { MyActive = v; }
  TColor Color() const { return MyColor; }
  void SetColor(TColor v) { MyColor = v; }
  TPenStyle Style() const { return MyStyle; }
  void SetStyle(TPenStyle v) { MyStyle = v; }
  std::int32_t Thickness() const { return MyThickness; }
  void SetThickness(std::int32_t v) { MyThickness = v; }
  std::int32_t Position() const { return MyPosition; }
  void SetPosition(std::int32_t p);
  double Value() const { return MyValue; }
  void SetValue(double x);
  double SubValue() const { return MySubValue; }
  void SetSubValue(double x);

  TChart2D* FOwner;
  TColor MyColor = clBlack;
  TPenStyle MyStyle = psDot;
  std::int32_t MyThickness = 1;
  TOrientation MyOrientation = VERTICAL;
  std::int32_t MyPosition = 100;
  double MyValue = 0;
  double MySubValue = 0;
  bool MyActive = false;
  std::string MyCursorXText = "X";
  std::string MyCursorYText = "Y";
  std::string MyCursorY2Text = "Y'";
};
