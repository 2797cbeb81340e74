#include "chart/SecondAxisCurves.h"

#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "chart/Rules.h"
#include "chart/ScaleChain.h"
#include "chart/ThinColumns.h"

#include <algorithm>
#include <cmath>

namespace {

// The second axis's mapping: the chart's time mapping, its own window of values.
TScaleMap SecondMap(const TChart2D& Chart) {
  const TAppearance& a = *Chart.Appearance();
  const TZoom& z = *Chart.Zoom();
  TScaleMap m = MapOf(a, z, *Chart.Signal(), false);
  m.OffsetY = z.OffsetY2;
  m.RatioY = z.Height2 > 0 ? (a.WorkHeight - 1) / z.Height2 : 0;
  return m;
}

void Tick(Canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  c.MoveTo(ClampPixel(x1), ClampPixel(y1));
  c.LineTo(ClampPixel(x2), ClampPixel(y2));
}

} // namespace

void TSecondAxisCurves::SetCurves(std::vector<TCurve> Curves, std::string szUnit) {
  FCurves = std::move(Curves);
  FUnit = std::move(szUnit);
  FColumns.clear();
}

std::int32_t TSecondAxisCurves::Row(const TChart2D& Chart, double dValue) {
  return SecondMap(Chart).PixelY(dValue);
}

TExtent TSecondAxisCurves::DataExtentY(bool bSecond) const {
  TExtent e;
  if (!bSecond) return e;
  for (const TCurve& curve : FCurves)
    e.Add(ExtentOf(curve.Y.data(), static_cast<std::int32_t>(curve.Y.size())));
  return e;
}

void TSecondAxisCurves::FitChart(TChart2D& Chart) const {
  const TExtent e = DataExtentY(true);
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
  const TScaleMap map = SecondMap(Chart);
  if (map.RatioY == 0) return;
  const std::int32_t dx = Chart.CmToPixelsX(Chart.OffsetX), dy = Chart.CmToPixelsY(Chart.OffsetY);
  const std::int32_t top = a.WorkOrigin.Y, bottom = a.WorkOrigin.Y + a.WorkHeight;
  std::vector<double> x;
  std::vector<CHART2D_TColumn> columns;
  std::vector<TVerticalRun> runs;
  for (const TCurve& curve : FCurves) {
    // The values that exist: a derivative leaves its first and last samples out.
    const auto n = static_cast<std::int32_t>(curve.Y.size());
    std::int32_t first = 0, last = n;
    while (first < n && !std::isfinite(curve.Y[first]))
      ++first;
    while (last > first && !std::isfinite(curve.Y[last - 1]))
      --last;
    const std::int32_t m = last - first;
    if (m <= 0) continue;
    x.resize(std::size_t(m));
    for (std::int32_t k = 0; k < m; ++k)
      x[std::size_t(k)] = curve.dStartTime + (first + k) * curve.dTimeStep;
    const double* y = curve.Y.data() + first;
    const TVisibleRange r = FindVisibleRangeOf(x.data(), m, z.OffsetX, z.OffsetX + z.Width, m);
    BuildColumnsByColumn(x.data(), y, r.IndiceMin, r.IndiceMax, map, columns);
    FColumns.insert(FColumns.end(), columns.begin(), columns.end());

    c.Pen.Color = curve.Color;
    c.Pen.Width = Chart.OnPaper() ? static_cast<std::int32_t>(Round(Chart.CoefX)) : 1;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    DrawThinColumns(c, columns, curve.Color, dx, dy, top, bottom, runs);
  }
}

void TSecondAxisCurves::DrawFurniture(TChart2D& Chart, Canvas& c) {
  if (FCurves.empty()) return;
  const TAppearance& a = *Chart.Appearance();
  const TZoom& z = *Chart.Zoom();
  const TRules& R = *Chart.Rules();
  const TScaleMap map = SecondMap(Chart);
  if (map.RatioY == 0) return;
  const bool bPaper = Chart.OnPaper();
  const std::int64_t nAxis = static_cast<std::int64_t>(a.WorkOrigin.X) + a.WorkWidth;
  const std::int64_t nTop = a.WorkOrigin.Y, nBottom = nTop + a.WorkHeight;

  c.Pen.Color = R.Axis.Color;
  c.Pen.Width = bPaper ? 3 * R.Axis.Thickness : R.Axis.Thickness;
  c.Pen.Style = psSolid;
  Tick(c, nAxis, nTop, nAxis, nBottom);

  // Its own steps, from its own window (about five numbers over the height).
  const double P = PrincipalStep(z.Height2, R.nNbYPLine + 1, LINEAR, 1);
  const TGraduations g = MakeGraduations(z.OffsetY2, z.Height2, P, false);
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
    if (y < nTop || y > nBottom) continue;
    Tick(c, nAxis + 1, y, nAxis + 1 + nTick, y);
    const std::string t = FloatToStrF(v, ffFixed, 10, nDigits);
    c.TextOut(ClampPixel(nAxis + nTick + 3), ClampPixel(y - c.TextHeight(t) / 2), t);
  }
  c.Font.Style = fsBold;
  c.Font.Color = FCurves.front().Color;
  c.TextOut(ClampPixel(nAxis - c.TextWidth(FUnit) / 2),
            ClampPixel(nTop - R.Text.VUnitHeight - c.TextHeight(FUnit)), FUnit);
  c.Font.Color = clBlack;
  c.Font.Style = 0;
}

void TSecondAxisCurves::LegendEntries(std::vector<TLegendEntry>& Entries) const {
  for (const TCurve& curve : FCurves)
    Entries.push_back({curve.szName, curve.Color, 1});
}

void TSecondAxisCurves::Footprint(std::vector<CHART2D_TColumn>& Columns) const {
  Columns.insert(Columns.end(), FColumns.begin(), FColumns.end());
}
