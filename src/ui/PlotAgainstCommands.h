#pragma once
// View > Plot against: what the horizontal axis shows. Time by default, and the chart is then
// as without this. Or an angle, a rate or a calculated quantity: every other curve shown is
// drawn against it (ω1 against θ1, the phase portrait; θ2 against θ1), by the chart itself,
// with its rules, zoom, Back and Fit to data on those values. The vertical markers then read
// the horizontal quantity and the horizontal markers the vertical one; the samples drawn are
// those between the time markers as they were on the time axis (all when they were off).
// Going back to time gives back the time view and the time markers.
#include "chart/XYCurves.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class TMarkers;
class TWindowHost;

class TPlotAgainstCommands : public QObject {
public:
  // One quantity the axes may show, with the samples of the series shown.
  struct TQuantity {
    std::string szKey;    // "theta1", "omega1", … or a calculated quantity's name
    std::string szLegend; // as the legend names its curve
    std::string szName;   // the axis' name of it
    std::string szUnit;
    TColor Color = clBlack;
    std::span<const double> Values;
    bool bShown = false; // its curve is shown
  };
  // Quantities: every quantity, in the menu's order, its values computed when asked for.
  // OnModeChanged: time came or went (the time curves are shown or taken off).
  TPlotAgainstCommands(TWindowHost& Host, QMenu& View, TMarkers& Markers,
                       std::function<std::vector<TQuantity>()> Quantities,
                       std::function<void()> OnModeChanged);

  QMenu* PlotAgainst1;
  QAction* AgainstTime1;
  TXYCurves XY;

  // "t" or the key of the quantity on the horizontal axis.
  const std::string& Against() const { return FAgainst; }
  bool AgainstTime() const { return FAgainst == "t"; }
  // Chooses what the horizontal axis shows; a key not offered gives time.
  void Choose(const std::string& szKey);
  // The calculated quantities offered after the angles and rates (their names).
  void SetQuantities(const std::vector<std::string>& aNames);
  // After the data or the curves shown changed: the curves drawn again.
  void Update();

  // The time markers while another quantity is on the horizontal axis (none when they were
  // off); the window's own markers on time otherwise.
  std::optional<std::pair<double, double>> TimeMarkers() const { return FTimeRange; }
  // Sets time marker k while another quantity is on the axis; false on the time axis.
  bool SetTimeMarker(int k, double dTime);

  // While it lives the chart's rules name time and angle, as the data exports write them.
  class TTimeTexts {
  public:
    explicit TTimeTexts(TPlotAgainstCommands& P);
    ~TTimeTexts();
    TTimeTexts(const TTimeTexts&) = delete;
    TTimeTexts& operator=(const TTimeTexts&) = delete;

  private:
    TPlotAgainstCommands& P;
  };

private:
  struct TTexts {
    std::string szH, szHD, szV;
  };
  TTexts Texts() const;
  void SetTexts(const TTexts& t);
  void ChooseExecute(const std::string& szKey);
  void Fit();
  void Rebuild();
  TView FullView() const;
  void SetFullView(const TView& v);

  TWindowHost& H;
  TMarkers& FMarkers;
  std::function<std::vector<TQuantity>()> FQuantities;
  std::function<void()> FOnModeChanged;
  QActionGroup* FGroup;
  std::vector<QAction*> FQuantityItems;
  std::string FAgainst = "t";
  // What the time axis had, given back on return.
  TView FTimeFull{}, FTimeView{};
  TTexts FTimeTexts;
  double FTimeMarkers[4] = {0, 0, 0, 0};
  bool bTimeMarkersOn = false;
  std::optional<std::pair<double, double>> FTimeRange;
  TView FFull{}; // the full view set for the quantity on the axis
  std::uint64_t nVersion = ~std::uint64_t{0};
};
