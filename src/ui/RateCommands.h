#pragma once
// View > Velocity and acceleration: ω and α of either angle, from the analysis library's
// derivative with its default window, drawn on a second vertical axis of their own at the
// right of the chart. Off by default; with none chosen the chart is as before.
#include "analysis/Derivative.h"
#include "chart/SecondAxisCurves.h"
#include "files/DataRows.h"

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
  // The curves chosen, from the series shown; none during a run's recording, nor while the
  // horizontal axis is not time (bAgainstTime false).
  void Update();
  bool bAgainstTime = true;
  // Called after the rates chosen changed (their columns follow).
  std::function<void()> OnChosenChanged;

  // The derivative of angle k of the series shown, the one the curves are drawn from (kept
  // until the data change); empty during a run's recording.
  const TDerivativeResult& Derivative(int nAngle) const;
  // ω or α (k: 0 ω1, 1 ω2, 2 α1, 3 α2) of the series shown, and whether it is chosen.
  const std::vector<double>& Rate(int k) const;
  bool RateChosen(int k) const;
  // Its name as the legend shows it ("ω1") and its unit.
  static const char* RateName(int k);
  static const char* RateUnit(int k);
  static TColor RateColor(int k);
  // The columns of the rates chosen, headed "ω1 (deg/s)", from the curves' derivative.
  std::vector<TDataColumn> Columns() const;

private:
  bool Chosen() const;

  TWindowHost& H;
  std::function<void()> FOnAxisChanged;
  std::uint64_t nVersion = ~std::uint64_t{0}; // the data the curves were computed from
  mutable TDerivativeResult FDerivative[2];
  mutable std::uint64_t nDerivativeVersion[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
};
