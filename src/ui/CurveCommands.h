#pragma once
// View > Curves: each curve on or off — angle 1, angle 2, the fitted curves (all at once, and
// each fit there is on its own) and each calculated quantity (ω and α are on and off in View >
// Velocity and acceleration) — and a click on a curve's line in the legend hides it. Hidden
// curves are not drawn, named in the legend or taken by Fit to data; a fit goes with its curve.
// Every curve is shown by default, as without this.
#include <QObject>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;
class TFitCurveLayer;
class TLegend;
class TWindowHost;

class TCurveCommands : public QObject {
public:
  // OnQuantities: a quantity's curve came or went (the second axis is made again). HideOther:
  // hides a curve of another controller by its legend name (ω, α); false when none has it.
  TCurveCommands(TWindowHost& Host, QMenu& View, TLegend& Legend, TFitCurveLayer& Fits,
                 std::function<void()> OnQuantities,
                 std::function<bool(const std::string&)> HideOther);

  QMenu* Curves1;
  QAction* Angle1Curve;
  QAction* Angle2Curve;
  QAction* FitCurves; // all the fits; while it is off, each fit's item is greyed

  // The fits on the chart changed: one item each after FitCurves ("Angle 1 fit", "q fit"),
  // checked unless the user hid that fit before.
  void FitsChanged();
  // A fit by its key ("theta1", "theta2" or the quantity's name).
  QAction* FitItem(const std::string& szKey) const;
  void SetFitShown(const std::string& szKey, bool bShown);
  // The keys of the fits the user hid, whether or not they are on the chart now.
  const std::set<std::string>& HiddenFits() const { return FHiddenFits; }
  void SetHiddenFits(std::set<std::string> aKeys);

  // The calculated quantities by name (and their legend names), one item each, shown unless
  // the user hid it before.
  void SetQuantities(const std::vector<std::string>& aNames,
                     const std::vector<std::string>& aLegendNames);
  QAction* QuantityItem(const std::string& szName) const;
  bool QuantityShown(const std::string& szName) const;
  void SetQuantityShown(const std::string& szName, bool bShown);
  // The chart's curve states from the items (after each copy of the series into the curves),
  // and the fits'.
  void ApplyAngles();
  // False while the horizontal axis is not time: the chart's time curves and the fits are off
  // whatever the items say.
  bool bTimeCurves = true;
  // An angle's item changed (what draws against another quantity follows).
  std::function<void()> OnAnglesChanged;
  // Hides the curve named so in the legend; false when there is none.
  bool HideNamed(const std::string& szLegendName);

protected:
  // A click on the legend's line of a curve.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void AnglesExecute();
  void FitsExecute();
  // Each fit's item greyed while its fit cannot be drawn (all fits off, its curve hidden).
  void UpdateFitItems();
  TWindowHost& H;
  TLegend& FLegend;
  TFitCurveLayer& FFits;
  std::function<void()> FOnQuantities;
  std::function<bool(const std::string&)> FHideOther;
  std::vector<QAction*> FQuantityItems;
  std::vector<std::string> FQuantityNames, FQuantityLegend;
  std::set<std::string> FHidden; // quantities the user hid
  std::vector<QAction*> FFitItems;
  std::vector<std::string> FFitKeys;
  std::set<std::string> FHiddenFits; // fits the user hid
};
