/*
 * Lets the user pick, for each of the two recorded angles, the zero taken off its samples (raw, at
 * the first vertical marker, or at rest), and keeps the chart, the menu checks and the shown
 * samples in step with that choice. A menu action calls SetRule, which checks the request, finds
 * the zero with Find and rebuilds the shown angles through Apply. After each refresh the window
 * calls Update, which finds the data's key and restores the zero kept for that key or finds a new
 * one from the chosen rules. FRule holds the choices, FZero the zeros in use, FShown the corrected
 * samples, and FKept the zeros per data key.
 */
#include "ui/ZeroCommands.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Index 0 gives angle 1's samples; any other index gives angle 2's.
const TDataArray& Recorded(int k) {
  return k == 0 ? aDataAngle1 : aDataAngle2;
}

// The offset as the legend and the headers write it: up to 4 significant digits after the
// point, a point whatever the language (the legend is the same in every language).
std::string OffsetText(double d) {
  char buf[32];
  // %.4g keeps four significant digits in all: 32.5 gives "32.5" and 123.456 gives "123.5".
  std::snprintf(buf, sizeof buf, "%.4g", d);
  return buf;
}

} // namespace

TZeroCommands::TZeroCommands(TWindowHost& Host, QMenu& View, std::function<void()> OnChanged)
    : H(Host), FOnChanged(std::move(OnChanged)) {
  Zero1 = View.addMenu(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Angle &zero")));
  Zero1->setObjectName(QStringLiteral("Zero1"));
  // Object names for each angle's three items, in the order Raw, Here, At rest.
  static const char* const kNames[2][3] = {{"Zero1Raw", "Zero1Here", "Zero1Rest"},
                                           {"Zero2Raw", "Zero2Here", "Zero2Rest"}};
  for (int k = 0; k < 2; ++k) {
    if (k) Zero1->addSeparator();
    Zero1->addSection(k == 0 ? WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Angle 1"))
                             : WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Angle 2")));
    // One exclusive group per angle, so each angle has one rule checked at a time. The group is
    // parented to this object.
    auto* group = new QActionGroup(this);
    auto item = [&](const char* name, const char* caption, TZeroRule rule) {
      QAction* a = NewMenuItem(*Zero1, name, caption, true);
      group->addAction(a);
      // k and rule are captured by value, so each item keeps its own angle after the loop moves
      // on.
      BindCommand(H, this, a, [this, k, rule] { SetRule(k, rule); });
      return a;
    };
    Raw[k] = item(kNames[k][0], QT_TRANSLATE_NOOP("TfrmMain", "Raw"), TZeroRule::zrRaw);
    Here[k] = item(kNames[k][1], QT_TRANSLATE_NOOP("TfrmMain", "Zero here"), TZeroRule::zrHere);
    AtRest[k] =
        item(kNames[k][2], QT_TRANSLATE_NOOP("TfrmMain", "Zero at rest"), TZeroRule::zrAtRest);
  }
  // The first checks follow FZero, not FRule.
  ShowChecks();
}

std::uint64_t TZeroCommands::DataKey() {
  // Seeded with angle 1's length, then every sample of both angles is mixed in. Equal samples give
  // equal keys, so the same run opened again finds its kept zero.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ aDataAngle1.size();
  for (const TDataArray* a : {&aDataAngle1, &aDataAngle2})
    for (const double d : *a) {
      std::uint64_t u;
      // The double's bit pattern is copied into an integer, so 0.0 and -0.0 mix differently.
      std::memcpy(&u, &d, sizeof u);
      h = (h ^ u) * 0x100000001B3ull;
      h ^= h >> 29;
    }
  return h;
}

bool TZeroCommands::AllRaw() const {
  return FZero[0].Rule == TZeroRule::zrRaw && FZero[1].Rule == TZeroRule::zrRaw;
}

TAngleZero TZeroCommands::Find(int k, TZeroRule Rule, TMessage* Why) const {
  const TSignal& s = *H.Chart().Signal();
  // A negative sample count counts as 0, and the series never runs past the recorded array. With
  // no samples the start time is 0.
  const std::size_t n = std::min(std::size_t(std::max(s.NbSamples(), 0)), Recorded(k).size());
  TSeries series;
  series.Values = std::span<const double>(Recorded(k).data(), n);
  series.dTimeStep = dTimeStep;
  series.dStartTime = n > 0 ? s.XData[0][0] : 0;
  // "Here" is the first vertical marker; for new data without the markers, its start.
  const auto markers = H.TimeMarkers();
  // With no markers the start of the series stands for "here". SetRule refuses "Zero here" in that
  // case before it gets this far.
  return FindAngleZero(series, Rule, markers ? markers->first : series.dStartTime, Why);
}

void TZeroCommands::SetRule(int k, TZeroRule Rule) {
  if (H.Recording()) {
    // The exclusive group has already moved the check to the clicked item. ShowChecks puts it back
    // on the rule in use before the refusal.
    ShowChecks();
    throw std::runtime_error(
        WindowText(QT_TRANSLATE_NOOP("TfrmMain", "The zero of an angle is chosen after the run."))
            .toStdString());
  }
  if (Rule == TZeroRule::zrHere && !H.TimeMarkers()) {
    ShowChecks();
    throw std::runtime_error(
        WindowText(QT_TRANSLATE_NOOP("TfrmMain", "\"Zero here\" takes the angle at the first "
                                                 "vertical marker: switch the vertical markers on "
                                                 "and place it first."))
            .toStdString());
  }
  TMessage why;
  const TAngleZero z = Find(k, Rule, &why);
  // Find reports a failure by returning a zero with another rule and by filling why. The reason is
  // written with the locale's decimal point.
  if (z.Rule != Rule) {
    ShowChecks();
    throw std::runtime_error(
        WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Angle %1 keeps its zero: %2."))
            .arg(k + 1)
            .arg(QString::fromStdString(why.Text(QString(QLocale().decimalPoint()).toStdString())))
            .toStdString());
  }
  FRule[k] = Rule;
  FZero[k] = z;
  // The chosen zeros are kept under the key of the data shown, so this data gets them back when it
  // is shown again.
  FKept[nKey] = {FZero[0], FZero[1]};
  Apply(true);
}

void TZeroCommands::SetRules(TZeroRule Rule1, TZeroRule Rule2) {
  FRule[0] = Rule1;
  FRule[1] = Rule2;
  // The data shown takes the rules now, whatever it kept.
  FKept.erase(nKey);
  // An impossible version makes the next Update recompute even if the data has not changed.
  nVersion = ~std::uint64_t{0};
  Update();
}

void TZeroCommands::Update() {
  if (H.Recording()) {
    // A run being recorded is shown as the board measures it.
    if (!AllRaw()) {
      // While recording, the zeros are reset only if one is not raw, so a raw run is not redrawn
      // on every refresh.
      FZero[0] = FZero[1] = {};
      Apply(false);
    }
    nVersion = ~std::uint64_t{0};
    return;
  }
  // The same data version means nothing to do. The zeros are recomputed only once per new version.
  if (nVersion == H.DataVersion()) return;
  nVersion = H.DataVersion();
  const TAngleZero before[2] = {FZero[0], FZero[1]};
  nKey = DataKey();
  const std::uint64_t key = nKey;
  if (const auto kept = FKept.find(key); kept != FKept.end()) {
    FZero[0] = kept->second.first;
    FZero[1] = kept->second.second;
  } else {
    for (int k = 0; k < 2; ++k) FZero[k] = Find(k, FRule[k], nullptr);
    // All-raw results are not kept, so raw data keeps following the rules a later SetRules gives.
    if (!AllRaw()) FKept[key] = {FZero[0], FZero[1]};
  }
  // The samples may be new even with the same zero: the shown angles are made again.
  Apply(!(FZero[0] == before[0] && FZero[1] == before[1]));
}

void TZeroCommands::Apply(bool bChanged) {
  TSignal& s = *H.Chart().Signal();
  for (int k = 0; k < 2; ++k) {
    // The chart's curve is shifted by the offset, and FShown gets the corrected samples that Angle
    // returns. Raw clears FShown and shifts by 0.
    s.SetCurveShift(k, FZero[k].Rule == TZeroRule::zrRaw ? 0.0 : FZero[k].dOffset);
    if (FZero[k].Rule == TZeroRule::zrRaw)
      FShown[k].clear();
    else
      ApplyAngleZero(Recorded(k), FZero[k], FShown[k]);
  }
  ShowChecks();
  if (!bChanged) return;
  // Only a real change tells the views and repaints. The chart is not repainted during a run.
  FOnChanged();
  if (!H.InRun()) H.Chart().Paint2D();
}

void TZeroCommands::ShowChecks() {
  for (int k = 0; k < 2; ++k) {
    // What is shown: a rule that found no zero in these data shows them raw.
    Raw[k]->setChecked(FZero[k].Rule == TZeroRule::zrRaw);
    Here[k]->setChecked(FZero[k].Rule == TZeroRule::zrHere);
    AtRest[k]->setChecked(FZero[k].Rule == TZeroRule::zrAtRest);
  }
}

std::span<const double> TZeroCommands::Angle(int k) const {
  if (FZero[k].Rule == TZeroRule::zrRaw) return Recorded(k);
  return FShown[k];
}

std::string TZeroCommands::AngleName(int k) const {
  const std::string name = k == 0 ? "Angle 1" : "Angle 2";
  if (FZero[k].Rule == TZeroRule::zrRaw) return name;
  return name + ", zero at " + OffsetText(FZero[k].dOffset) + "\u00B0";
}
