/*
 * Draws each valid column (Min <= Max) of one curve and joins neighbouring valid columns through
 * their middles. Segments taller than one row are collected into runs and drawn together after the
 * loop, inside the same batch.
 */
#include "chart/ThinColumns.h"

void DrawThinColumns(Canvas& c, std::span<const CHART2D_TColumn> columns, TColor color,
                     std::int32_t dx, std::int32_t dy, std::int32_t top, std::int32_t bottom,
                     std::vector<TVerticalRun>& runs) {
  auto valid = [&](std::size_t k) { return columns[k].Min <= columns[k].Max; };
  auto mid = [&](std::size_t k) {
    // The sum is taken in 64 bits, so Min + Max near the int32 limits cannot overflow. The result
    // truncates: Min 10, Max 13 give a middle of 11.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(columns[k].Min) + columns[k].Max) /
                                     2);
  };
  runs.clear();
  c.BeginBatch();
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (!valid(k)) continue;
    const CHART2D_TColumn& ck = columns[k];
    const std::int32_t x = ck.Abscisse + dx;
    // The segment is skipped only when it lies wholly above top or below bottom. The join to the
    // next column below is still drawn.
    if (ck.Min <= bottom && ck.Max >= top) {
      if (ck.Min == ck.Max)
        c.SetPixel(x, ck.Min + dy, color);
      else
        runs.push_back({x, ck.Min + dy, ck.Max + dy});
    }
    // An invalid column breaks the line on both of its sides.
    if (k + 1 < columns.size() && valid(k + 1)) {
      c.MoveTo(x, mid(k) + dy);
      c.LineTo(columns[k + 1].Abscisse + dx, mid(k + 1) + dy);
    }
  }
  c.VerticalRuns(runs);
  c.EndBatch();
}
