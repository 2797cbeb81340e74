/*
 * Works out where a points plot's values land and draws it there. PointsPlotFrame takes the ranges
 * of the finite points and their error bars, pads them, and places the plot area by the font size.
 * DrawPointsPlot first draws the white background, the graduations, the frame and the labels, all
 * outside the area. It then clips to the area and draws the curve, then the points last, so the
 * points lie over the curve.
 */
#include "chart/PointsPlot.h"

#include "chart/FloatFormat.h"
#include "chart/Rules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kHalf = 3; // a point's square is 2 kHalf + 1 pixels wide

// An empty range gets a pad of 1 around zero, or a tenth of its value each side, so 5 .. 5 becomes
// 4.5 .. 5.5. A real range gets 5 % each side, so 0 .. 10 becomes -0.5 .. 10.5. Either way hi ends
// above lo, which keeps the divisions in XPixel and YPixel off zero.
void Widen(double& lo, double& hi) {
  if (!(hi > lo)) {
    const double d = lo == 0 ? 1 : std::abs(lo) * 0.1;
    lo -= d;
    hi += d;
    return;
  }
  const double m = 0.05 * (hi - lo);
  lo -= m;
  hi += m;
}

bool Finite(const TPlotPoint& p) {
  return std::isfinite(p.dX) && std::isfinite(p.dY);
}

// A negative or non-finite uncertainty counts as no bar, so it neither widens the frame nor is
// drawn.
double Bar(const TPlotPoint& p) {
  return std::isfinite(p.dUncertainty) && p.dUncertainty > 0 ? p.dUncertainty : 0;
}

} // namespace

// dX0 lands on Area.Left and dX1 on Area.Right - 1, the last column inside the area.
std::int32_t TPlotFrame::XPixel(double dX) const {
  const double r = (dX - dX0) / (dX1 - dX0);
  return Area.Left + std::int32_t(std::lround(r * (Area.Right - 1 - Area.Left)));
}

// Rows grow downward, so dY0 lands on Area.Bottom - 1 and dY1 on Area.Top.
std::int32_t TPlotFrame::YPixel(double dY) const {
  const double r = (dY - dY0) / (dY1 - dY0);
  return Area.Bottom - 1 - std::int32_t(std::lround(r * (Area.Bottom - 1 - Area.Top)));
}

TPlotFrame PointsPlotFrame(const TPointsPlot& Plot, std::int32_t nWidth, std::int32_t nHeight) {
  TPlotFrame f;
  // With no finite point, the frame keeps its 0 .. 1 defaults unpadded.
  bool bAny = false;
  for (const TPlotPoint& p : Plot.aPoints) {
    if (!Finite(p)) continue;
    const double lo = p.dY - Bar(p), hi = p.dY + Bar(p);
    if (!bAny) {
      f.dX0 = f.dX1 = p.dX;
      f.dY0 = lo;
      f.dY1 = hi;
      bAny = true;
    }
    f.dX0 = std::min(f.dX0, p.dX);
    f.dX1 = std::max(f.dX1, p.dX);
    f.dY0 = std::min(f.dY0, lo);
    f.dY1 = std::max(f.dY1, hi);
  }
  if (bAny) {
    Widen(f.dX0, f.dX1);
    Widen(f.dY0, f.dY1);
  }
  // Room for the graduation texts at the left and below, the labels above and at the right.
  const std::int32_t text = Plot.nFontSize * 2;
  // At font size 8 (text 16) the area starts at left 56 and top 20. The maxima keep its right edge
  // at least 64 and its bottom at least 40, however small the bitmap.
  f.Area =
      Rect(7 * Plot.nFontSize, text + 4, std::max(nWidth - 2 * Plot.nFontSize, 8 * Plot.nFontSize),
           std::max(nHeight - 2 * text - 4, 2 * text + 8));
  return f;
}

void DrawPointsPlot(Canvas& C, const TPointsPlot& Plot, std::int32_t nWidth, std::int32_t nHeight) {
  const TPlotFrame f = PointsPlotFrame(Plot, nWidth, nHeight);
  C.Brush = {clWhite, bsSolid};
  C.FillRect(Rect(0, 0, nWidth, nHeight));
  C.Font.Size = Plot.nFontSize;
  C.Font.Color = clBlack;
  C.Pen = {clBlack, 1, psSolid};
  const TRect& a = f.Area;
  // Graduations: about five principal steps on each axis, texts the chart's own.
  for (int axis = 0; axis < 2; ++axis) {
    const double lo = axis == 0 ? f.dX0 : f.dY0, hi = axis == 0 ? f.dX1 : f.dY1;
    // For a range of -0.5 .. 10.5, this gives 2.2, rounded to 2. MakeGraduations then yields 0 ...
    // 12, and the filter below keeps 0 ... 10.
    double step = (hi - lo) / 5;
    RoundStep(step);
    const TGraduations g = MakeGraduations(lo, hi - lo, step, false);
    std::vector<long double> values;
    for (std::int64_t k = 0; k < g.Count; ++k)
      if (const double v = g.Value(k); v >= lo && v <= hi) values.push_back(v);
    const std::vector<std::string> texts = GraduationTexts(values, ffGeneral, 4, 0);
    for (std::size_t k = 0; k < values.size(); ++k) {
      const double v = double(values[k]);
      if (axis == 0) {
        const std::int32_t x = f.XPixel(v);
        C.MoveTo(x, a.Bottom - 1);
        C.LineTo(x, a.Bottom + 4);
        C.TextOut(x - C.TextWidth(texts[k]) / 2, a.Bottom + 5, texts[k]);
      } else {
        const std::int32_t y = f.YPixel(v);
        C.MoveTo(a.Left - 5, y);
        C.LineTo(a.Left, y);
        C.TextOut(a.Left - 7 - C.TextWidth(texts[k]), y - C.TextHeight(texts[k]) / 2, texts[k]);
      }
    }
  }
  C.Brush.Style = bsClear;
  // The frame runs one pixel outside the area, so the clip set below never paints over it.
  C.Rectangle(a.Left - 1, a.Top - 1, a.Right + 1, a.Bottom + 1);
  C.TextOut(a.Left, 2, Plot.szYLabel);
  C.TextOut(a.Right - C.TextWidth(Plot.szXLabel), nHeight - C.TextHeight(Plot.szXLabel) - 2,
            Plot.szXLabel);

  C.SetClip(a);
  if (Plot.Curve) {
    std::vector<TPoint> line;
    // There is one curve sample per pixel column, and the value is the inverse of XPixel.
    // Non-finite results are skipped, and the polyline joins the samples on either side of them.
    for (std::int32_t x = a.Left; x < a.Right; ++x) {
      const double v = f.dX0 + (f.dX1 - f.dX0) * double(x - a.Left) / double(a.Right - 1 - a.Left);
      const double y = Plot.Curve(v);
      if (!std::isfinite(y)) continue;
      // Only the row of a curve running far off scale is held to ±1e6.
      const double py = std::clamp(double(f.YPixel(y)), -1e6, 1e6);
      line.push_back({x, std::int32_t(py)});
    }
    C.Pen = {PLOT_CURVE_COLOR, 1, psSolid};
    if (line.size() >= 2) C.Polyline(line);
  }
  for (const TPlotPoint& p : Plot.aPoints) {
    if (!Finite(p)) continue;
    const TColor c = p.bIncluded ? PLOT_POINT_COLOR : PLOT_EXCLUDED_COLOR;
    const std::int32_t x = f.XPixel(p.dX), y = f.YPixel(p.dY);
    C.Pen = {c, 1, psSolid};
    if (const double u = Bar(p); u > 0) {
      const std::int32_t top = f.YPixel(p.dY + u), bottom = f.YPixel(p.dY - u);
      C.MoveTo(x, top);
      // The +1 is there because LineTo stops one pixel short of its end. For the same reason, the
      // caps end at x + kHalf + 1 and so span 7 pixels.
      C.LineTo(x, bottom + 1);
      C.MoveTo(x - kHalf, top);
      C.LineTo(x + kHalf + 1, top);
      C.MoveTo(x - kHalf, bottom);
      C.LineTo(x + kHalf + 1, bottom);
    }
    // A clear brush draws an excluded point's square hollow.
    C.Brush = {c, p.bIncluded ? bsSolid : bsClear};
    C.Rectangle(x - kHalf, y - kHalf, x + kHalf + 1, y + kHalf + 1);
  }
  C.ClearClip();
}
