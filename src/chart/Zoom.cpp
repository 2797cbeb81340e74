/*
 * Keeps a zoomed X window at the same relative place when the full view changes, using the stored
 * full and zoomed windows.
 */
#include "chart/Zoom.h"

#include "chart/Signal.h"

TZoom::TZoom(TChart2D* AOwner) : FOwner(AOwner) {}

void TZoom::StoreZoom() {
  dOldOffset = FSignal->FixedOffsetX;
  dOldWidth = FSignal->FixedWidth;
  dOldZoomOffset = OffsetX;
  dOldZoomWidth = Width;
}

void TZoom::RestoreZoom() {
  // Full view 0 ... 10 with zoom 2 ... 4, changed to 0 ... 20: k is 2, giving offset 4 and width
  // 4.
  const double k = FSignal->FixedWidth / dOldWidth;
  OffsetX = FSignal->FixedOffsetX + (dOldZoomOffset - dOldOffset) * k;
  Width = dOldZoomWidth * k;
}
