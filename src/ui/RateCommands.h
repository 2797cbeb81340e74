#pragma once
// View > Velocity and acceleration: ω and α of either angle, from the analysis library's
// derivative with its default window, drawn on a second vertical axis of their own at the
// right of the chart. Off by default; with none chosen the chart is as before.
#include "chart/SecondAxisCurves.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;
class TWindowHost;

class TRateCommands : public QObject {
public:
  // Adds the submenu to View. OnAxisChanged: the second axis came or went, so the chart's
  // lanes are to be laid out again (before the chart is drawn).
  TRateCommands(TWindowHost& Host, QMenu& View, std::function<void()> OnAxisChanged);

  QMenu* Rates1;
  QAction* Omega1Curve;
  QAction* Omega2Curve;
  QAction* Alpha1Curve;
  QAction* Alpha2Curve;
  TSecondAxisCurves RateCurves;

  // Further curves on the same axis (the calculated quantities), drawn whether or not a rate is
  // chosen; their units follow the rates' in the axis text.
  std::function<std::vector<TSecondAxisCurves::TCurve>()> MoreCurves;

  void RatesExecute();
  // Takes off the curve the legend names so (ω1 … α2); false when none is.
  bool HideNamed(const std::string& szLegendName);
  // The curves chosen, from the series shown; none during a run's recording.
  void Update();

private:
  bool Chosen() const;

  TWindowHost& H;
  std::function<void()> FOnAxisChanged;
  std::uint64_t nVersion = ~std::uint64_t{0}; // the data the curves were computed from
};
