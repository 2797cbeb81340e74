/*
 * Keeps the values of the four chart cursors apart from the cursors themselves: 0 and 1 vertical,
 * 2 and 3 horizontal. A marker outside the zoom is made inactive yet keeps its value. SetPair
 * switches a pair; Place pushes values to the cursors after a view change; TakeMoved reads back
 * the cursors the user dragged.
 */
#include "ui/Markers.h"

#include "chart/Chart2D.h"
#include "chart/Cursor.h"

void TMarkers::SetPair(bool bVertical, bool bOn) {
  const std::size_t p = bVertical ? 0 : 1;
  aPairOn[p] = bOn;
  // The cursors' values are taken only the first time a pair is on; later switch-ons reuse the
  // held ones.
  if (!bOn || aPairHeld[p]) return;
  aPairHeld[p] = true;
  for (std::size_t i = 2 * p; i < 2 * p + 2; ++i) {
    aValue[i] = FChart.aCursor.at(i)->Value();
    aPlaced[i] = FChart.aCursor.at(i)->Position();
  }
}

bool TMarkers::InView(std::int32_t i) const {
  const TZoom& z = *FChart.Zoom();
  const double v = aValue.at(std::size_t(i));
  // The bounds are inclusive: a marker exactly on the zoom's edge still counts as in view.
  return i < 2 ? v >= z.OffsetX && v <= z.OffsetX + z.Width
               : v >= z.OffsetY && v <= z.OffsetY + z.Height;
}

bool TMarkers::Shown(std::int32_t i) const {
  return PairOn(i < 2) && InView(i);
}

void TMarkers::Place() {
  // Printing moves the cursors onto the page and back itself.
  if (FChart.OnPaper() || FChart.aCursor.size() < 4) return;
  for (std::int32_t i = 0; i < 4; ++i) {
    TUCursor& c = *FChart.aCursor[std::size_t(i)];
    const bool bShown = Shown(i);
    c.SetActive(bShown);
    if (!bShown) {
      aPlaced[std::size_t(i)] = kNotPlaced;
      continue;
    }
    c.SetValue(aValue[std::size_t(i)]);
    aPlaced[std::size_t(i)] = c.Position();
  }
}

bool TMarkers::TakeMoved() {
  if (FChart.OnPaper() || FChart.aCursor.size() < 4) return false;
  bool bChanged = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const TUCursor& c = *FChart.aCursor[i];
    // Place records the position of each cursor it moves, so only a drag by the user counts as a
    // move here.
    if (!c.Active() || !PairOn(i < 2) || c.Position() == aPlaced[i]) continue;
    aValue[i] = c.Value();
    aPlaced[i] = c.Position();
    bChanged = true;
  }
  return bChanged;
}
