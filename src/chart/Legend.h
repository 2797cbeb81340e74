#pragma once
// The legend: each curve shown, named in its own colour, in the corner of the work area that
// the curves leave most free. A chart layer, so it is drawn on screen, in the bitmap and on
// paper alike. Off until shown.

#include "chart/ChartLayer.h"

#include <span>
#include <string>
#include <vector>

// The corner of the work area for a box of nWidth x nHeight, nInset pixels from its edges,
// over which the fewest curve pixels pass: top right, top left, bottom right, bottom left,
// the first of them on a tie.
TRect ChooseLegendCorner(const TRect& work, std::int32_t nWidth, std::int32_t nHeight,
                         std::int32_t nInset, std::span<const CHART2D_TColumn> columns);

// Curve pixels of the columns that fall inside r (right column and bottom row excluded).
std::int64_t PixelsInside(const TRect& r, std::span<const CHART2D_TColumn> columns);

class TLegend : public TChartLayer {
public:
  bool Visible() const { return bVisible; }
  void SetVisible(bool on) { bVisible = on; }
  // Names of the chart's own curves, by curve number; a curve without a name is left out.
  void SetCurveNames(std::vector<std::string> names) { FNames = std::move(names); }
  const std::vector<std::string>& CurveNames() const { return FNames; }
  // Font size in points (scaled with the text size).
  std::int32_t FontSize() const { return nFontSize; }
  void SetFontSize(std::int32_t n) { nFontSize = n; }

  // Every line the legend shows now: the chart's active curves, then the other layers'.
  std::vector<TLegendEntry> Entries(const TChart2D& Chart) const;
  // Where the box was last drawn (empty before).
  const TRect& LastBox() const { return FBox; }
  // The name of the entry last drawn on screen at image pixel (x, y), or empty.
  std::string EntryAt(std::int32_t x, std::int32_t y) const;

  void DrawFurniture(TChart2D& Chart, Canvas& c) override;
  bool Blank(const TChart2D& Chart) const override { return !bVisible || Entries(Chart).empty(); }

private:
  bool bVisible = false;
  std::vector<std::string> FNames;
  std::int32_t nFontSize = 8;
  TRect FBox{0, 0, 0, 0};
  // The screen's box, its lines' names, their height and the padding above the first.
  TRect FScreenBox{0, 0, 0, 0};
  std::vector<std::string> FScreenNames;
  std::int32_t nScreenLine = 1, nScreenPad = 0;
};
