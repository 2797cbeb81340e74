/*
 * Two stacks of views drive Back and Forward; Push starts a new branch by clearing the forward
 * stack. Also holds the extent and span arithmetic used by the fit to the data and by the wheel
 * zoom.
 */
#include "chart/ZoomHistory.h"

#include <algorithm>
#include <cmath>

void TZoomHistory::Push(const TView& left) {
  // A view equal to the last one stored is not stored twice, but the forward stack is still
  // cleared.
  if (FBack.empty() || !(FBack.back() == left)) FBack.push_back(left);
  // At most one view is added per call, so dropping the oldest keeps the size at nMaxViews.
  if (FBack.size() > nMaxViews) FBack.erase(FBack.begin());
  FForward.clear();
}

TView TZoomHistory::Back(const TView& current) {
  // With nothing behind, the current view comes back and the forward stack is left untouched.
  if (FBack.empty()) return current;
  const TView v = FBack.back();
  FBack.pop_back();
  FForward.push_back(current);
  return v;
}

TView TZoomHistory::Forward(const TView& current) {
  if (FForward.empty()) return current;
  const TView v = FForward.back();
  FForward.pop_back();
  FBack.push_back(current);
  return v;
}

void TZoomHistory::Clear() {
  FBack.clear();
  FForward.clear();
}

void TExtent::Add(double v) {
  // Non-finite values are ignored, so a run holding none that is finite leaves bValid false.
  if (!std::isfinite(v)) return;
  if (!bValid) {
    Min = Max = v;
    bValid = true;
    return;
  }
  Min = std::min(Min, v);
  Max = std::max(Max, v);
}

void TExtent::Add(const TExtent& e) {
  if (!e.bValid) return;
  Add(e.Min);
  Add(e.Max);
}

TExtent ExtentOf(const double* v, std::int32_t n) {
  TExtent e;
  for (std::int32_t i = 0; i < n; ++i)
    e.Add(v[i]);
  return e;
}

TSpan FitSpan(const TExtent& e, double dMargin, double dMinSpan) {
  if (!e.bValid) return {0, dMinSpan};
  const double span = e.Max - e.Min;
  // Extent 5 ... 5 with dMinSpan 0.5 gives offset 4.75 and span 0.5. Extent 2 ... 3 with dMargin
  // 0.1 gives offset 1.9 and span 1.2.
  if (!(span >= dMinSpan)) {
    const double mid = (e.Max + e.Min) / 2;
    return {mid - dMinSpan / 2, dMinSpan};
  }
  return {e.Min - dMargin * span, span * (1 + 2 * dMargin)};
}

TSpan ZoomAbout(double dOffset, double dSpan, double dAbout, double dFactor, double dMinSpan) {
  const double span = dSpan * dFactor;
  // The window is kept unchanged when the new span is too small or not finite. Offset 0, span 10,
  // about 5, factor 0.5 gives offset 2.5 and span 5.
  if (!(span > dMinSpan) || !std::isfinite(span)) return {dOffset, dSpan};
  return {dAbout - (dAbout - dOffset) * dFactor, span};
}
