#pragma once
// Further curves on a second vertical axis of their own, at the right of the work area: its
// rules, numbers and unit text, on the chart's second-axis window (OffsetY2, Height2), which
// the zoom, Back, Forward and the fit to data move with the others. A chart layer: off while
// it has no curve, and then the chart looks as without it.

#include "chart/ChartLayer.h"

#include <string>
#include <vector>

class TSecondAxisCurves : public TChartLayer {
public:
  // Sample k at dStartTime + k * dTimeStep; NaN samples are not drawn.
  struct TCurve {
    std::string szName;
    TColor Color = clBlack;
    std::vector<double> Y;
    double dTimeStep = 0.01;
    double dStartTime = 0;
  };

  // The curves and the axis's unit text; no curve hides the axis.
  void SetCurves(std::vector<TCurve> Curves, std::string szUnit);
  const std::vector<TCurve>& Curves() const { return FCurves; }
  bool Empty() const { return FCurves.empty(); }
  const std::string& Unit() const { return FUnit; }
  // Font size of the numbers and the unit, in points.
  void SetFontSize(std::int32_t n) { nFontSize = n; }
  // The chart's second-axis full view and window set to the curves' extent with a margin of
  // 5 %, so that they fill the height.
  void FitChart(TChart2D& Chart) const;

  // The value-to-row mapping of the second axis on the chart's window.
  static std::int32_t Row(const TChart2D& Chart, double dValue);

  void DrawCurves(TChart2D& Chart, Canvas& c) override;
  void DrawFurniture(TChart2D& Chart, Canvas& c) override;
  bool Blank(const TChart2D&) const override { return FCurves.empty(); }
  void LegendEntries(std::vector<TLegendEntry>& Entries) const override;
  void Footprint(std::vector<CHART2D_TColumn>& Columns) const override;
  TExtent DataExtentY(bool bSecond) const override;

private:
  std::vector<TCurve> FCurves;
  std::string FUnit;
  std::int32_t nFontSize = 5;
  std::vector<CHART2D_TColumn> FColumns; // of every curve, last drawn
};
