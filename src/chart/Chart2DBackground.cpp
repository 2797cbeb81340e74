// Curves behind the signal's: reduced to pixel columns on the signal's mapping
// and drawn as a thin line, before the signal's curves so that those stay on top.
#include "chart/Chart2D.h"
#include "chart/ScaleChain.h"
#include "chart/ThinColumns.h"

#include <algorithm>
#include <span>

void TChart2D::DrawBackgroundCurves() {
  if (FBackgroundCurves.empty()) return;
  Canvas& c = *MyCanvas;
  const TAppearance& a = *MyAppearance;
  const TZoom& z = *MyZoom;
  const TSignal& s = *MySignal;
  const std::int32_t dx = CmToPixelsX(OffsetX), dy = CmToPixelsY(OffsetY);
  const std::int32_t top = a.WorkOrigin.Y, bottom = a.WorkOrigin.Y + a.WorkHeight;
  FBackgroundKept.resize(FBackgroundCurves.size());
  for (std::size_t i = 0; i < FBackgroundCurves.size(); ++i) {
    const TBackgroundCurve& curve = FBackgroundCurves[i];
    const auto n = static_cast<std::int32_t>(std::min(curve.X.size(), curve.Y.size()));
    if (n == 0) continue;
    const bool second = MyTriAxisEnabled && curve.bSecondAxis;
    const TScaleMap map = MapOf(a, z, s, second);
    // The columns follow from the curve and the mapping alone: found once for both.
    TBackgroundKept& kept = FBackgroundKept[i];
    if (!(kept.nGeneration == FBackgroundGeneration && kept.Map == map && kept.dFrom == z.OffsetX &&
          kept.dTo == z.OffsetX + z.Width)) {
      const TVisibleRange r =
          FindVisibleRangeOf(curve.X.data(), n, z.OffsetX, z.OffsetX + z.Width, n);
      BuildColumnsByColumn(curve.X.data(), curve.Y.data(), r.IndiceMin, r.IndiceMax, map,
                           kept.Columns);
      kept = {FBackgroundGeneration, map, z.OffsetX, z.OffsetX + z.Width, std::move(kept.Columns)};
    }
    std::span<const CHART2D_TColumn> columns(kept.Columns);
    if (FStrip) {
      // Only the columns whose segments or links reach the strip (the line is 1 pixel wide).
      const auto [from, to] =
          ColumnsReaching(columns, FStrip->Left - 2 - dx, FStrip->Right + 2 - dx);
      columns = columns.subspan(from, to - from);
    }

    c.Pen.Color = curve.Color;
    c.Pen.Width = OnPaper() ? static_cast<std::int32_t>(Round(CoefX)) : 1;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    DrawThinColumns(c, columns, curve.Color, dx, dy, top, bottom, FBackgroundRuns);
  }
}
