#pragma once
// The views the user had (zooms, fits, display all, wheel), walked with Back and Forward, and
// the fit of an axis to the data it shows. Plain numbers, no Qt.

#include <cstddef>
#include <cstdint>
#include <vector>

// A zoom window: X at the left edge, Y and second Y at the bottom edge.
struct TView {
  double OffsetX = 0;
  double Width = 0;
  double OffsetY = 0;
  double Height = 0;
  double OffsetY2 = 0;
  double Height2 = 0;
  bool operator==(const TView&) const = default;
};

class TZoomHistory {
public:
  // The view left behind by a change; whatever lay ahead of it is dropped.
  void Push(const TView& left);
  bool CanBack() const { return !FBack.empty(); }
  bool CanForward() const { return !FForward.empty(); }
  // The previous view; current goes ahead of it, for Forward.
  TView Back(const TView& current);
  // The next view; current goes behind it, for Back.
  TView Forward(const TView& current);
  void Clear();

  // Older views are forgotten beyond this many.
  static constexpr std::size_t nMaxViews = 100;

private:
  std::vector<TView> FBack;
  std::vector<TView> FForward;
};

// The finite extent of some values; bValid false when none is finite.
struct TExtent {
  double Min = 0;
  double Max = 0;
  bool bValid = false;
  void Add(double v);
  void Add(const TExtent& e);
};
TExtent ExtentOf(const double* v, std::int32_t n);

// Offset and span that show an extent with dMargin of its span on each side. An extent
// narrower than dMinSpan (a flat curve) is shown dMinSpan wide, centred.
struct TSpan {
  double Offset = 0;
  double Span = 0;
};
TSpan FitSpan(const TExtent& e, double dMargin, double dMinSpan);

// The time window after a wheel zoom by dFactor (below 1 zooms in) about the value dAbout,
// which keeps its place on the axis; a span below dMinSpan is not taken.
TSpan ZoomAbout(double dOffset, double dSpan, double dAbout, double dFactor, double dMinSpan);
