#pragma once
// The values of the window's four markers (cursors 0 and 1 vertical, on time; 2 and 3
// horizontal, on angle). A marker keeps its value through every change of view (zoom, fit,
// Back and Forward, the wheel, a resize, the text size, a run or a file that sets the time
// axis): after each rescale its cursor is placed from the value, and a marker whose value lies
// outside the view is not drawn (its cursor is inactive) but keeps it. Only the mouse, moving
// a cursor, sets a value, from the pixel it leaves the cursor on.
#include <array>
#include <cstdint>

class TChart2D;

class TMarkers {
public:
  explicit TMarkers(TChart2D& Chart) : FChart(Chart) {}

  // Switches a pair on or off. The first time a pair is on, each marker takes the value its
  // cursor has on the chart at that moment.
  void SetPair(bool bVertical, bool bOn);
  bool PairOn(bool bVertical) const { return aPairOn[bVertical ? 0 : 1]; }
  // Marker i's value (0 and 1 in seconds, 2 and 3 in degrees).
  double Value(std::int32_t i) const { return aValue.at(std::size_t(i)); }
  // Whether marker i's cursor is drawn: its pair is on and its value is within the view.
  bool Shown(std::int32_t i) const;

  // Sets marker i's value (a command that places a marker by its value, not by a pixel).
  void SetValue(std::int32_t i, double dValue) { aValue.at(std::size_t(i)) = dValue; }
  // The chart's OnRescale: every cursor placed from its marker's value on the new scale.
  void Place();
  // The chart's OnCursorMove: a cursor found away from where Place left it was moved, and its
  // marker takes its value. True when a value changed.
  bool TakeMoved();

private:
  bool InView(std::int32_t i) const;
  static constexpr std::int32_t kNotPlaced = INT32_MIN;
  TChart2D& FChart;
  std::array<bool, 2> aPairOn{false, false};
  std::array<bool, 2> aPairHeld{false, false};
  std::array<double, 4> aValue{0, 0, 0, 0};
  std::array<std::int32_t, 4> aPlaced{kNotPlaced, kNotPlaced, kNotPlaced, kNotPlaced};
};
