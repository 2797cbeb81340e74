// Curves behind the signal's: reduced to pixel columns on the signal's mapping
// and drawn as a thin line, before the signal's curves so that those stay on top.
#include "chart/Chart2D.h"
#include "chart/ScaleChain.h"
#include "chart/ThinColumns.h"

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
    DrawThinColumns(c, columns, curve.Color, dx, dy, top, bottom, runs);
  }
}
