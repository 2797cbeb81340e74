#include "chart/XYCurves.h"

#include "chart/Chart2D.h"
#include "chart/ScaleChain.h"

#include <algorithm>
#include <climits>
#include <cmath>

void TXYCurves::SetCurves(std::vector<TCurve> Curves) {
  FCurves = std::move(Curves);
  FColumns.clear();
}

void TXYCurves::SetRange(std::size_t nFrom, std::size_t nTo) {
  FFrom = nFrom;
  FTo = nTo;
}

TExtent TXYCurves::DataExtentX() const {
  TExtent e;
  for (const TCurve& curve : FCurves) {
    const std::size_t to = std::min(FTo, curve.X.size());
    if (FFrom < to) e.Add(ExtentOf(curve.X.data() + FFrom, std::int32_t(to - FFrom)));
  }
  return e;
}

TExtent TXYCurves::DataExtentY(bool bSecond) const {
  TExtent e;
  if (bSecond) return e;
  for (const TCurve& curve : FCurves) {
    const std::size_t to = std::min(FTo, curve.Y.size());
    if (FFrom < to) e.Add(ExtentOf(curve.Y.data() + FFrom, std::int32_t(to - FFrom)));
  }
  return e;
}

void TXYCurves::DrawCurves(TChart2D& Chart, Canvas& c) {
  FColumns.clear();
  if (FCurves.empty()) return;
  const TAppearance& a = *Chart.Appearance();
  const TScaleMap map = MapOf(a, *Chart.Zoom(), *Chart.Signal(), false);
  if (map.RatioX == 0 || map.RatioY == 0) return;
  const std::int32_t dx = Chart.CmToPixelsX(Chart.OffsetX), dy = Chart.CmToPixelsY(Chart.OffsetY);
  // One column per pixel of the work area: what the legend keeps clear of (Min > Max: none).
  const std::int32_t left = a.WorkOrigin.X, width = std::max(a.WorkWidth, 0);
  std::vector<CHART2D_TColumn> columns(static_cast<std::size_t>(width));
  for (CHART2D_TColumn& cc : columns) {
    cc.Min = INT32_MAX;
    cc.Max = INT32_MIN;
  }
  c.Pen.Width = Chart.OnPaper() ? static_cast<std::int32_t>(Round(Chart.CoefX)) : 1;
  c.Pen.Style = psSolid;
  c.Brush.Style = bsClear;
  for (const TCurve& curve : FCurves) {
    c.Pen.Color = curve.Color;
    const std::size_t to = std::min({FTo, curve.X.size(), curve.Y.size()});
    // The points of one unbroken stretch, written straight into a buffer sized for them all.
    FPoints.resize(FFrom < to ? to - FFrom + 1 : 1);
    TPoint* const points = FPoints.data();
    std::size_t n = 0;
    auto flush = [&] {
      if (n == 1) points[n++] = {points[0].X + 1, points[0].Y};
      if (n >= 2) c.Polyline(std::span<const TPoint>(points, n));
      n = 0;
    };
    const double* const px = curve.X.data();
    const double* const py = curve.Y.data();
    // The mapping of TScaleMap::PixelX and PixelY, the image offset added, in one tight loop:
    // within 2^29 pixels of the work area neither saturates, and Round's halves to even are
    // those of adding and taking away 1.5 * 2^52 in the default rounding mode. A NaN or an
    // infinity fails the test of the distance and is dealt with apart.
    const double ox = map.OffsetX, rx = map.RatioX, oy = map.OffsetY, ry = map.RatioY;
    const std::int32_t baseX = map.WorkX + dx;
    const std::int32_t baseY = map.WorkY + map.WorkHeight - 1 + dy;
    const std::int32_t colX = left + dx; // the image column of columns[0]
    constexpr double kNear = 536870912.0;        // 2^29
    constexpr double kRound = 6755399441055744.0; // 1.5 * 2^52
    TPoint last{INT32_MIN, INT32_MIN};
    for (std::size_t k = FFrom; k < to; ++k) {
      const double u = (px[k] - ox) * rx, v = (py[k] - oy) * ry;
      TPoint p;
      if (std::abs(u) < kNear && std::abs(v) < kNear) {
        p.X = baseX + std::int32_t(u);
        p.Y = baseY - std::int32_t((v + kRound) - kRound);
      } else if (!std::isfinite(px[k]) || !std::isfinite(py[k])) {
        flush();
        last = {INT32_MIN, INT32_MIN};
        continue;
      } else {
        p = {map.PixelX(px[k]) + dx, map.PixelY(py[k]) + dy};
      }
      // Successive samples on one pixel draw nothing more: a slow motion leaves many.
      if (p.X == last.X && p.Y == last.Y) continue;
      last = p;
      points[n++] = p;
      const std::uint32_t col = std::uint32_t(p.X - colX);
      if (col < std::uint32_t(width)) {
        CHART2D_TColumn& cc = columns[col];
        cc.Min = std::min(cc.Min, p.Y);
        cc.Max = std::max(cc.Max, p.Y);
      }
    }
    flush();
  }
  for (std::size_t k = 0; k < columns.size(); ++k)
    if (columns[k].Min <= columns[k].Max) {
      columns[k].Abscisse = left + std::int32_t(k);
      columns[k].Min -= dy; // in the work area's rows, as the chart's own
      columns[k].Max -= dy;
      FColumns.push_back(columns[k]);
    }
}

void TXYCurves::LegendEntries(std::vector<TLegendEntry>& Entries) const {
  for (const TCurve& curve : FCurves)
    Entries.push_back({curve.szName, curve.Color, 1});
}

void TXYCurves::Footprint(std::vector<CHART2D_TColumn>& Columns) const {
  Columns.insert(Columns.end(), FColumns.begin(), FColumns.end());
}
