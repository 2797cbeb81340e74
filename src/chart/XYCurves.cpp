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
    auto flush = [&] {
      if (FPoints.size() == 1) FPoints.push_back({FPoints[0].X + 1, FPoints[0].Y});
      if (FPoints.size() >= 2) c.Polyline(FPoints);
      FPoints.clear();
    };
    FPoints.clear();
    if (FFrom < to) FPoints.reserve(to - FFrom);
    const double* const px = curve.X.data();
    const double* const py = curve.Y.data();
    for (std::size_t k = FFrom; k < to; ++k) {
      const double x = px[k], y = py[k];
      if (!std::isfinite(x) || !std::isfinite(y)) {
        flush();
        continue;
      }
      const TPoint p{map.PixelX(x), map.PixelY(y)};
      // Successive samples on one pixel draw nothing more: a slow motion leaves many.
      if (!FPoints.empty() && FPoints.back().X == p.X + dx && FPoints.back().Y == p.Y + dy)
        continue;
      FPoints.push_back({p.X + dx, p.Y + dy});
      const std::int64_t col = std::int64_t(p.X) - left;
      if (col >= 0 && col < width) {
        CHART2D_TColumn& cc = columns[std::size_t(col)];
        cc.Min = std::min(cc.Min, p.Y);
        cc.Max = std::max(cc.Max, p.Y);
      }
    }
    flush();
  }
  for (std::size_t k = 0; k < columns.size(); ++k)
    if (columns[k].Min <= columns[k].Max) {
      columns[k].Abscisse = left + std::int32_t(k);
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
