#pragma once
// Something the chart draws beside its own curves and rules: further curves, a second-axis
// scale, the legend. The chart calls its layers in the order they were added, in the normal
// drawing mode only, on screen and on paper alike, through the canvas it draws on.

#include "chart/Canvas.h"
#include "chart/ChartTypes.h"
#include "chart/ZoomHistory.h"

#include <string>
#include <vector>

class TChart2D;

// One line of the legend: a curve's name, colour and line width (screen pixels).
struct TLegendEntry {
  std::string Name;
  TColor Color = clBlack;
  std::int32_t Thickness = 1;
};

class TChartLayer {
public:
  virtual ~TChartLayer() = default;
  // After the chart's curves, before its margins are cleared (so clipped to the work area).
  virtual void DrawCurves(TChart2D&, Canvas&) {}
  // After the rules: what goes in the lanes or over everything.
  virtual void DrawFurniture(TChart2D&, Canvas&) {}
  // The legend's lines for what this layer draws.
  virtual void LegendEntries(std::vector<TLegendEntry>&) const {}
  // The pixel columns last drawn, which the legend keeps clear of.
  virtual void Footprint(std::vector<CHART2D_TColumn>&) const {}
  // True when nothing would be drawn on the chart as it is now, so that a redraw of a few
  // columns may leave the layer out of account; a layer that draws keeps the chart to full
  // redraws.
  virtual bool Blank(const TChart2D&) const { return false; }
  // Extent of the values drawn on the left (bSecond false) or second vertical axis, for a
  // fit to the data.
  virtual TExtent DataExtentY(bool /*bSecond*/) const { return {}; }
  // Extent of the values drawn along the horizontal axis, when a layer draws against
  // something else than the chart's own x values.
  virtual TExtent DataExtentX() const { return {}; }
};
