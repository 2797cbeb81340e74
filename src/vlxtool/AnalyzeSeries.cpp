// vlxtool analyze --series: an experiment series without the window, its
// results table and the constant its recipe gives, as CSV or JSON.

#include "vlxtool/VlxTool.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "run/SeriesFile.h"
#include "vlxtool/OutputFields.h"

namespace {

// The fit and the constant below the table: one line each.
std::string CsvOutcome(const TSeriesOutcome& o, const TSeriesGraph& g) {
  // A blank line and a second header put the outcome under the results table as a separate table
  // with five columns, where unused fields stay empty so every row keeps the same number of
  // fields.
  std::string out = "\nquantity,value,u,unit,note\n";
  // Only the note column is filled: the name with its unit in parentheses, for example "L (m)", or
  // just the name when there is no unit.
  out += "x,,,," + CsvField(o.szXName + (o.szXUnit.empty() ? "" : " (" + o.szXUnit + ")")) + "\n";
  out += "y,,,," + CsvField(o.szYName + (o.szYUnit.empty() ? "" : " (" + o.szYUnit + ")")) + "\n";
  const TSeriesFit& F = o.Fit;
  const bool bPower = F.Model == TSeriesModel::smPowerLaw;
  // A fit that produced no result writes a single "fit" line with its reason instead of the lines
  // below.
  if (F) {
    // A power-law fit labels its slope as the exponent n and shows the prefactor K instead of the
    // intercept; the other models show slope and intercept. CsvValue leaves a value that is not
    // finite empty.
    out += std::string(bPower ? "exponent n," : "slope,") + CsvValue(F.Slope.dValue) + "," +
           CsvValue(F.Slope.dUncertainty) + ",," + CsvField(F.szMethod) + "\n";
    if (bPower)
      out += "prefactor K," + CsvValue(F.Prefactor.dValue) + "," +
             CsvValue(F.Prefactor.dUncertainty) + ",,\n";
    else
      out += "intercept," + CsvValue(F.Intercept.dValue) + "," +
             CsvValue(F.Intercept.dUncertainty) + ",,\n";
    // The point count goes into the note column, for example "12 points".
    out +=
        "chi2_per_dof," + CsvValue(F.dChi2PerDof) + ",,," + std::to_string(F.nPoints) + " points\n";
  } else {
    out += "fit,,,," + CsvField(F.Reason.Str()) + "\n";
  }
  // Without a recipe no constant lines are written. With a recipe but no constant, a single line
  // named after the recipe gives the reason.
  if (g.Recipe != TRecipe::rcNone) {
    // The note of each constant is its formula, followed by ": " and the reason when its value is
    // not known.
    if (o.Constant)
      for (const TConstant& c : o.Constant.aConstants)
        out += CsvField(c.szSymbol) + "," + CsvValue(c.Value.dValue) + "," +
               CsvValue(c.Value.dUncertainty) + "," + CsvField(c.szUnit) + "," +
               CsvField(c.Formula.Str() + (c.Value.Known() ? "" : ": " + c.Value.WhyNot.Str())) +
               "\n";
    else
      out += std::string(RecipeName(g.Recipe)) + ",,,," + CsvField(o.Constant.Reason.Str()) + "\n";
  }
  return out;
}

// Builds the JSON by plain concatenation. The columns are computed once, so every run object
// carries the same keys in the same order.
std::string JsonSeries(const std::string& szSeries, const TLoadedSeries& L, const TSeriesOutcome& o,
                       const std::vector<std::string>& aProblems) {
  const TExperimentSeries& S = L.Series;
  const std::vector<TSeriesColumn> columns = S.Columns();
  std::string out = "{\"series\": " + JsonString(szSeries) + ",\n \"parameters\": [";
  // Every element except the first is preceded by ", "; the arrays below follow the same pattern.
  for (std::size_t i = 0; i < S.Parameters.size(); ++i)
    out += std::string(i ? ", " : "") + "{\"name\": " + JsonString(S.Parameters[i].szName) +
           ", \"unit\": " + JsonString(S.Parameters[i].szUnit) + "}";
  out += "],\n \"runs\": [";
  for (std::size_t i = 0; i < S.Runs.size(); ++i) {
    const TSeriesRun& r = S.Runs[i];
    out += std::string(i ? ",\n  {" : "\n  {") + "\"name\": " + JsonString(r.szName) +
           ", \"file\": " + JsonString(DisplayFileName(r.szFile)) +
           ", \"range\": " + JsonString(RangeText(r).Str()) +
           ", \"included\": " + (r.bIncluded ? "true" : "false") + ",\n   \"columns\": {";
    // Text columns are written as JSON strings, and the others as quantity objects carrying the
    // unit of their column.
    for (std::size_t k = 0; k < columns.size(); ++k)
      out += std::string(k ? ", " : "") + JsonString(columns[k].szKey) + ": " +
             (columns[k].bText ? JsonString(S.CellText(r, columns[k]).Str())
                               : JsonQuantity(S.Cell(r, columns[k]), columns[k].szUnit));
    out += "}}";
  }
  // Each run that was left out while loading appears as a single line of text.
  out += "\n ],\n \"left_out\": [";
  for (std::size_t i = 0; i < aProblems.size(); ++i)
    out += std::string(i ? ", " : "") + JsonString(OneLine(aProblems[i]));
  const TSeriesFit& F = o.Fit;
  out += "],\n \"graph\": {\"x\": " + JsonString(o.szXName) +
         ", \"x_unit\": " + JsonString(o.szXUnit) + ", \"y\": " + JsonString(o.szYName) +
         ", \"y_unit\": " + JsonString(o.szYUnit) +
         ", \"model\": " + JsonString(SeriesModelName(F.Model)) + "},\n \"fit\": ";
  // Intercept and covariance are always written for a fit, and the prefactor only for a power law;
  // a failed fit becomes {"why": reason}.
  if (F)
    out +=
        "{\"slope\": " + JsonQuantity(F.Slope, "") +
        ", \"intercept\": " + JsonQuantity(F.Intercept, "") +
        ", \"covariance\": " + JsonNumber(F.dCovariance) +
        (F.Model == TSeriesModel::smPowerLaw ? ", \"prefactor\": " + JsonQuantity(F.Prefactor, "")
                                             : std::string()) +
        ", \"chi2_per_dof\": " + JsonNumber(F.dChi2PerDof) +
        ", \"points\": " + std::to_string(F.nPoints) + ", \"method\": " + JsonString(F.szMethod) +
        "}";
  else
    out += "{\"why\": " + JsonString(F.Reason.Str()) + "}";
  // The recipe name is written even when the recipe is rcNone, and "constants" is an empty array
  // when no constant came out.
  out += ",\n \"recipe\": " + JsonString(RecipeName(S.Graph.Recipe)) + ",\n \"constants\": [";
  if (o.Constant)
    for (std::size_t i = 0; i < o.Constant.aConstants.size(); ++i) {
      const TConstant& c = o.Constant.aConstants[i];
      out += std::string(i ? ", " : "") + "{\"symbol\": " + JsonString(c.szSymbol) +
             ", \"value\": " + JsonQuantity(c.Value, c.szUnit) +
             ", \"formula\": " + JsonString(c.Formula.Str()) + "}";
    }
  out += "]";
  // "constants_why" appears only when a recipe was set and gave no constant, matching the recipe
  // line of the CSV.
  if (S.Graph.Recipe != TRecipe::rcNone && !o.Constant)
    out += ", \"constants_why\": " + JsonString(o.Constant.Reason.Str());
  return out + "}\n";
}

} // namespace

// Returns VLXTOOL_FAILED when the series cannot be opened or the output cannot be written, and
// also when any run was left out, even though the output was still produced.
int AnalyzeSeries(const std::string& szSeries, bool bJson, const std::optional<std::string>& szOut,
                  std::ostream& Out, std::ostream& Err) {
  TLoadedSeries loaded;
  try {
    loaded = OpenSeriesFile(szSeries);
  } catch (const std::exception& e) {
    Err << "vlxtool: " << OneLine(e.what()) << "\n";
    return VLXTOOL_FAILED;
  }
  // Each problem stands for a run that was left out; the rest of the series is still evaluated and
  // written.
  for (const std::string& p : loaded.aProblems)
    Err << "vlxtool: " << OneLine(p) << " The run is left out of the series.\n";
  const TSeriesOutcome o = loaded.Series.Evaluate();
  const std::string text =
      bJson ? JsonSeries(szSeries, loaded, o, loaded.aProblems)
            : SeriesTableText(loaded.Series, ",", ".", false) + CsvOutcome(o, loaded.Series.Graph);
  // With -o, the text goes to the file and Out gets a single summary line such as "5 runs ->
  // out.csv", where the count covers every run in the series, whether included or not.
  if (szOut) {
    try {
      WriteFileAtomic(*szOut, text);
    } catch (const std::exception& e) {
      Err << "vlxtool: " << OneLine(e.what()) << "\n";
      return VLXTOOL_FAILED;
    }
    Out << loaded.Series.Runs.size() << " runs -> " << *szOut << "\n";
  } else {
    Out << text;
  }
  return loaded.aProblems.empty() ? VLXTOOL_OK : VLXTOOL_FAILED;
}
