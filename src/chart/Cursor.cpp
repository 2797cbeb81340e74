#include "chart/Cursor.h"

#include <cmath>

namespace {

// Upper bound first: on an empty range the lower bound wins.
template <typename T> T ClampUpperFirst(T x, T lo, T hi) {
  if (x > hi) x = hi;
  if (x < lo) x = lo;
  return x;
}

// A value in data units on a logarithmic axis, held inside the visible decades
// [lo, hi] (window bounds in log units). Returns the log of the held value and
// writes the value kept: the given one when it was visible, else the bound.
double HoldInDecades(double x, double lo, double hi, double& held) {
  // Zero, negatives and NaN have no logarithm: they sit on the bottom decade.
  const bool bHasLog = x > 0;
  const double l = bHasLog ? std::log10(x) : lo;
  const double c = ClampUpperFirst(l, lo, hi);
  held = bHasLog && c == l ? x : std::pow(10.0, c);
  return c;
}

// The row of a horizontal cursor at x on a vertical axis showing [dOffset, dOffset + dHeight]
// at dRatio pixels per unit (the main axis or the second one): x is held inside the axis and
// the value kept written to Held.
std::int32_t RowOf(const TCursorFrame& f, double x, double dOffset, double dHeight, double dRatio,
                   double& Held) {
  const std::int32_t b1 = f.nOriginY + f.nWorkHeight - 1;
  const double lo = dOffset, hi = dOffset + dHeight;
  if (f.bLogY) {
    const double l = HoldInDecades(x, lo, hi, Held);
    const std::int64_t p = b1 - Round((l - lo) * dRatio);
    return ClampPixel(ClampUpperFirst<std::int64_t>(p, f.nOriginY, b1));
  }
  x = ClampUpperFirst(x, lo, hi);
  Held = x;
  return ClampPixel(b1 - Round((x - lo) * dRatio));
}

} // namespace

TUCursor::TUCursor(TChart2D* AOwner) : TUCursor([AOwner] { return CursorFrameOf(*AOwner); }) {
  FOwner = AOwner;
}

TUCursor::TUCursor(std::function<TCursorFrame()> frame) : FFrame(std::move(frame)) {
  SetOrientation(VERTICAL);
  SetPosition(100);
}

void TUCursor::SetPosition(std::int32_t p) {
  const TCursorFrame f = FFrame();
  if (MyOrientation == VERTICAL) {
    p = ClampUpperFirst(p, f.nOriginX, f.nOriginX + f.nWorkWidth - 1);
    MyPosition = p;
    MyValue = (p - f.nOriginX) / f.dRatioX + f.dOffsetX;
    if (f.bLogX) MyValue = std::pow(10.0, MyValue);
  } else {
    const std::int32_t b1 = f.nOriginY + f.nWorkHeight - 1;
    p = ClampUpperFirst(p, f.nOriginY, b1);
    MyPosition = p;
    const double h = b1 - p;
    MyValue = h / f.dRatioY + f.dOffsetY;
    MySubValue = h / f.dRatioY2 + f.dOffsetY2;
    if (f.bLogY) {
      MyValue = std::pow(10.0, MyValue);
      MySubValue = std::pow(10.0, MySubValue);
    }
  }
}

void TUCursor::SetValue(double x) {
  const TCursorFrame f = FFrame();
  if (MyOrientation == VERTICAL) {
    const double lo = f.dOffsetX, hi = f.dOffsetX + f.dWidth;
    if (f.bLogX) {
      const double l = HoldInDecades(x, lo, hi, MyValue);
      const std::int64_t p = f.nOriginX + Round((l - lo) * f.dRatioX);
      MyPosition =
          ClampPixel(ClampUpperFirst<std::int64_t>(p, f.nOriginX, f.nOriginX + f.nWorkWidth - 1));
    } else {
      x = ClampUpperFirst(x, lo, hi);
      MyValue = x;
      MyPosition = ClampPixel(f.nOriginX + Round((x - lo) * f.dRatioX));
    }
  } else {
    MyPosition = RowOf(f, x, f.dOffsetY, f.dHeight, f.dRatioY, MyValue);
  }
}

void TUCursor::SetSubValue(double x) {
  if (MyOrientation == VERTICAL) return;
  const TCursorFrame f = FFrame();
  MyPosition = RowOf(f, x, f.dOffsetY2, f.dHeight2, f.dRatioY2, MySubValue);
}
