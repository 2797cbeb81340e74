#pragma once
// Curves of one quantity against another (ω1 against θ1, θ2 against θ1): point k of a curve
// at (X[k], Y[k]) on the chart's main mapping, joined in the order of the samples, which
// are not ordered in x. A chart layer: the window hides the chart's own time curves while
// it draws these, and the rules, the zoom and the fit to the data work on their values.

#include "chart/ChartLayer.h"

#include <string>
#include <vector>

class TXYCurves : public TChartLayer {
public:
  struct TCurve {
    std::string szName;
    TColor Color = clBlack;
    std::vector<double> X, Y; // NaN breaks the line
  };

  void SetCurves(std::vector<TCurve> Curves);
  const std::vector<TCurve>& Curves() const { return FCurves; }
  bool Empty() const { return FCurves.empty(); }
  // Only samples nFrom to nTo - 1 are drawn (the range between the time markers).
  void SetRange(std::size_t nFrom, std::size_t nTo);

  void DrawCurves(TChart2D& Chart, Canvas& c) override;
  bool Blank(const TChart2D&) const override { return FCurves.empty(); }
  void LegendEntries(std::vector<TLegendEntry>& Entries) const override;
  void Footprint(std::vector<CHART2D_TColumn>& Columns) const override;
  TExtent DataExtentX() const override;
  TExtent DataExtentY(bool bSecond) const override;

private:
  std::vector<TCurve> FCurves;
  std::size_t FFrom = 0, FTo = SIZE_MAX;
  std::vector<CHART2D_TColumn> FColumns;
  std::vector<TPoint> FPoints;
};
