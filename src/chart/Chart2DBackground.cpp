// Curves behind the signal's: reduced to pixel columns on the signal's mapping
// and drawn as a thin line, before the signal's curves so that those stay on top.
#include "chart/Chart2D.h"
#include "chart/ScaleChain.h"

void TChart2D::DrawBackgroundCurves() {
  if (FBackgroundCurves.empty()) return;
  Canvas& c = *MyCanvas;
  const TAppearance& a = *MyAppearance;
  const TZoom& z = *MyZoom;
  const TSignal& s = *MySignal;
  const std::int32_t dx = CmToPixelsX(OffsetX), dy = CmToPixelsY(OffsetY);
  const std::int32_t top = a.WorkOrigin.Y, bottom = a.WorkOrigin.Y + a.WorkHeight;
  std::vector<CHART2D_TColumn> columns;
  std::vector<TVerticalRun> runs;
  for (const TBackgroundCurve& curve : FBackgroundCurves) {
    const auto n = static_cast<std::int32_t>(std::min(curve.X.size(), curve.Y.size()));
    if (n == 0) continue;
    const bool second = MyTriAxisEnabled && curve.bSecondAxis;
    const TScaleMap map = MapOf(a, z, s, second);
    const TVisibleRange r =
        FindVisibleRangeOf(curve.X.data(), n, z.OffsetX, z.OffsetX + z.Width, n);
    BuildColumnsByColumn(curve.X.data(), curve.Y.data(), r.IndiceMin, r.IndiceMax, map, columns);

    c.Pen.Color = curve.Color;
    c.Pen.Width = OnPaper() ? static_cast<std::int32_t>(Round(CoefX)) : 1;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    auto valid = [&](std::size_t k) { return columns[k].Min <= columns[k].Max; };
    auto avg = [&](std::size_t k) {
      return static_cast<std::int32_t>(
          (static_cast<std::int64_t>(columns[k].Min) + columns[k].Max) / 2);
    };
    runs.clear();
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (!valid(k)) continue;
      const CHART2D_TColumn& ck = columns[k];
      const std::int32_t x = ck.Abscisse + dx;
      if (ck.Min <= bottom && ck.Max >= top) {
        if (ck.Min == ck.Max)
          c.SetPixel(x, ck.Min + dy, curve.Color);
        else
          runs.push_back({x, ck.Min + dy, ck.Max + dy});
      }
      if (k + 1 < columns.size() && valid(k + 1)) {
        c.MoveTo(x, avg(k) + dy);
        c.LineTo(columns[k + 1].Abscisse + dx, avg(k + 1) + dy);
      }
    }
    c.VerticalRuns(runs);
  }
}
