#pragma once
// The fitted curves of the analysis panel, drawn over the data on the chart for the range
// they were fitted on: a chart layer, so they appear on screen, in the bitmap and on paper,
// and are named in the legend. Nothing is drawn while there is no fit. An angle's fit is drawn
// on the left axis while its chart curve is shown; a calculated quantity's on the second axis
// while the quantity's curve is there. Each fit can be hidden on its own, and all of them at
// once; a fit not drawn is not taken by Fit to data either.

#include "analysis/Fit.h"
#include "chart/ChartLayer.h"

class TSecondAxisCurves;

#include <set>
#include <string>
#include <vector>

class TFitCurveLayer : public TChartLayer {
public:
  struct TCurve {
    TFitResult Fit;   // evaluated at the run's time
    double dFrom = 0; // the range fitted, s
    double dTo = 0;
    std::int32_t nCurve = 0; // the chart curve of the data: drawn only while it is shown
    // A quantity's fit: on the second axis' first scale, drawn only while the curve named so
    // there is (its legend name).
    bool bSecond = false;
    std::string szSecondCurve;
    std::string szName;      // as the legend names it
    // Which fit it is, for the user's choice to hide it: "theta1", "theta2" or the quantity's
    // name; it stays the same when the fit is made again.
    std::string szKey;
    TColor Color = clFuchsia;
    // The fit does not describe the data: dashed, so that it is not taken for a good one.
    bool bMisfit = false;
  };

  // The curves to draw from now on; false when they are those already set.
  bool SetCurves(std::vector<TCurve> aCurves);
  const std::vector<TCurve>& Curves() const { return FCurves; }

  void DrawCurves(TChart2D& Chart, Canvas& c) override;
  bool Blank(const TChart2D& Chart) const override;
  void LegendEntries(std::vector<TLegendEntry>& entries) const override;
  void Footprint(std::vector<CHART2D_TColumn>& columns) const override;
  TExtent DataExtentY(bool bSecond) const override;

  // The curves on the second axis, which a quantity's fit goes with.
  void SetSecondAxis(const TSecondAxisCurves* p) { FSecondAxis = p; }
  // The chart drawn on, whose shown curves an angle's fit goes with in Fit to data too.
  void SetChart(const TChart2D* p) { FChart = p; }

  // The user's choice: hidden fits are neither drawn, named nor fitted to. SetHidden hides
  // them all; SetHiddenFits those of these keys.
  void SetHidden(bool b) { bHidden = b; }
  bool Hidden() const { return bHidden; }
  void SetHiddenFits(std::set<std::string> aKeys) { FHiddenFits = std::move(aKeys); }

  // Line width of the fitted curves on screen, pixels.
  static constexpr std::int32_t THICKNESS = 2;
  // Length of the dashes and of the gaps of a fit that does not describe the data, pixels.
  static constexpr std::int32_t DASH = 6;

private:
  bool Shown(const TChart2D& Chart, const TCurve& c) const;
  bool OnSecondAxis(const TCurve& c) const;
  const TSecondAxisCurves* FSecondAxis = nullptr;
  const TChart2D* FChart = nullptr;
  std::set<std::string> FHiddenFits;
  std::vector<TCurve> FCurves;
  std::vector<CHART2D_TColumn> FColumns; // the pixel columns last drawn
  std::vector<bool> FShown;              // which curves were drawn last
  bool bHidden = false;
};
