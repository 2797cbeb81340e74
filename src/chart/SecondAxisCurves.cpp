/*
 * Draws extra curves against their own vertical axes at the right of the work area. SetCurves
 * stores the curves and unit texts, reduces each curve's scale to 0 or 1 and ties scale 1 to scale
 * 0 through their fitted spans. Window turns the zoom's second-axis window into each scale's
 * window, and ScaleMap turns that into a TScaleMap. DrawCurves reduces each curve's finite stretch
 * of samples to pixel columns, draws them and keeps them for Footprint. DrawFurniture draws one
 * axis per scale, with ticks, numbers and the unit. The tie is set only in SetCurves, so until
 * then scale 1's window equals scale 0's.
 */
#include "chart/SecondAxisCurves.h"

#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "chart/Rules.h"
#include "chart/ScaleChain.h"
#include "chart/ThinColumns.h"

#include <algorithm>
#include <cmath>

namespace {

// The time mapping of the chart, the given window of values.
TScaleMap ScaleMap(const TChart2D& Chart, const TSpan& window) {
  const TAppearance& a = *Chart.Appearance();
  TScaleMap m = MapOf(a, *Chart.Zoom(), *Chart.Signal(), false);
  m.OffsetY = window.Offset;
  // WorkHeight - 1 rows over the span put Offset on the bottom row and Offset + Span on the top
  // one: with WorkHeight 101 and Span 10, a value 10 above Offset lands 100 rows up. A span that
  // is not positive gives 0, which the draw methods skip.
  m.RatioY = window.Span > 0 ? (a.WorkHeight - 1) / window.Span : 0;
  return m;
}

void Tick(Canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  // Callers add offsets in 64 bits, so both ends are clamped into the pixel range before drawing.
  c.MoveTo(ClampPixel(x1), ClampPixel(y1));
  c.LineTo(ClampPixel(x2), ClampPixel(y2));
}

} // namespace

void TSecondAxisCurves::SetCurves(std::vector<TCurve> Curves, std::string szUnit,
                                  std::string szUnit2) {
  FCurves = std::move(Curves);
  FUnits[0] = std::move(szUnit);
  FUnits[1] = std::move(szUnit2);
  FColumns.clear();
  // When no curve is on scale 0, every curve moves there, and scale 1's unit text, if not empty,
  // takes scale 0's place.
  if (std::none_of(FCurves.begin(), FCurves.end(), [](const TCurve& c) { return !c.nScale; })) {
    for (TCurve& c : FCurves)
      c.nScale = 0;
    if (!FCurves.empty() && !FUnits[1].empty()) FUnits[0] = FUnits[1];
  }
  // Any nonzero scale becomes 1, so maps[curve.nScale] in DrawCurves stays within its two entries.
  for (TCurve& c : FCurves)
    c.nScale = c.nScale ? 1 : 0;
  // Both scales fill the same window once fitted, whatever their spans.
  dTieOffset = 0;
  dTieFactor = 1;
  if (Scales() == 2) {
    // Example: s0 = {0, 10} and s1 = {100, 50} give factor 5 and offset 100, so Window maps scale
    // 0's window {0, 10} onto {100, 50}.
    const TSpan s0 = FitSpan(ScaleExtent(0), 0.05, 1), s1 = FitSpan(ScaleExtent(1), 0.05, 1);
    dTieFactor = s1.Span / s0.Span;
    dTieOffset = s1.Offset - dTieFactor * s0.Offset;
  }
}

std::int32_t TSecondAxisCurves::Scales() const {
  if (FCurves.empty()) return 0;
  return std::any_of(FCurves.begin(), FCurves.end(), [](const TCurve& c) { return c.nScale; })
             ? 2
             : 1;
}

TSpan TSecondAxisCurves::Window(const TChart2D& Chart, std::int32_t nScale) const {
  const TZoom& z = *Chart.Zoom();
  if (!nScale) return {z.OffsetY2, z.Height2};
  return {dTieOffset + dTieFactor * z.OffsetY2, dTieFactor * z.Height2};
}

std::int32_t TSecondAxisCurves::Row(const TChart2D& Chart, double dValue) {
  const TZoom& z = *Chart.Zoom();
  // Uses the untied second-axis window, the same one as scale 0.
  return ScaleMap(Chart, {z.OffsetY2, z.Height2}).PixelY(dValue);
}

std::int32_t TSecondAxisCurves::Row(const TChart2D& Chart, double dValue,
                                    std::int32_t nScale) const {
  return ScaleMap(Chart, Window(Chart, nScale)).PixelY(dValue);
}

TExtent TSecondAxisCurves::ScaleExtent(std::int32_t nScale) const {
  TExtent e;
  for (const TCurve& curve : FCurves)
    if (curve.nScale == nScale)
      e.Add(ExtentOf(curve.Y.data(), static_cast<std::int32_t>(curve.Y.size())));
  return e;
}

TExtent TSecondAxisCurves::DataExtentY(bool bSecond) const {
  // Only scale 0 is reported; scale 1 follows it through the tie.
  if (!bSecond) return {};
  return ScaleExtent(0);
}

void TSecondAxisCurves::FitChart(TChart2D& Chart) const {
  const TExtent e = DataExtentY(true);
  // An invalid extent leaves the chart's window as it was.
  if (!e.bValid) return;
  const TSpan span = FitSpan(e, 0.05, 1);
  Chart.Signal()->SetOffsetY2(span.Offset);
  Chart.Signal()->SetHeight2(span.Span);
}

void TSecondAxisCurves::DrawCurves(TChart2D& Chart, Canvas& c) {
  FColumns.clear();
  if (FCurves.empty()) return;
  const TAppearance& a = *Chart.Appearance();
  const TZoom& z = *Chart.Zoom();
  const TScaleMap maps[2] = {ScaleMap(Chart, Window(Chart, 0)), ScaleMap(Chart, Window(Chart, 1))};
  const std::int32_t dx = Chart.CmToPixelsX(Chart.OffsetX), dy = Chart.CmToPixelsY(Chart.OffsetY);
  const std::int32_t top = a.WorkOrigin.Y, bottom = a.WorkOrigin.Y + a.WorkHeight;
  std::vector<double> x;
  std::vector<CHART2D_TColumn> columns;
  std::vector<TVerticalRun> runs;
  for (const TCurve& curve : FCurves) {
    const TScaleMap& map = maps[curve.nScale];
    // A zero ratio means an empty span, so there are no rows to map onto.
    if (map.RatioY == 0) continue;
    // The values that exist: a derivative leaves its first and last samples out.
    const auto n = static_cast<std::int32_t>(curve.Y.size());
    // Only the non-finite samples at both ends are trimmed; NaN inside the stretch stays and
    // widens no column.
    std::int32_t first = 0, last = n;
    while (first < n && !std::isfinite(curve.Y[first]))
      ++first;
    while (last > first && !std::isfinite(curve.Y[last - 1]))
      --last;
    const std::int32_t m = last - first;
    if (m <= 0) continue;
    x.resize(std::size_t(m));
    // Times are rebuilt from the curve's start and step, keeping each sample's real index through
    // first + k.
    for (std::int32_t k = 0; k < m; ++k)
      x[std::size_t(k)] = curve.dStartTime + (first + k) * curve.dTimeStep;
    const double* y = curve.Y.data() + first;
    // Passing m as the ordered length skips the scan; the times only stay in order while dTimeStep
    // is not negative.
    const TVisibleRange r = FindVisibleRangeOf(x.data(), m, z.OffsetX, z.OffsetX + z.Width, m);
    // columns is overwritten per curve, so FColumns gathers every curve's columns one after
    // another.
    BuildColumnsByColumn(x.data(), y, r.IndiceMin, r.IndiceMax, map, columns);
    FColumns.insert(FColumns.end(), columns.begin(), columns.end());

    c.Pen.Color = curve.Color;
    c.Pen.Width = Chart.OnPaper() ? static_cast<std::int32_t>(Round(Chart.CoefX)) : 1;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    // runs is scratch space reused across curves.
    DrawThinColumns(c, columns, curve.Color, dx, dy, top, bottom, runs);
  }
}

void TSecondAxisCurves::DrawFurniture(TChart2D& Chart, Canvas& c) {
  if (FCurves.empty()) return;
  const TAppearance& a = *Chart.Appearance();
  // The first axis stands on the right edge of the work area.
  const std::int64_t nAxis = static_cast<std::int64_t>(a.WorkOrigin.X) + a.WorkWidth;
  DrawAxis(Chart, c, 0, nAxis);
  if (Scales() == 2) {
    // On paper the lane is measured as the page's: the same share of the work width.
    const std::int64_t nSpacing =
        Chart.OnPaper() ? static_cast<std::int64_t>(Round(nScaleSpacing * Chart.CoefX))
                        : nScaleSpacing;
    DrawAxis(Chart, c, 1, nAxis + nSpacing);
  }
}

void TSecondAxisCurves::DrawAxis(TChart2D& Chart, Canvas& c, std::int32_t nScale,
                                 std::int64_t nAxis) {
  const TAppearance& a = *Chart.Appearance();
  const TRules& R = *Chart.Rules();
  const TSpan window = Window(Chart, nScale);
  const TScaleMap map = ScaleMap(Chart, window);
  if (map.RatioY == 0) return;
  const bool bPaper = Chart.OnPaper();
  const std::int64_t nTop = a.WorkOrigin.Y, nBottom = nTop + a.WorkHeight;

  c.Pen.Color = R.Axis.Color;
  c.Pen.Width = bPaper ? 3 * R.Axis.Thickness : R.Axis.Thickness;
  c.Pen.Style = psSolid;
  Tick(c, nAxis, nTop, nAxis, nBottom);

  // Its own steps, from its own window (about five numbers over the height).
  const double P = PrincipalStep(window.Span, R.nNbYPLine + 1, LINEAR, 1);
  const TGraduations g = MakeGraduations(window.Offset, window.Span, P, false);
  // Digits after the point come from the step: P = 0.5 gives floor(-0.301) = -1, so 1 digit, and P
  // = 2 gives 0. The 1e-9 keeps an exact power such as 0.01 from rounding down to one digit too
  // many.
  const int nDigits = std::max(0, -static_cast<int>(std::floor(std::log10(P) + 1e-9)));
  const std::int64_t nTick = bPaper ? Chart.CmToPixelsX(0.3) : R.Principal.Width;
  c.Font.Size = nFontSize;
  c.Font.Style = 0;
  c.Font.Color = clBlack;
  c.Pen.Color = R.Principal.Color;
  c.Pen.Width = bPaper ? 3 * R.Principal.Thickness : R.Principal.Thickness;
  for (std::int64_t k = 0; k < g.Count; ++k) {
    const double v = g.Value(k);
    const std::int64_t y = map.PixelY(v);
    // Values whose row falls outside the work area's rows get neither a tick nor a number.
    if (y < nTop || y > nBottom) continue;
    Tick(c, nAxis + 1, y, nAxis + 1 + nTick, y);
    const std::string t = FloatToStrF(v, ffFixed, 10, nDigits);
    // The number starts 3 pixels past the tick and is centred on its row.
    c.TextOut(ClampPixel(nAxis + nTick + 3), ClampPixel(y - c.TextHeight(t) / 2), t);
  }
  // The unit in the colour of the scale's first curve.
  const std::string& szUnit = FUnits[nScale];
  const auto first = std::find_if(FCurves.begin(), FCurves.end(),
                                  [nScale](const TCurve& k) { return k.nScale == nScale; });
  c.Font.Style = fsBold;
  c.Font.Color = first != FCurves.end() ? first->Color : clBlack;
  // The unit is centred on the axis, above the top row by the rules' unit height.
  c.TextOut(ClampPixel(nAxis - c.TextWidth(szUnit) / 2),
            ClampPixel(nTop - R.Text.VUnitHeight - c.TextHeight(szUnit)), szUnit);
  c.Font.Color = clBlack;
  c.Font.Style = 0;
}

void TSecondAxisCurves::LegendEntries(std::vector<TLegendEntry>& Entries) const {
  for (const TCurve& curve : FCurves)
    Entries.push_back({curve.szName, curve.Color, 1});
}

void TSecondAxisCurves::Footprint(std::vector<CHART2D_TColumn>& Columns) const {
  // Appends the columns of the last draw; these are empty after SetCurves or an empty draw.
  Columns.insert(Columns.end(), FColumns.begin(), FColumns.end());
}
