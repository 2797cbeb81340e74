/*
 * Places and draws the chart legend. Entries gathers the named active curves, the other layers'
 * entries and the named background curves. DrawFurniture measures these, collects the curves'
 * columns and the other layers' footprints, lets ChooseLegendCorner pick the least covered corner,
 * and draws there. The screen box and names are set only by screen drawing, so EntryAt still
 * answers for the screen after a print.
 */
#include "chart/Legend.h"

#include "chart/Chart2D.h"

#include <algorithm>

std::int64_t PixelsInside(const TRect& r, std::span<const CHART2D_TColumn> columns) {
  std::int64_t n = 0;
  for (const CHART2D_TColumn& col : columns) {
    // A column left of Left, at or past Right, or with no pixel (Min > Max) counts nothing.
    if (col.Abscisse < r.Left || col.Abscisse >= r.Right || col.Min > col.Max) continue;
    const std::int32_t top = std::max(col.Min, r.Top);
    const std::int32_t bottom = std::min(col.Max, r.Bottom - 1);
    // The run Min..Max is cut to Top..Bottom - 1: Min 10 and Max 30 over Top 20 and Bottom 25
    // count rows 20 to 24, five pixels.
    if (bottom >= top) n += bottom - top + 1;
  }
  return n;
}

TRect ChooseLegendCorner(const TRect& work, std::int32_t nWidth, std::int32_t nHeight,
                         std::int32_t nInset, std::span<const CHART2D_TColumn> columns) {
  const std::int32_t left = work.Left + nInset, right = work.Right - nInset - nWidth;
  const std::int32_t top = work.Top + nInset, bottom = work.Bottom - nInset - nHeight;
  const TRect corners[] = {{right, top, right + nWidth, top + nHeight},
                           {left, top, left + nWidth, top + nHeight},
                           {right, bottom, right + nWidth, bottom + nHeight},
                           {left, bottom, left + nWidth, bottom + nHeight}};
  TRect best = corners[0];
  std::int64_t nBest = PixelsInside(best, columns);
  for (const TRect& r : std::span(corners).subspan(1)) {
    const std::int64_t n = PixelsInside(r, columns);
    // Only strictly fewer pixels move the choice, so a tie keeps the earlier corner.
    if (n < nBest) {
      best = r;
      nBest = n;
    }
  }
  return best;
}

std::vector<TLegendEntry> TLegend::Entries(const TChart2D& Chart) const {
  std::vector<TLegendEntry> entries;
  const TSignal& s = *Chart.Signal();
  for (std::int32_t c : s.ActiveCurves()) {
    // Curve numbers with no name in FNames, including negative or out-of-range ones, add no entry.
    if (c < 0 || static_cast<std::size_t>(c) >= FNames.size() || FNames[c].empty()) continue;
    entries.push_back({FNames[c], s.Color[c], s.Thickness[c]});
  }
  for (const TChartLayer* layer : Chart.Layers())
    if (layer != this) layer->LegendEntries(entries);
  // The curves drawn behind (a kept run compared with the current one).
  for (const TChart2D::TBackgroundCurve& b : Chart.BackgroundCurves())
    if (!b.szName.empty()) entries.push_back({b.szName, b.Color, 1});
  return entries;
}

std::string TLegend::EntryAt(std::int32_t x, std::int32_t y) const {
  const TRect& b = FScreenBox;
  if (x < b.Left || x >= b.Right || y < b.Top + nScreenPad) return {};
  const std::size_t k = std::size_t((y - b.Top - nScreenPad) / std::max(1, nScreenLine));
  return k < FScreenNames.size() ? FScreenNames[k] : std::string();
}

void TLegend::DrawFurniture(TChart2D& Chart, Canvas& c) {
  FBox = {0, 0, 0, 0};
  const bool bPaper = Chart.OnPaper();
  // An early return below leaves the screen box empty, so EntryAt then finds nothing.
  if (!bPaper) {
    FScreenBox = FBox;
    FScreenNames.clear();
  }
  if (!bVisible) return;
  const std::vector<TLegendEntry> entries = Entries(Chart);
  if (entries.empty()) return;
  const TAppearance& a = *Chart.Appearance();
  // Lengths follow the text, so the box keeps its proportions on paper and in large text.
  c.Font.Size = nFontSize;
  c.Font.Style = 0;
  const std::int32_t h = std::max(1, c.TextHeight("Ay"));
  // With h = 12 the padding is 3 and the swatch 24, so three names at most 60 pixels wide give a
  // box 93 wide and 42 high.
  const std::int32_t pad = std::max(2, h / 4), swatch = 2 * h;
  std::int32_t textWidth = 0;
  for (const TLegendEntry& e : entries)
    textWidth = std::max(textWidth, c.TextWidth(e.Name));
  const std::int32_t width = pad + swatch + pad + textWidth + pad;
  const std::int32_t height = pad + static_cast<std::int32_t>(entries.size()) * h + pad;

  std::vector<CHART2D_TColumn> columns;
  for (std::int32_t curve : Chart.Signal()->ActiveCurves()) {
    const auto& cols = Chart.Columns(curve);
    columns.insert(columns.end(), cols.begin(), cols.end());
  }
  for (const TChartLayer* layer : Chart.Layers())
    if (layer != this) layer->Footprint(columns);
  const TRect work{a.WorkOrigin.X, a.WorkOrigin.Y, a.WorkOrigin.X + a.WorkWidth,
                   a.WorkOrigin.Y + a.WorkHeight};
  FBox = ChooseLegendCorner(work, width, height, pad, columns);
  if (!bPaper) {
    FScreenBox = FBox;
    nScreenLine = h;
    nScreenPad = pad;
    for (const TLegendEntry& e : entries) FScreenNames.push_back(e.Name);
  }

  // On paper the border and each swatch scale with CoefX, at least one pixel.
  const std::int32_t line = bPaper ? std::max<std::int32_t>(1, Round(Chart.CoefX)) : 1;
  c.Brush.Style = bsSolid;
  c.Brush.Color = clWhite;
  c.Pen.Color = clBlack;
  c.Pen.Style = psSolid;
  c.Pen.Width = line;
  c.Rectangle(FBox.Left, FBox.Top, FBox.Right, FBox.Bottom);
  std::int32_t y = FBox.Top + pad;
  for (const TLegendEntry& e : entries) {
    c.Pen.Color = e.Color;
    c.Pen.Width =
        bPaper ? std::max<std::int32_t>(1, Round(e.Thickness * Chart.CoefX)) : e.Thickness;
    const std::int32_t x = FBox.Left + pad, mid = y + h / 2;
    c.MoveTo(x, mid);
    c.LineTo(x + swatch, mid);
    c.Font.Color = e.Color;
    c.TextOut(x + swatch + pad, y, e.Name);
    y += h;
  }
  // Colours and pen width go back to black and 1 for whatever draws next.
  c.Font.Color = clBlack;
  c.Pen.Color = clBlack;
  c.Pen.Width = 1;
}
