#pragma once
// View > Angle zero: for each angle, "Raw" (as the board measured it, the default), "Zero here"
// (its value at the first vertical marker taken as zero) or "Zero at rest" (the rest level the
// analysis finds). The chart draws the angle less its zero, and the table, Copy data, the
// analysis panel, the calculated quantities and the CSV export take the angles as shown; the
// acquisition file and the other exports keep the recorded samples. Each run of the session
// keeps its own zero; new data (a run, a file) gets one by the rules chosen.
#include "analysis/AngleZero.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class TWindowHost;

class TZeroCommands : public QObject {
public:
  // OnChanged: a zero changed (the chart's shift is already set): the views that show the
  // angles follow.
  TZeroCommands(TWindowHost& Host, QMenu& View, std::function<void()> OnChanged);

  QMenu* Zero1;
  QAction* Raw[2];
  QAction* Here[2];
  QAction* AtRest[2];

  // The user's choice for angle k (0 or 1). "Zero here" needs the vertical markers, and a
  // rule that finds no zero (no rest level) is refused with the reason; nothing changes then.
  void SetRule(int k, TZeroRule Rule);
  TZeroRule Rule(int k) const { return FRule[k]; }
  // The rules, as a set-up gives them: applied to the data shown at once, where they find a
  // zero.
  void SetRules(TZeroRule Rule1, TZeroRule Rule2);
  const TAngleZero& Zero(int k) const { return FZero[k]; }
  // True when both angles are shown as recorded.
  bool AllRaw() const;
  // Angle k's samples as shown (the recorded ones less the zero), as long as the recorded
  // series.
  std::span<const double> Angle(int k) const;
  // "Angle 1" or "Angle 1, zero at 32.5°": how the legend and the column headers name it.
  std::string AngleName(int k) const;
  // After each refresh: a run being recorded is shown as measured; new data takes its zero.
  void Update();

private:
  TAngleZero Find(int k, TZeroRule Rule, TMessage* Why) const;
  // What tells the runs apart: their recorded samples (a run shown again, a file opened again
  // are the same data and keep their zero).
  static std::uint64_t DataKey();
  void Apply(bool bChanged);
  void ShowChecks();

  TWindowHost& H;
  std::function<void()> FOnChanged;
  TZeroRule FRule[2] = {TZeroRule::zrRaw, TZeroRule::zrRaw};
  TAngleZero FZero[2];
  std::vector<double> FShown[2];
  std::map<std::uint64_t, std::pair<TAngleZero, TAngleZero>> FKept; // by run
  std::uint64_t nKey = 0;                                            // of the data shown
  std::uint64_t nVersion = ~std::uint64_t{0};
};
