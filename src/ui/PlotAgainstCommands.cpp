/*
 * Builds the Plot against submenu as an exclusive action group and switches the chart's horizontal
 * axis between time and a chosen quantity. ChooseExecute is the one path for a change: leaving
 * time, it saves the time full view, current view, rule texts and markers, and coming back, it
 * restores them. Rebuild turns the quantities from FQuantities into XY curves against the chosen
 * one, limited to the samples between the saved time markers. Update calls Rebuild when the data
 * changes, and Fit sets a full view from the data. Setting nVersion to all ones makes the next
 * Update treat the data as new.
 */
#include "ui/PlotAgainstCommands.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Rules.h"
#include "ui/Markers.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

// One fixed menu choice: the key ChooseExecute receives, the menu caption, and the action's object
// name, which Choose and ChooseExecute match against the key.
struct TFixedChoice {
  const char* szKey;
  const char* szCaption;
  const char* szObject;
};

// The angles, rates and accelerations offered after Time, in menu order; Rebuild looks each key up
// among the quantities by szKey.
constexpr TFixedChoice kFixed[] = {
    {"theta1", QT_TRANSLATE_NOOP("TfrmMain", "Angle &1"), "AgainstTheta1"},
    {"theta2", QT_TRANSLATE_NOOP("TfrmMain", "Angle &2"), "AgainstTheta2"},
    {"omega1", QT_TRANSLATE_NOOP("TfrmMain", "Angular velocity ω1"), "AgainstOmega1"},
    {"omega2", QT_TRANSLATE_NOOP("TfrmMain", "Angular velocity ω2"), "AgainstOmega2"},
    {"alpha1", QT_TRANSLATE_NOOP("TfrmMain", "Angular acceleration α1"), "AgainstAlpha1"},
    {"alpha2", QT_TRANSLATE_NOOP("TfrmMain", "Angular acceleration α2"), "AgainstAlpha2"}};

} // namespace

// Time starts checked because FAgainst starts as "t"; the XY layer is added to the chart once,
// here.
TPlotAgainstCommands::TPlotAgainstCommands(TWindowHost& Host, QMenu& View, TMarkers& Markers,
                                           std::function<std::vector<TQuantity>()> Quantities,
                                           std::function<void()> OnModeChanged)
    : H(Host), FMarkers(Markers), FQuantities(std::move(Quantities)),
      FOnModeChanged(std::move(OnModeChanged)) {
  PlotAgainst1 = View.addMenu(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "&Plot against")));
  PlotAgainst1->setObjectName(QStringLiteral("PlotAgainst1"));
  FGroup = new QActionGroup(this);
  FGroup->setExclusive(true);
  // Each fixed item joins the exclusive group and runs ChooseExecute with its key; it is bound
  // with this object as context, whereas the quantity items, which SetQuantities deletes, pass the
  // action itself.
  auto item = [&](const std::string& key, QAction* a) {
    FGroup->addAction(a);
    BindCommand(H, this, a, [this, key] { ChooseExecute(key); });
    return a;
  };
  AgainstTime1 =
      item("t", NewMenuItem(*PlotAgainst1, "AgainstTime1", QT_TRANSLATE_NOOP("TfrmMain", "&Time"), true));
  AgainstTime1->setChecked(true);
  PlotAgainst1->addSeparator();
  for (const TFixedChoice& c : kFixed) item(c.szKey, NewMenuItem(*PlotAgainst1, c.szObject, c.szCaption, true));
  H.Chart().AddLayer(&XY);
}

// The old quantity items, including the separator kept first in FQuantityItems, leave the menu and
// the group and are deleted later; a new separator is added only when there are names.
void TPlotAgainstCommands::SetQuantities(const std::vector<std::string>& aNames) {
  for (QAction* a : FQuantityItems) {
    PlotAgainst1->removeAction(a);
    FGroup->removeAction(a);
    a->deleteLater();
  }
  FQuantityItems.clear();
  if (!aNames.empty()) FQuantityItems.push_back(PlotAgainst1->addSeparator());
  for (const std::string& name : aNames) {
    QAction* a = PlotAgainst1->addAction(QString::fromStdString(name));
    a->setObjectName(QStringLiteral("Against_") + QString::fromStdString(name));
    a->setCheckable(true);
    // An item is checked when its name is the current key, so a rebuilt list keeps the choice.
    a->setChecked(name == FAgainst);
    FGroup->addAction(a);
    BindCommand(H, a, a, [this, name] { ChooseExecute(name); });
    FQuantityItems.push_back(a);
  }
  // The quantity on the axis is gone: back to time.
  if (!AgainstTime() && std::find(aNames.begin(), aNames.end(), FAgainst) == aNames.end() &&
      std::none_of(std::begin(kFixed), std::end(kFixed),
                   [&](const TFixedChoice& c) { return FAgainst == c.szKey; }))
    Choose("t");
}

// Accepts szKey only if some action in the group matches it, either a fixed item's object name or
// "Against_" plus the name, and otherwise falls back to "t": Choose("omega1") keeps the key, while
// Choose("energy") with no such item gives time.
void TPlotAgainstCommands::Choose(const std::string& szKey) {
  std::string key = "t";
  for (QAction* a : FGroup->actions()) {
    const QString name = a->objectName();
    const bool bFixed = std::any_of(std::begin(kFixed), std::end(kFixed), [&](const TFixedChoice& c) {
      return szKey == c.szKey && name == QLatin1String(c.szObject);
    });
    if (bFixed || name == QStringLiteral("Against_") + QString::fromStdString(szKey)) key = szKey;
  }
  ChooseExecute(key);
}

// The signal's offsets and sizes on both axes as a TView; Update compares it with FFull to notice
// that something else set the axis.
TView TPlotAgainstCommands::FullView() const {
  const TSignal& s = *H.Chart().Signal();
  return {s.OffsetX(), s.Width(), s.OffsetY(), s.Height(), s.OffsetY2(), s.Height2()};
}

// Writes a TView back into the signal's offsets and sizes, the reverse of FullView.
void TPlotAgainstCommands::SetFullView(const TView& v) {
  TSignal& s = *H.Chart().Signal();
  s.SetOffsetX(v.OffsetX);
  s.SetWidth(v.Width);
  s.SetOffsetY(v.OffsetY);
  s.SetHeight(v.Height);
  s.SetOffsetY2(v.OffsetY2);
  s.SetHeight2(v.Height2);
}

// The rules' three axis texts; Rebuild puts the quantity's unit in szH, its name in szHD and the
// curves' units in szV.
TPlotAgainstCommands::TTexts TPlotAgainstCommands::Texts() const {
  const TRules& r = *H.Chart().Rules();
  return {r.HUnitText(), r.HDUnitText(), r.VUnitText()};
}

void TPlotAgainstCommands::SetTexts(const TTexts& t) {
  TRules& r = *H.Chart().Rules();
  r.SetHUnitText(t.szH);
  r.SetHDUnitText(t.szHD);
  r.SetVUnitText(t.szV);
}

// Off the time axis, swaps the rules' texts with the saved time texts so the rules name time; the
// destructor swaps them back. On the time axis both do nothing.
TPlotAgainstCommands::TTimeTexts::TTimeTexts(TPlotAgainstCommands& Plot) : P(Plot) {
  if (!P.AgainstTime()) {
    const TTexts mine = P.Texts();
    P.SetTexts(P.FTimeTexts);
    P.FTimeTexts = mine;
  }
}

TPlotAgainstCommands::TTimeTexts::~TTimeTexts() {
  if (!P.AgainstTime()) {
    const TTexts time = P.Texts();
    P.SetTexts(P.FTimeTexts);
    P.FTimeTexts = time;
  }
}

// The matching action is checked first, even when the key is unchanged: for "t" only AgainstTime1
// matches, otherwise a fixed item's object name or "Against_" plus the key.
void TPlotAgainstCommands::ChooseExecute(const std::string& szKey) {
  for (QAction* a : FGroup->actions()) {
    const QString name = a->objectName();
    bool bThis = szKey == "t" ? a == AgainstTime1 : name == QStringLiteral("Against_") + QString::fromStdString(szKey);
    for (const TFixedChoice& c : kFixed)
      if (szKey == c.szKey && name == QLatin1String(c.szObject)) bThis = true;
    if (bThis) a->setChecked(true);
  }
  // A repeated choice changes nothing but the check mark, so the saved time state stays as it was.
  if (szKey == FAgainst) return;
  TChart2D& chart = H.Chart();
  const bool bWasTime = AgainstTime();
  if (bWasTime) {
    // What the time axis shows, given back on return.
    FTimeFull = FullView();
    FTimeView = chart.CurrentView();
    FTimeTexts = Texts();
    for (int i = 0; i < 4; ++i) FTimeMarkers[i] = FMarkers.Value(i);
    bTimeMarkersOn = FMarkers.PairOn(true);
    // FTimeRange holds markers 0 and 1 only when the vertical pair was on; Rebuild limits the
    // samples to it and SetTimeMarker edits it while off time.
    FTimeRange.reset();
    if (bTimeMarkersOn)
      FTimeRange = std::make_pair(FMarkers.Value(0), FMarkers.Value(1));
  }
  FAgainst = szKey;
  // Back on time: the XY curves are cleared, then the texts, full view, view and all four marker
  // values are restored; the time range, which SetTimeMarker may have moved, overrides markers 0
  // and 1.
  if (AgainstTime()) {
    XY.SetCurves({});
    SetTexts(FTimeTexts);
    SetFullView(FTimeFull);
    chart.ShowView(FTimeView);
    for (int i = 0; i < 4; ++i) FMarkers.SetValue(i, FTimeMarkers[i]);
    if (bTimeMarkersOn && FTimeRange) {
      FMarkers.SetValue(0, FTimeRange->first);
      FMarkers.SetValue(1, FTimeRange->second);
    }
    FTimeRange.reset();
    FOnModeChanged();
    H.Redisplay();
    return;
  }
  // With nVersion all ones, Update's data check sees new data and fits, and Update does not
  // capture the time view, which was already saved from the time axis.
  nVersion = ~std::uint64_t{0};
  // FOnModeChanged runs only on leaving time; moving from one quantity to another does not call
  // it.
  if (bWasTime) FOnModeChanged();
  Update();
}

// On the time axis returns false, so the caller moves the window's own marker. With the markers
// off there is no range, so it returns true and changes nothing. Otherwise it sets the range's
// first end (k 0) or second end, rebuilds the curves and repaints.
bool TPlotAgainstCommands::SetTimeMarker(int k, double dTime) {
  if (AgainstTime()) return false;
  if (!FTimeRange) return true;
  (k == 0 ? FTimeRange->first : FTimeRange->second) = dTime;
  Rebuild();
  H.Chart().Paint2D();
  return true;
}

void TPlotAgainstCommands::Rebuild() {
  // All quantities are fetched anew and x is the one on the horizontal axis; if it is missing, no
  // curves are made and every rule text is blank.
  std::vector<TQuantity> all = FQuantities();
  const auto x = std::find_if(all.begin(), all.end(), [&](const TQuantity& q) { return q.szKey == FAgainst; });
  std::vector<TXYCurves::TCurve> curves;
  std::vector<std::string> units;
  TTexts texts{"", "", ""};
  if (x != all.end()) {
    texts.szH = x->szUnit;
    texts.szHD = x->szName;
    for (const TQuantity& q : all) {
      // Hidden quantities and the axis quantity itself are skipped, and each curve pairs x and q
      // sample by sample, cut to the shorter: 500 x values and 480 y values give 480 points.
      if (!q.bShown || q.szKey == FAgainst) continue;
      TXYCurves::TCurve c;
      c.szName = q.szLegend;
      c.Color = q.Color;
      const std::size_t n = std::min(x->Values.size(), q.Values.size());
      c.X.assign(x->Values.begin(), x->Values.begin() + std::ptrdiff_t(n));
      c.Y.assign(q.Values.begin(), q.Values.begin() + std::ptrdiff_t(n));
      curves.push_back(std::move(c));
      // The vertical text lists each distinct unit once, comma-separated, in order of first
      // appearance: units deg/s, deg, deg/s give "deg/s, deg".
      if (std::find(units.begin(), units.end(), q.szUnit) == units.end()) units.push_back(q.szUnit);
    }
  }
  for (const std::string& u : units) texts.szV += (texts.szV.empty() ? "" : ", ") + u;
  SetTexts(texts);
  XY.SetCurves(std::move(curves));
  // The samples whose time lies between the time markers, in either order.
  std::size_t nFrom = 0, nTo = SIZE_MAX;
  // Without a range or a positive time step, nFrom 0 and nTo SIZE_MAX take every sample. With step
  // 0.01 s and markers at 0.254 and 0.12, the ends are sorted, nFrom is ceil(12 − 1e-9) = 12 and
  // nTo is floor(25.4 + 1e-9) + 1 = 26, one past the last sample at or below 0.254 s. A range
  // wholly below zero gives nTo 0, and nTo is never below nFrom.
  if (FTimeRange && dTimeStep > 0) {
    const double a = std::min(FTimeRange->first, FTimeRange->second);
    const double b = std::max(FTimeRange->first, FTimeRange->second);
    nFrom = std::size_t(std::max(0.0, std::ceil(a / dTimeStep - 1e-9)));
    nTo = b < 0 ? 0 : std::size_t(std::floor(b / dTimeStep + 1e-9)) + 1;
    nTo = std::max(nTo, nFrom);
  }
  XY.SetRange(nFrom, nTo);
}

// The view FitToData sets becomes FFull and the signal's full view, so that Update can later
// compare FullView with FFull to notice an outside change.
void TPlotAgainstCommands::Fit() {
  TChart2D& chart = H.Chart();
  // The full view is the data's, so that Back to the full view and the zoom work on it.
  chart.FitToData();
  FFull = chart.CurrentView();
  SetFullView(FFull);
  // The markers a third and two thirds of the way across and up.
  for (int i = 0; i < 2; ++i) {
    // A full view starting at −180 and 360 wide puts markers 0 and 1 at −60 and 60.
    FMarkers.SetValue(i, FFull.OffsetX + FFull.Width * (i + 1) / 3);
    FMarkers.SetValue(2 + i, FFull.OffsetY + FFull.Height * (i + 1) / 3);
  }
}

void TPlotAgainstCommands::Update() {
  if (AgainstTime()) return;
  TChart2D& chart = H.Chart();
  // A file opened or a run kept set the time axis: that is the one to go back to.
  if (nVersion != ~std::uint64_t{0} && FullView() != FFull) {
    FTimeFull = FullView();
    FTimeView = chart.CurrentView();
  }
  // Rebuild always runs; new data, or a full view changed from outside, then refits, and otherwise
  // the user's zoom stays.
  const bool bNewData = nVersion != H.DataVersion();
  nVersion = H.DataVersion();
  Rebuild();
  if (bNewData || FullView() != FFull)
    Fit();
  chart.Paint2D();
}
