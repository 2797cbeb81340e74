#pragma once
// Further curves on vertical axes of their own, at the right of the work area: their rules,
// numbers and unit texts, on the chart's second-axis window (OffsetY2, Height2), which the
// zoom, Back, Forward and the fit to data move with the others. A chart layer: off while it
// has no curve, and then the chart looks as without it.

#include "chart/ChartLayer.h"

#include <string>
#include <vector>

// Two kinds of curves may share the lane, each on its own scale: scale 0 on the chart's
// second-axis window, scale 1 on an axis further right whose values are tied to scale 0's by
// the curves' extents (both fill the height once fitted), so that whatever moves the
// second-axis window moves both alike.
class TSecondAxisCurves : public TChartLayer {
public:
  // Sample k at dStartTime + k * dTimeStep; NaN samples are not drawn.
  struct TCurve {
    std::string szName;
    TColor Color = clBlack;
    std::vector<double> Y;
    double dTimeStep = 0.01;
    double dStartTime = 0;
    std::int32_t nScale = 0; // 0 or 1
  };

  // The curves and each scale's unit text; no curve hides the axes. Curves on scale 1 alone
  // are drawn on scale 0.
  void SetCurves(std::vector<TCurve> Curves, std::string szUnit, std::string szUnit2 = {});
  const std::vector<TCurve>& Curves() const { return FCurves; }
  bool Empty() const { return FCurves.empty(); }
  const std::string& Unit(std::int32_t nScale = 0) const { return FUnits[nScale ? 1 : 0]; }
  // How many axes are drawn at the right: 0, 1 or 2.
  std::int32_t Scales() const;
  // Font size of the numbers and the unit, in points.
  void SetFontSize(std::int32_t n) { nFontSize = n; }
  // Distance in image pixels from the first axis to the second.
  void SetScaleSpacing(std::int32_t n) { nScaleSpacing = n; }
  // The chart's second-axis full view and window set to the extent of scale 0's curves with a
  // margin of 5 %, so that they fill the height.
  void FitChart(TChart2D& Chart) const;

  // The value-to-row mapping of a scale on the chart's window.
  static std::int32_t Row(const TChart2D& Chart, double dValue);
  std::int32_t Row(const TChart2D& Chart, double dValue, std::int32_t nScale) const;
  // A scale's window (offset and span) on the chart's second-axis window.
  TSpan Window(const TChart2D& Chart, std::int32_t nScale) const;

  void DrawCurves(TChart2D& Chart, Canvas& c) override;
  void DrawFurniture(TChart2D& Chart, Canvas& c) override;
  bool Blank(const TChart2D&) const override { return FCurves.empty(); }
  void LegendEntries(std::vector<TLegendEntry>& Entries) const override;
  void Footprint(std::vector<CHART2D_TColumn>& Columns) const override;
  // Scale 0's extent: a fit of the second-axis window fits scale 1 with it.
  TExtent DataExtentY(bool bSecond) const override;

private:
  TExtent ScaleExtent(std::int32_t nScale) const;
  void DrawAxis(TChart2D& Chart, Canvas& c, std::int32_t nScale, std::int64_t nAxis);
  std::vector<TCurve> FCurves;
  std::string FUnits[2];
  std::int32_t nFontSize = 5;
  std::int32_t nScaleSpacing = 50;
  // Scale 1's value at scale 0's value v: dTieOffset + dTieFactor * v.
  double dTieOffset = 0, dTieFactor = 1;
  std::vector<CHART2D_TColumn> FColumns; // of every curve, last drawn
};
