/*
 * Keeps the fitted curves to draw and paints each one over its fitted range, one point per pixel
 * column. SetCurves replaces the list only when it differs, and its result tells the caller
 * whether a repaint is needed. DrawCurves records which curves it drew and the pixel columns they
 * cover; LegendEntries and Footprint report those records, so they follow the last draw. Shown
 * applies the same test to drawing, Blank and DataExtentY: a fit must be present, must not be
 * hidden as a whole or by key, and needs its data curve active or, on the second axis, a curve of
 * that name on scale 0.
 */
#include "ui/FitCurveLayer.h"

#include "chart/Chart2D.h"
#include "chart/SecondAxisCurves.h"

#include <algorithm>
#include <cmath>

namespace {

// Only the model, the ok flag, the time origin and each parameter's value are compared, all with
// ==.
bool SameFit(const TFitResult& a, const TFitResult& b) {
  if (a.Model != b.Model || a.bOk != b.bOk || a.dTimeOrigin != b.dTimeOrigin ||
      a.aParameters.size() != b.aParameters.size())
    return false;
  for (std::size_t k = 0; k < a.aParameters.size(); ++k)
    if (a.aParameters[k].Value.dValue != b.aParameters[k].Value.dValue) return false;
  return true;
}

} // namespace

bool TFitCurveLayer::SetCurves(std::vector<TCurve> aCurves) {
  // The comparison goes element by element, so the same curves in another order count as a change.
  const bool bSame = aCurves.size() == FCurves.size() &&
                     std::equal(aCurves.begin(), aCurves.end(), FCurves.begin(),
                                [](const TCurve& a, const TCurve& b) {
                                  return a.dFrom == b.dFrom && a.dTo == b.dTo &&
                                         a.nCurve == b.nCurve && a.bSecond == b.bSecond &&
                                         a.szSecondCurve == b.szSecondCurve &&
                                         a.szName == b.szName && a.szKey == b.szKey &&
                                         a.Color == b.Color && a.bMisfit == b.bMisfit &&
                                         SameFit(a.Fit, b.Fit);
                                });
  // A false result lets the caller skip the repaint; ShowFitCurves paints only on true.
  if (bSame) return false;
  FCurves = std::move(aCurves);
  return true;
}

bool TFitCurveLayer::OnSecondAxis(const TCurve& c) const {
  if (!FSecondAxis) return false;
  const std::vector<TSecondAxisCurves::TCurve>& curves = FSecondAxis->Curves();
  return std::any_of(curves.begin(), curves.end(), [&](const TSecondAxisCurves::TCurve& k) {
    return k.nScale == 0 && k.szName == c.szSecondCurve;
  });
}

bool TFitCurveLayer::Shown(const TChart2D& Chart, const TCurve& c) const {
  if (!c.Fit || bHidden || FHiddenFits.count(c.szKey)) return false;
  if (c.bSecond) return OnSecondAxis(c);
  // An angle's fit is drawn only while its nCurve is among the signal's active curves.
  const std::vector<std::int32_t> active = Chart.Signal()->ActiveCurves();
  return std::find(active.begin(), active.end(), c.nCurve) != active.end();
}

bool TFitCurveLayer::Blank(const TChart2D& Chart) const {
  return std::none_of(FCurves.begin(), FCurves.end(),
                      [&](const TCurve& c) { return Shown(Chart, c); });
}

void TFitCurveLayer::DrawCurves(TChart2D& Chart, Canvas& c) {
  // Both records are reset on each draw; a curve that is skipped stays false in FShown.
  FColumns.clear();
  FShown.assign(FCurves.size(), false);
  const TAppearance& a = *Chart.Appearance();
  // right is the last column inside the work area: an origin of 40 and a width of 500 give columns
  // 40 to 539.
  const std::int32_t left = a.WorkOrigin.X, right = a.WorkOrigin.X + a.WorkWidth - 1;
  // Rows far outside the work area are cut, so a curve running off it cannot overflow.
  const std::int32_t top = a.WorkOrigin.Y - a.WorkHeight,
                     bottom = a.WorkOrigin.Y + 2 * a.WorkHeight;
  const bool bPaper = Chart.OnPaper();
  for (std::size_t k = 0; k < FCurves.size(); ++k) {
    const TCurve& curve = FCurves[k];
    if (!Shown(Chart, curve)) continue;
    // first is greater than last when the fitted range lies wholly outside the work area.
    const std::int32_t first = std::max(left, Chart.PixelX(curve.dFrom));
    const std::int32_t last = std::min(right, Chart.PixelX(curve.dTo));
    if (first > last) continue;
    // One point per pixel column: the curve at the time of the column, within the range.
    std::vector<TPoint> points;
    points.reserve(std::size_t(last - first + 1));
    for (std::int32_t x = first; x <= last; ++x) {
      // The clamp keeps the time inside the fitted range when a column's value falls just outside
      // it.
      const double t = std::clamp(Chart.ValueX(x), curve.dFrom, curve.dTo);
      const double v = curve.Fit.Evaluate(t);
      // A skipped value leaves no point, so the polyline joins its neighbours across it.
      if (!std::isfinite(v)) continue;
      // Values are bounded before the pixel conversion, so a huge fitted value still maps to a
      // finite row.
      const double w = std::clamp(v, -1e12, 1e12);
      const double py =
          std::clamp(double(curve.bSecond ? TSecondAxisCurves::Row(Chart, w) : Chart.PixelY(w)),
                     double(top), double(bottom));
      points.push_back({x, std::int32_t(py)});
    }
    if (points.empty()) continue;
    FShown[k] = true;
    c.Pen.Color = curve.Color;
    c.Pen.Style = psSolid;
    // On paper the width follows the page scale: THICKNESS 2 at CoefX 3.4 gives Round(6.8).
    c.Pen.Width = bPaper ? std::max<std::int32_t>(1, Round(THICKNESS * Chart.CoefX)) : THICKNESS;
    // A single point is doubled one column to the right, so the polyline has a segment to draw.
    if (points.size() == 1) points.push_back({points[0].X + 1, points[0].Y});
    if (!curve.bMisfit) {
      c.Polyline(points);
    } else {
      // Dashes of DASH columns and gaps as wide, laid by the columns so that they keep
      // their length on a steep curve and on paper.
      const std::int32_t dash =
          bPaper ? std::max<std::int32_t>(1, Round(DASH * Chart.CoefX)) : DASH;
      std::size_t start = 0;
      // A point is in a dash when its column offset divided by dash is even: with DASH 6, offsets
      // 0 to 5 are on and 6 to 11 are off.
      auto on = [&](std::size_t i) { return ((points[i].X - first) / dash) % 2 == 0; };
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // With points at columns 100 to 115, i = 5 draws points 0 to 6, so the dash reaches into
        // the first gap column. Off points then move start to 12, and i = 14 draws points 12 to
        // 15.
        if (on(i) && (i + 2 == points.size() || !on(i + 1))) {
          c.Polyline(std::span<const TPoint>(points).subspan(start, i + 2 - start));
        }
        if (!on(i)) start = i + 1;
      }
    }
    // Every point adds a column, the gaps of a dashed curve included; the last point pairs with
    // itself.
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The rows the segment to the next point covers, for the legend's choice of corner.
      const std::int32_t y0 = points[i].Y, y1 = points[std::min(i + 1, points.size() - 1)].Y;
      CHART2D_TColumn col;
      col.Abscisse = points[i].X;
      // THICKNESS / 2 is 1, so each column is widened by one row above and one row below.
      col.Min = std::min(y0, y1) - THICKNESS / 2;
      col.Max = std::max(y0, y1) + THICKNESS / 2;
      FColumns.push_back(col);
    }
  }
  // The pen is reset to one-pixel solid black for whatever is drawn after this layer.
  c.Pen.Width = 1;
  c.Pen.Color = clBlack;
  c.Pen.Style = psSolid;
}

void TFitCurveLayer::LegendEntries(std::vector<TLegendEntry>& entries) const {
  // The size check covers curves added by SetCurves since the last draw; unnamed curves get no
  // entry.
  for (std::size_t k = 0; k < FCurves.size(); ++k)
    if (k < FShown.size() && FShown[k] && !FCurves[k].szName.empty())
      entries.push_back({FCurves[k].szName, FCurves[k].Color, THICKNESS});
}

void TFitCurveLayer::Footprint(std::vector<CHART2D_TColumn>& columns) const {
  // The columns are appended to those of other layers, not put in their place.
  columns.insert(columns.end(), FColumns.begin(), FColumns.end());
}

TExtent TFitCurveLayer::DataExtentY(bool bSecond) const {
  TExtent e;
  // Without SetChart the extent stays empty.
  if (!FChart) return e;
  // The fitted values at a few hundred times of each range, of the fits drawn.
  for (const TCurve& c : FCurves) {
    if (c.bSecond != bSecond || !Shown(*FChart, c)) continue;
    // The loop takes 257 times, both ends included: a range of 0 to 2.56 s is sampled every 0.01
    // s.
    constexpr int STEPS = 256;
    for (int i = 0; i <= STEPS; ++i) {
      const double v = c.Fit.Evaluate(c.dFrom + (c.dTo - c.dFrom) * i / STEPS);
      if (std::isfinite(v)) e.Add(v);
    }
  }
  return e;
}
