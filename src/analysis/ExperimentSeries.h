#pragma once
// An experiment series: runs that differ by parameters the user varied (a
// length, a mass, a distance), each run's results from the analysis, the
// table of both, and the graph of one column against another with its fit and
// the constant a recipe draws from it. Plain C++: the window's Series dock and
// the batch tool share it.

#include "analysis/Analysis.h"
#include "analysis/SeriesRecipe.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct TSeriesParameter {
  std::string szName; // "L"
  std::string szUnit; // "m"
};

struct TSeriesRun {
  std::string szName;          // as the table shows it: the file's name or "run 3"
  std::string szFile;          // its acquisition file, empty while it has none
  std::vector<double> aValues; // one per parameter of the series, NaN while not typed
  bool bIncluded = true;       // false: in the table, left out of the fit
  // The time range analysed, s; NaN for the whole run.
  double dFrom = NO_VALUE;
  double dTo = NO_VALUE;
  bool bAnalysed = false;
  TMessage WhyNot; // why the run has no results (its range selects nothing)
  std::array<TAngleAnalysis, 2> aAngles;

  bool WholeRun() const { return std::isnan(dFrom) && std::isnan(dTo); }
};

// What a column of the table holds.
struct TSeriesColumn {
  std::string szKey;  // "p:L" for a parameter, "1:T", "2:tau", "1:fit:A" for results
  std::string szName; // "L", "T1", "tau2", "fit A1"
  std::string szUnit;
  int nParameter = -1;     // the parameter's index, or -1 for a result
  int nAngle = 0;          // 1 or 2 for a result
  // "T", "f", "A0", "tau", "delta", "Q", the damping law named ("law") and the dry and quadratic
  // laws' own parameters ("fall", "fallT", "invA"), or "fit:" and the parameter
  std::string szResult;
  bool bUncertain = false; // the value has an uncertainty of its own
  bool bText = false;      // a word, not a number (the law): CellText, and on no graph axis
};

// The graph of one column against another and what it measures.
struct TSeriesGraph {
  std::string szX; // column keys
  std::string szY;
  TAxisTransform X = TAxisTransform::atNone;
  TAxisTransform Y = TAxisTransform::atNone;
  TSeriesModel Model = TSeriesModel::smLine;
  TRecipe Recipe = TRecipe::rcNone;
  double dFactor = 1;    // the recipe's factor
  int nAmplitudeRun = 0; // the run whose half periods the amplitude recipe takes
};

struct TSeriesOutcome {
  std::vector<TSeriesPoint> aPoints; // one per run (the amplitude recipe: per half period)
  std::vector<int> aRuns;            // the run of each point, -1 for a half period
  std::string szXName, szXUnit, szYName, szYUnit;
  TSeriesFit Fit;
  TRecipeResult Constant;
};

class TExperimentSeries {
public:
  std::vector<TSeriesParameter> Parameters;
  std::vector<TSeriesRun> Runs;
  std::optional<TFitModel> RunFit; // a fit of each run's angles, whose parameters become columns
  TSeriesGraph Graph;

  // Adds a parameter; every run gets an empty value for it.
  void AddParameter(TSeriesParameter Parameter);
  void RemoveParameter(std::size_t nIndex);
  // The parameter's index by name, or -1.
  int ParameterIndex(const std::string& szName) const;
  // Makes each run's values as many as the parameters.
  void Normalise();

  std::vector<TSeriesColumn> Columns() const;
  std::optional<TSeriesColumn> Column(const std::string& szKey) const;
  // The run's value in the column: a parameter (exact, u = 0) or a result.
  TQuantity Cell(const TSeriesRun& Run, const TSeriesColumn& Column) const;
  // The word of a text column (the damping law named: "viscous", "dry", ...), empty for others.
  TMessage CellText(const TSeriesRun& Run, const TSeriesColumn& Column) const;

  // The graph's points, fit and constant.
  TSeriesOutcome Evaluate() const;
};

// Analyses the run's two angles (whole, or its range) as the analysis panel
// does, with the series' run fit; the run keeps the results.
void AnalyseSeriesRun(TSeriesRun& Run, const TSeries& Angle1, const TSeries& Angle2,
                      const std::optional<TFitModel>& Fit);

// "whole run" or "2.5 s to 12 s" (the range the run's results come from).
TMessage RangeText(const TSeriesRun& Run);

// The table as text: a header row, then one row per run (run, range, in the
// fit or not, each column's value and uncertainty), cells separated by
// szSeparator, szDecimal in place of the decimal point, empty cells for
// missing values. bTranslate puts the header's words through the installed
// translator (the window); the batch tool writes them in English.
std::string SeriesTableText(const TExperimentSeries& Series, const std::string& szSeparator,
                            const std::string& szDecimal, bool bTranslate);
