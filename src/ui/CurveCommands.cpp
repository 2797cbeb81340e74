/*
 * Builds the View > Curves menu and keeps the chart's curve states, the fit layer and the menu's
 * checks in step. Items run through BindCommand into AnglesExecute, FitsExecute or the quantities
 * callback, and the angle and fit commands apply every item through ApplyAngles before the chart
 * is repainted. FitsChanged and SetQuantities rebuild their items when the fits or quantities
 * change. FHiddenFits and FHidden outlive the items, so a curve the user hid comes back unchecked
 * when its item is made again. Left clicks on the chart are filtered so that a legend entry hides
 * its curve through HideNamed.
 */
#include "ui/CurveCommands.h"

#include "chart/Chart2D.h"
#include "chart/Legend.h"
#include "ui/FitCurveLayer.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

TCurveCommands::TCurveCommands(TWindowHost& Host, QMenu& View, TLegend& Legend,
                               TFitCurveLayer& Fits, std::function<void()> OnQuantities,
                               std::function<bool(const std::string&)> HideOther)
    : H(Host), FLegend(Legend), FFits(Fits), FOnQuantities(std::move(OnQuantities)),
      FHideOther(std::move(HideOther)) {
  Curves1 = View.addMenu(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "C&urves")));
  Curves1->setObjectName(QStringLiteral("Curves1"));
  Angle1Curve = NewMenuItem(*Curves1, "Angle1Curve", QT_TRANSLATE_NOOP("TfrmMain", "Angle &1"), true);
  Angle2Curve = NewMenuItem(*Curves1, "Angle2Curve", QT_TRANSLATE_NOOP("TfrmMain", "Angle &2"), true);
  FitCurves =
      NewMenuItem(*Curves1, "FitCurves", QT_TRANSLATE_NOOP("TfrmMain", "&Fitted curves"), true);
  Angle1Curve->setChecked(true);
  Angle2Curve->setChecked(true);
  FitCurves->setChecked(true);
  BindCommand(H, this, Angle1Curve, [this] { AnglesExecute(); });
  BindCommand(H, this, Angle2Curve, [this] { AnglesExecute(); });
  BindCommand(H, this, FitCurves, [this] { FitsExecute(); });
  // Filtered on the chart so a legend click reaches eventFilter before the chart handles it.
  H.Chart().installEventFilter(this);
}

void TCurveCommands::ApplyAngles() {
  TSignal& s = *H.Chart().Signal();
  s.SetCurveState(0, bTimeCurves && Angle1Curve->isChecked());
  s.SetCurveState(1, bTimeCurves && Angle2Curve->isChecked());
  FFits.SetHidden(!bTimeCurves || !FitCurves->isChecked());
  // The per-fit hidden keys go to the layer even while the layer is hidden as a whole, so turning
  // FitCurves back on restores each fit's own state.
  FFits.SetHiddenFits(FHiddenFits);
  UpdateFitItems();
}

void TCurveCommands::AnglesExecute() {
  ApplyAngles();
  // Only angle changes notify OnAnglesChanged; FitsExecute applies the same states without it.
  if (OnAnglesChanged) OnAnglesChanged();
  H.Chart().Paint2D();
}

void TCurveCommands::FitsExecute() {
  ApplyAngles();
  H.Chart().Paint2D();
}

void TCurveCommands::FitsChanged() {
  // Keys in the layer's order, duplicates dropped, and only for curves that have a fit: two curves
  // keyed "theta1" give one item.
  std::vector<std::string> keys;
  for (const TFitCurveLayer::TCurve& c : FFits.Curves())
    if (c.Fit && std::find(keys.begin(), keys.end(), c.szKey) == keys.end())
      keys.push_back(c.szKey);
  // Items are rebuilt only when the key list differs in content or order; otherwise the existing
  // items stay and only their checks and greying are refreshed below.
  if (keys != FFitKeys) {
    for (QAction* a : FFitItems) {
      Curves1->removeAction(a);
      // Gone at once for whoever looks the items up by name, deleted once back in the loop.
      a->setObjectName(QString());
      a->deleteLater();
    }
    FFitItems.clear();
    FFitKeys = keys;
    // After the item of all the fits, before the quantities.
    QAction* before = FQuantityItems.empty() ? nullptr : FQuantityItems.front();
    for (const std::string& key : keys) {
      const QString caption =
          key == "theta1"   ? WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Angle 1 fit"))
          : key == "theta2" ? WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Angle 2 fit"))
                            : WindowText(QT_TRANSLATE_NOOP("TfrmMain", "%1 fit"))
                                  .arg(QString::fromStdString(key));
      auto* a = new QAction(caption, Curves1);
      a->setObjectName(QStringLiteral("FitCurve_") + QString::fromStdString(key));
      a->setCheckable(true);
      // insertAction with a null before appends, so with no quantities the fit items go to the
      // menu's end.
      Curves1->insertAction(before, a);
      BindCommand(H, a, a, [this, key, a] {
        SetFitShown(key, a->isChecked());
        FitsExecute();
      });
      FFitItems.push_back(a);
    }
  }
  UpdateFitItems();
}

QAction* TCurveCommands::FitItem(const std::string& szKey) const {
  // FFitKeys and FFitItems are parallel: index k of one matches index k of the other. A key not on
  // the chart gives nullptr.
  for (std::size_t k = 0; k < FFitKeys.size(); ++k)
    if (FFitKeys[k] == szKey) return FFitItems[k];
  return nullptr;
}

void TCurveCommands::SetFitShown(const std::string& szKey, bool bShown) {
  // The set keeps keys with no item, so a fit hidden earlier comes back unchecked when FitsChanged
  // makes its item again.
  if (bShown)
    FHiddenFits.erase(szKey);
  else
    FHiddenFits.insert(szKey);
  if (QAction* a = FitItem(szKey)) a->setChecked(bShown);
}

void TCurveCommands::SetHiddenFits(std::set<std::string> aKeys) {
  FHiddenFits = std::move(aKeys);
  // Only the items follow here; the fit layer gets the new set at the next ApplyAngles.
  UpdateFitItems();
}

void TCurveCommands::UpdateFitItems() {
  for (std::size_t k = 0; k < FFitKeys.size(); ++k) {
    const std::string& key = FFitKeys[k];
    // A fit item is enabled only while its own curve is shown: with quantity "q" hidden, "q fit"
    // is greyed but keeps its check.
    const bool bCurve = key == "theta1"   ? Angle1Curve->isChecked()
                        : key == "theta2" ? Angle2Curve->isChecked()
                                          : QuantityShown(key);
    FFitItems[k]->setChecked(!FHiddenFits.count(key));
    FFitItems[k]->setEnabled(bTimeCurves && FitCurves->isChecked() && bCurve);
  }
}

void TCurveCommands::SetQuantities(const std::vector<std::string>& aNames,
                                   const std::vector<std::string>& aLegendNames) {
  // FHidden is kept, so a quantity hidden before is made unchecked when its name comes back.
  for (QAction* a : FQuantityItems) {
    Curves1->removeAction(a);
    a->deleteLater();
  }
  FQuantityItems.clear();
  FQuantityNames = aNames;
  FQuantityLegend = aLegendNames;
  // The separator is stored first, so it is removed with the items, and FitsChanged inserts the
  // fit items before it.
  if (!aNames.empty()) FQuantityItems.push_back(Curves1->addSeparator());
  for (const std::string& name : aNames) {
    QAction* a = Curves1->addAction(QString::fromStdString(name));
    a->setObjectName(QStringLiteral("QuantityCurve_") + QString::fromStdString(name));
    a->setCheckable(true);
    a->setChecked(!FHidden.count(name));
    BindCommand(H, a, a, [this, name, a] {
      SetQuantityShown(name, a->isChecked());
      FOnQuantities();
    });
    FQuantityItems.push_back(a);
  }
}

QAction* TCurveCommands::QuantityItem(const std::string& szName) const {
  // Looked up by object name rather than index, since the first entry is the separator.
  for (QAction* a : FQuantityItems)
    if (a->objectName() == QStringLiteral("QuantityCurve_") + QString::fromStdString(szName)) return a;
  return nullptr;
}

bool TCurveCommands::QuantityShown(const std::string& szName) const {
  return !FHidden.count(szName);
}

void TCurveCommands::SetQuantityShown(const std::string& szName, bool bShown) {
  if (bShown)
    FHidden.erase(szName);
  else
    FHidden.insert(szName);
  if (QAction* a = QuantityItem(szName)) a->setChecked(bShown);
  // The fit of this quantity is greyed or enabled with it. FOnQuantities is left to the callers.
  UpdateFitItems();
}

bool TCurveCommands::HideNamed(const std::string& szLegendName) {
  const std::vector<std::string>& names = FLegend.CurveNames();
  QAction* angles[2] = {Angle1Curve, Angle2Curve};
  // The legend's first two names are the angle curves; the size check skips them when the legend
  // has fewer. Angles, fits, quantities, then the other controller: the first match wins.
  for (std::size_t k = 0; k < 2 && k < names.size(); ++k)
    if (szLegendName == names[k]) {
      angles[k]->setChecked(false);
      AnglesExecute();
      return true;
    }
  // Only that fit: the others stay.
  for (const TFitCurveLayer::TCurve& c : FFits.Curves())
    if (szLegendName == c.szName) {
      SetFitShown(c.szKey, false);
      FitsExecute();
      return true;
    }
  // FQuantityLegend and FQuantityNames come together from SetQuantities, so legend name k hides
  // quantity k.
  for (std::size_t k = 0; k < FQuantityLegend.size(); ++k)
    if (szLegendName == FQuantityLegend[k]) {
      SetQuantityShown(FQuantityNames[k], false);
      FOnQuantities();
      return true;
    }
  return FHideOther && FHideOther(szLegendName);
}

bool TCurveCommands::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == &H.Chart() && Event->type() == QEvent::MouseButtonPress && FLegend.Visible()) {
    auto* e = static_cast<QMouseEvent*>(Event);
    if (e->button() == Qt::LeftButton) {
      // The mouse position is scaled by the chart's pixel ratio before EntryAt, so it is in the
      // same pixel units the legend is looked up in.
      const double r = H.Chart().PixelRatio();
      const std::string name = FLegend.EntryAt(static_cast<std::int32_t>(e->position().x() * r),
                                               static_cast<std::int32_t>(e->position().y() * r));
      if (!name.empty()) {
        bool bHidden = false;
        RunWindowCommand(H, [&] { bHidden = HideNamed(name); });
        // The click is consumed only when a curve was hidden; otherwise the chart gets it as
        // usual.
        if (bHidden) return true;
      }
    }
  }
  return QObject::eventFilter(Watched, Event);
}
