#pragma once
// An experiment set-up: what a teacher prepares once and a class opens, a small JSON file
// (QJsonDocument): the run length, the starting-angle phase, the curves shown, the quantity on
// the horizontal axis, the calculated quantities and their constants, the fit chosen and the
// fits hidden, the rule
// of each angle's zero and the text size. Reading checks everything before giving anything
// back, so a damaged or foreign file changes nothing.

#include "analysis/AngleZero.h"
#include "analysis/Quantities.h"

#include <string>
#include <vector>

struct TExperimentSetup {
  double dTotalTime = 10;      // s, 1 … 2500
  bool bStartingAngle = false; // the delay button
  // The curves shown, by name: "theta1", "theta2", "omega1", "omega2", "alpha1", "alpha2",
  // and the names of calculated quantities.
  std::vector<std::string> aCurves = {"theta1", "theta2"};
  // What the horizontal axis shows: "t", a sample variable or a quantity's name.
  std::string szPlotAgainst = "t";
  TQuantitySet Quantities;
  // "none", "line", "parabola", "sine", "damped sine", "exponential".
  std::string szFit = "none";
  // The fitted curves: all of them on or off, and those hidden on their own ("theta1",
  // "theta2", a quantity's name). Written only when they are not the default, so that a set-up
  // that leaves the fits shown reads and writes as before.
  bool bFitCurves = true;
  std::vector<std::string> aHiddenFits;
  TZeroRule Zero[2] = {TZeroRule::zrRaw, TZeroRule::zrRaw};
  int nTextSize = 0; // 0 normal, 1 large, 2 very large
  bool operator==(const TExperimentSetup&) const = default;
};

// The file's bytes (UTF-8 JSON, indented).
std::string SetupBytes(const TExperimentSetup& Setup);
// Writes them through the checked writer.
void WriteSetup(const std::string& szFileName, const TExperimentSetup& Setup);
// Reads a set-up; throws EInOutError naming the file and the reason when it cannot be read,
// is not a set-up of this program, or holds a value out of its range.
TExperimentSetup ReadSetup(const std::string& szFileName);
// The same from bytes; szFileName only names the file in the error.
TExperimentSetup SetupFromBytes(const std::string& szBytes, const std::string& szFileName);
