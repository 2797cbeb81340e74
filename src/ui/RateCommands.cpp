/*
 * Draws the chosen angular velocities and accelerations of the shown series as curves on a second
 * vertical axis and gives them as data columns. Each menu action checked or unchecked goes through
 * RatesExecute, which forces Update to rebuild the curves; Update also runs on its own and
 * rebuilds only when the host's data version has moved. Rates come from Derivative, which keeps
 * one derivative per angle and recomputes it only when the data version changes. Index k from 0 to
 * 3 picks the same rate everywhere: in kRates, the action arrays and the column order.
 */
#include "ui/RateCommands.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "analysis/Derivative.h"
#include "chart/Chart2D.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <span>

namespace {

// One row per rate; its position in kRates must match the order of the four actions in RateChosen
// and HideNamed.
struct TRateChoice {
  const char* szName; // as the legend shows it, in every language
  int nAngle;         // 0 or 1
  bool bAcceleration;
  TColor Color;
};

// Order ω1, ω2, α1, α2: RateName, RateUnit, RateColor and Rate all index this table by k.
constexpr TRateChoice kRates[4] = {{"\u03C91", 0, false, clGreen},
                                   {"\u03C92", 1, false, clTeal},
                                   {"\u03B11", 0, true, clBlue},
                                   {"\u03B12", 1, true, clOlive}};

} // namespace

TRateCommands::TRateCommands(TWindowHost& Host, QMenu& View, std::function<void()> OnAxisChanged)
    : H(Host), FOnAxisChanged(std::move(OnAxisChanged)) {
  Rates1 = View.addMenu(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "&Velocity and acceleration")));
  Rates1->setObjectName(QStringLiteral("Rates1"));
  // Every rate action is bound to the same handler, which reads all four check states afresh.
  auto item = [&](const char* name, const char* caption) {
    QAction* action = NewMenuItem(*Rates1, name, caption, true);
    BindCommand(H, this, action, [this] { RatesExecute(); });
    return action;
  };
  Omega1Curve = item("Omega1Curve", QT_TRANSLATE_NOOP("TfrmMain", "Angular velocity ω1 (angle 1)"));
  Omega2Curve = item("Omega2Curve", QT_TRANSLATE_NOOP("TfrmMain", "Angular velocity ω2 (angle 2)"));
  Alpha1Curve =
      item("Alpha1Curve", QT_TRANSLATE_NOOP("TfrmMain", "Angular acceleration α1 (angle 1)"));
  Alpha2Curve =
      item("Alpha2Curve", QT_TRANSLATE_NOOP("TfrmMain", "Angular acceleration α2 (angle 2)"));
  // The curves layer is added once, empty; Update fills or clears it.
  H.Chart().AddLayer(&RateCurves);
}

bool TRateCommands::Chosen() const {
  return Omega1Curve->isChecked() || Omega2Curve->isChecked() || Alpha1Curve->isChecked() ||
         Alpha2Curve->isChecked();
}

const TDerivativeResult& TRateCommands::Derivative(int nAngle) const {
  // Any non-zero angle is treated as angle 2.
  const int k = nAngle ? 1 : 0;
  if (H.Recording()) {
    // During a recording the cache is emptied and its version set to all ones, so the first call
    // after the run always recomputes.
    FDerivative[k] = {};
    nDerivativeVersion[k] = ~std::uint64_t{0};
    return FDerivative[k];
  }
  if (nDerivativeVersion[k] != H.DataVersion()) {
    // The samples of the display: every point but a run's trailing one.
    const std::size_t n = std::size_t(std::max(H.Chart().Signal()->NbSamples(), 0));
    const TDataArray& angle = k ? aDataAngle2 : aDataAngle1;
    TSeries s;
    s.Values = std::span<const double>(angle.data(), std::min(n, angle.size()));
    s.dTimeStep = dTimeStep;
    FDerivative[k] = Differentiate(s);
    nDerivativeVersion[k] = H.DataVersion();
  }
  return FDerivative[k];
}

const std::vector<double>& TRateCommands::Rate(int k) const {
  const TDerivativeResult& d = Derivative(kRates[k].nAngle);
  return kRates[k].bAcceleration ? d.aAcceleration : d.aVelocity;
}

bool TRateCommands::RateChosen(int k) const {
  // Same order as kRates, so k must be 0 to 3.
  const QAction* chosen[4] = {Omega1Curve, Omega2Curve, Alpha1Curve, Alpha2Curve};
  return chosen[k]->isChecked();
}

const char* TRateCommands::RateName(int k) {
  return kRates[k].szName;
}

const char* TRateCommands::RateUnit(int k) {
  return kRates[k].bAcceleration ? "deg/s\u00B2" : "deg/s";
}

TColor TRateCommands::RateColor(int k) {
  return kRates[k].Color;
}

std::vector<TDataColumn> TRateCommands::Columns() const {
  std::vector<TDataColumn> columns;
  if (H.Recording()) return columns;
  for (int k = 0; k < 4; ++k)
    if (RateChosen(k)) {
      const std::vector<double>& v = Rate(k);
      columns.push_back({ColumnHeader(RateName(k), RateUnit(k)),
                         std::span<const double>(v.data(), v.size())});
    }
  return columns;
}

bool TRateCommands::HideNamed(const std::string& szLegendName) {
  QAction* chosen[4] = {Omega1Curve, Omega2Curve, Alpha1Curve, Alpha2Curve};
  for (int k = 0; k < 4; ++k)
    if (szLegendName == kRates[k].szName && chosen[k]->isChecked()) {
      chosen[k]->setChecked(false);
      RatesExecute();
      return true;
    }
  return false;
}

void TRateCommands::RatesExecute() {
  // Setting the version to all ones makes Update rebuild even though the data did not change,
  // since the choice did.
  nVersion = ~std::uint64_t{0};
  Update();
  if (OnChosenChanged) OnChosenChanged();
}

void TRateCommands::Update() {
  // While a run records, the curves of the series before it would be wrong: none until its end.
  std::vector<TSecondAxisCurves::TCurve> more;
  // The further curves are asked for only when they could be drawn.
  if (MoreCurves && !H.Recording() && bAgainstTime) more = MoreCurves();
  if (H.Recording() || !bAgainstTime || (!Chosen() && more.empty())) {
    // The axis callback and redraw run only when curves were on the chart, so an idle chart is not
    // laid out again on every call.
    const bool bWasShown = !RateCurves.Empty();
    RateCurves.SetCurves({}, {});
    nVersion = ~std::uint64_t{0};
    if (bWasShown) {
      FOnAxisChanged();
      // During a run the redraw is left to the run itself.
      if (!H.InRun()) H.Redisplay();
    }
    return;
  }
  if (nVersion == H.DataVersion()) return;
  nVersion = H.DataVersion();

  TChart2D& chart = H.Chart();
  std::vector<TSecondAxisCurves::TCurve> curves;
  bool bVelocity = false;
  for (int k = 0; k < 4; ++k) {
    if (!RateChosen(k)) continue;
    const TRateChoice& r = kRates[k];
    TSecondAxisCurves::TCurve curve;
    curve.szName = r.szName;
    curve.Color = r.Color;
    curve.dTimeStep = dTimeStep;
    curve.Y = Rate(k);
    // Each quantity on its own scale: velocity on the first axis, acceleration on the second.
    curve.nScale = r.bAcceleration ? 1 : 0;
    bVelocity = bVelocity || !r.bAcceleration;
    curves.push_back(std::move(curve));
  }
  // Velocity's scale also carries the quantities' curves, their units each once after it;
  // acceleration has a scale of its own.
  std::string szUnit = bVelocity ? "deg/s" : "";
  std::vector<std::string> units;
  for (TSecondAxisCurves::TCurve& c : more) {
    // The unit is taken from a trailing " (unit)" in the curve name, dropping the final character:
    // "v (m/s)" has size 7 and " (" at 1, so substr(3, 3) gives "m/s", and the axis text becomes
    // "deg/s, m/s" with a velocity chosen, or "m/s" without one.
    const auto open = c.szName.rfind(" (");
    const std::string unit =
        open == std::string::npos ? std::string() : c.szName.substr(open + 2, c.szName.size() - open - 3);
    // A unit already listed is not added again, but its curve is still kept.
    if (!unit.empty() && std::find(units.begin(), units.end(), unit) == units.end()) {
      units.push_back(unit);
      szUnit += (szUnit.empty() ? "" : ", ") + unit;
    }
    c.nScale = 0;
    curves.push_back(std::move(c));
  }
  RateCurves.SetCurves(std::move(curves), szUnit, "deg/s\u00B2");
  // The chart is fitted before the axis callback so the lanes are laid out for the new axis range.
  RateCurves.FitChart(chart);
  // The axis takes its room at the right.
  FOnAxisChanged();
  H.Redisplay();
}
