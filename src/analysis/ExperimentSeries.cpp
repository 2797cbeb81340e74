/*
 * Builds a table of an experiment's runs: typed parameter columns, then for each of the two angles
 * the result columns from each run's analysis, plus the run fit's parameters when a fit is set.
 * Columns defines the list and its keys, Cell and CellText read one run's entry for a column, and
 * Evaluate turns two chosen columns into graph points and fits them. AnalyseSeriesRun must fill a
 * run's per-angle analyses before its result cells hold values. SeriesTableText writes the whole
 * table as delimited text. Parameters and each run's aValues are kept the same length by
 * Normalise.
 */
#include "analysis/ExperimentSeries.h"

#include "analysis/TimeRange.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// One result column: the key it is read by in Cell and its unit.
struct TResultInfo {
  const char* szResult;
  const char* szUnit;
};

// The viscous law's tau, delta and Q, then the law named and the dry and quadratic laws' own
// parameters: the amplitude's fall per second and per period, the slope of 1/A.
const TResultInfo kResults[] = {
    {"T", "s"}, {"f", "Hz"}, {"A0", "deg"},     {"tau", "s"},     {"delta", ""},
    {"Q", ""},  {"law", ""}, {"fall", "deg/s"}, {"fallT", "deg"}, {"invA", "1/(deg s)"}};

// The column's name without its angle: the words the table's header shows.
std::string ResultTitle(const std::string& szResult) {
  // Maps result keys to header titles; every other key is its own title.
  if (szResult == "fallT") return "fall/T";
  if (szResult == "invA") return "1/A slope";
  return szResult;
}

// Appends the angle number, e.g. "tau" and 2 give "tau2", while "A0" and 1 give "A0_1".
std::string ResultName(const std::string& szResult, int nAngle) {
  const std::string n = std::to_string(nAngle);
  // "A0" followed by the angle would read as another number.
  return std::isdigit(static_cast<unsigned char>(szResult.back())) ? szResult + "_" + n
                                                                   : szResult + n;
}

// Null both when no fit was chosen and when the fit failed.
const TFitParameter* FitParameterOf(const TAngleAnalysis& A, const std::string& szName) {
  return A.Fit && *A.Fit ? A.Fit->Parameter(szName) : nullptr;
}

} // namespace

// Normalise then gives every run a NO_VALUE slot for the new parameter.
void TExperimentSeries::AddParameter(TSeriesParameter Parameter) {
  Parameters.push_back(std::move(Parameter));
  Normalise();
}

// An out-of-range index does nothing. Erasing the same position in every run keeps the remaining
// values under their own parameters.
void TExperimentSeries::RemoveParameter(std::size_t nIndex) {
  if (nIndex >= Parameters.size()) return;
  Parameters.erase(Parameters.begin() + std::ptrdiff_t(nIndex));
  for (TSeriesRun& r : Runs)
    if (nIndex < r.aValues.size()) r.aValues.erase(r.aValues.begin() + std::ptrdiff_t(nIndex));
  Normalise();
}

// Returns the first match, or -1 when no parameter has the name.
int TExperimentSeries::ParameterIndex(const std::string& szName) const {
  for (std::size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i].szName == szName) return int(i);
  return -1;
}

// resize pads runs with NO_VALUE or cuts them to the parameter count.
void TExperimentSeries::Normalise() {
  for (TSeriesRun& r : Runs)
    r.aValues.resize(Parameters.size(), NO_VALUE);
}

// Keys are "p:name" for parameters and "angle:result" for results, e.g. "1:tau" or "2:fit:x". The
// list is rebuilt on every call, in the order the table and the cells use.
std::vector<TSeriesColumn> TExperimentSeries::Columns() const {
  std::vector<TSeriesColumn> out;
  for (std::size_t i = 0; i < Parameters.size(); ++i) {
    TSeriesColumn c;
    c.szKey = "p:" + Parameters[i].szName;
    c.szName = Parameters[i].szName;
    c.szUnit = Parameters[i].szUnit;
    c.nParameter = int(i);
    out.push_back(c);
  }
  // The same result columns repeat for angle 1 and angle 2.
  for (int k = 1; k <= 2; ++k) {
    for (const TResultInfo& r : kResults) {
      TSeriesColumn c;
      c.szResult = r.szResult;
      c.szKey = std::to_string(k) + ":" + c.szResult;
      c.szName = ResultName(ResultTitle(c.szResult), k);
      c.szUnit = r.szUnit;
      c.nAngle = k;
      // The law column is text and so carries no uncertainty column.
      c.bText = c.szResult == "law";
      c.bUncertain = !c.bText;
      out.push_back(c);
    }
    if (!RunFit) continue;
    for (const std::string& p : FitParameterNames(*RunFit)) {
      TSeriesColumn c;
      c.szResult = "fit:" + p;
      c.szKey = std::to_string(k) + ":" + c.szResult;
      c.szName = "fit " + ResultName(p, k);
      c.nAngle = k;
      c.bUncertain = true;
      // The unit comes from the first run whose fit has this parameter; it stays empty when none
      // does.
      for (const TSeriesRun& run : Runs)
        if (const TFitParameter* fp = FitParameterOf(run.aAngles[std::size_t(k - 1)], p)) {
          c.szUnit = fp->szUnit;
          break;
        }
      out.push_back(c);
    }
  }
  return out;
}

// Searches a freshly built column list and returns a copy of the match.
std::optional<TSeriesColumn> TExperimentSeries::Column(const std::string& szKey) const {
  for (TSeriesColumn& c : Columns())
    if (c.szKey == szKey) return c;
  return std::nullopt;
}

// A typed parameter counts as exact, with zero uncertainty; a non-finite value reads as not typed.
TQuantity TExperimentSeries::Cell(const TSeriesRun& Run, const TSeriesColumn& Column) const {
  if (Column.nParameter >= 0) {
    const std::size_t i = std::size_t(Column.nParameter);
    const double v = i < Run.aValues.size() ? Run.aValues[i] : NO_VALUE;
    return std::isfinite(v)
               ? TQuantity::Of(v, 0)
               : TQuantity::None(TMessage(QT_TRANSLATE_NOOP("Analysis", "no value typed")));
  }
  // A column that is neither a parameter nor of angle 1 or 2 gives an unknown value with no
  // reason.
  if (Column.nAngle < 1 || Column.nAngle > 2) return TQuantity::None({});
  // An unanalysed run reports why, or "not analysed" when no reason was stored.
  if (!Run.bAnalysed)
    return TQuantity::None(
        Run.WhyNot.Empty() ? TMessage(QT_TRANSLATE_NOOP("Analysis", "not analysed")) : Run.WhyNot);
  const TAngleAnalysis& A = Run.aAngles[std::size_t(Column.nAngle - 1)];
  const std::string& r = Column.szResult;
  if (r == "T") return A.Period.Period;
  if (r == "f") return A.Period.Frequency;
  if (r == "A0") return A.Envelope.StartAmplitude;
  if (r == "tau") return A.Envelope.Tau;
  if (r == "delta") return A.Envelope.LogDecrement;
  if (r == "Q") return A.Envelope.QualityFactor;
  if (r == "fall") return A.Envelope.FallPerSecond;
  if (r == "fallT") return A.Envelope.FallPerPeriod;
  if (r == "invA") return A.Envelope.InverseAmplitudeSlope;
  // The law column has no number; its text becomes the reason of an unknown value.
  if (Column.bText) return TQuantity::None(CellText(Run, Column));
  // The four-character "fit:" prefix is cut off to get the parameter's name.
  if (r.rfind("fit:", 0) == 0) {
    if (!A.Fit) return TQuantity::None(TMessage(QT_TRANSLATE_NOOP("Analysis", "no fit chosen")));
    if (!*A.Fit) return TQuantity::None(A.Fit->Reason);
    if (const TFitParameter* p = A.Fit->Parameter(r.substr(4))) return p->Value;
  }
  return TQuantity::None({});
}

// Empty for number columns, out-of-range angles and unanalysed runs.
TMessage TExperimentSeries::CellText(const TSeriesRun& Run, const TSeriesColumn& Column) const {
  if (!Column.bText || Column.nAngle < 1 || Column.nAngle > 2 || !Run.bAnalysed) return {};
  const TEnvelopeResult& E = Run.aAngles[std::size_t(Column.nAngle - 1)].Envelope;
  return TMessage(DampingLawName(E.BestLaw));
}

TSeriesOutcome TExperimentSeries::Evaluate() const {
  TSeriesOutcome out;
  const TSeriesGraph& G = Graph;
  const bool bFree = G.Recipe == TRecipe::rcNone || G.Recipe == TRecipe::rcSlopeFactor;
  // The amplitude recipe plots one run's half-period results rather than one point per run, so
  // each point's run index is -1.
  if (G.Recipe == TRecipe::rcAmplitude) {
    const TRecipeGraph rg = RecipeGraph(G.Recipe, {}, {});
    out.szXName = rg.szXName;
    out.szXUnit = rg.szXUnit;
    out.szYName = rg.szYName;
    out.szYUnit = rg.szYUnit;
    const std::optional<TSeriesColumn> y = Column(G.szY);
    // The angle comes from the y column, and defaults to 1 when it names none.
    const int nAngle = y && y->nAngle ? y->nAngle : 1;
    if (G.nAmplitudeRun >= 0 && std::size_t(G.nAmplitudeRun) < Runs.size() &&
        Runs[std::size_t(G.nAmplitudeRun)].bAnalysed) {
      const TPeriodResult& period =
          Runs[std::size_t(G.nAmplitudeRun)].aAngles[std::size_t(nAngle - 1)].Period;
      out.aPoints = HalfPeriodPoints(period);
      out.aRuns.assign(out.aPoints.size(), -1);
      out.Fit = HalfPeriodFit(period);
    } else {
      const bool bRun = G.nAmplitudeRun >= 0 && std::size_t(G.nAmplitudeRun) < Runs.size();
      out.Fit.Fail(bRun && !Runs[std::size_t(G.nAmplitudeRun)].WhyNot.Empty()
                       ? Runs[std::size_t(G.nAmplitudeRun)].WhyNot
                       : TMessage(QT_TRANSLATE_NOOP("Analysis", "not analysed")));
    }
    out.Constant = ApplyRecipe(G.Recipe, out.Fit, G.dFactor);
    return out;
  }
  const std::optional<TSeriesColumn> x = Column(G.szX);
  std::optional<TSeriesColumn> y = Column(G.szY);
  TSeriesModel model = G.Model;
  // A fixed recipe replaces the chosen y column and model with the recipe's own result, for the
  // same angle.
  if (!bFree) {
    // The recipe's result, of the angle the graph's y column names.
    const TRecipeGraph rg = RecipeGraph(G.Recipe, x ? x->szName : "", x ? x->szUnit : "");
    const int nAngle = y && y->nAngle ? y->nAngle : 1;
    y = Column(std::to_string(nAngle) + ":" + rg.szResult);
    model = rg.Model;
    out.szXName = rg.szXName;
    out.szXUnit = rg.szXUnit;
    out.szYName = rg.szYName;
    if (y) {
      out.szYName =
          G.Recipe == TRecipe::rcPhysicalPendulum ? rg.szYName : TransformedName(rg.Y, y->szName);
    }
    out.szYUnit = rg.szYUnit;
  } else {
    if (x) {
      out.szXName = TransformedName(G.X, x->szName);
      out.szXUnit = TransformedUnit(G.X, x->szUnit);
    }
    if (y) {
      out.szYName = TransformedName(G.Y, y->szName);
      out.szYUnit = TransformedUnit(G.Y, y->szUnit);
    }
  }
  // Both the fit and the constant fail with the same reason, so the graph shows why it is empty.
  if (!x || !y) {
    out.Fit.Fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "choose the columns of the graph")));
    out.Constant.Fail(out.Fit.Reason);
    return out;
  }
  // Runs left out of the fit still get a point, flagged through bIncluded; aRuns maps each point
  // back to its run.
  for (std::size_t i = 0; i < Runs.size(); ++i) {
    const TQuantity xv = Cell(Runs[i], *x), yv = Cell(Runs[i], *y);
    TSeriesPoint p;
    if (bFree) {
      const TQuantity xt = TransformQuantity(G.X, xv), yt = TransformQuantity(G.Y, yv);
      p.dX = xt.dValue;
      p.dY = yt.dValue;
      p.dUncertaintyY = yt.dUncertainty;
    } else {
      // Only the x value is passed on, so the x uncertainty does not reach recipe points.
      p = RecipePoint(G.Recipe, xv.dValue, yv, G.X, G.Y);
    }
    p.bIncluded = Runs[i].bIncluded;
    out.aPoints.push_back(p);
    out.aRuns.push_back(int(i));
  }
  out.Fit = FitSeries(out.aPoints, model);
  std::string szSlopeUnit;
  // The slope unit is "y/(x)". For example, y "s^2" and x "m" give "s^2/(m)"; with no y unit it
  // becomes "1/(x)".
  if (!out.szYUnit.empty() || !out.szXUnit.empty())
    szSlopeUnit = (out.szYUnit.empty() ? "1" : out.szYUnit) +
                  (out.szXUnit.empty() ? "" : "/(" + out.szXUnit + ")");
  out.Constant = ApplyRecipe(G.Recipe, out.Fit, G.dFactor, szSlopeUnit);
  return out;
}

// Derivatives and the spectrum are switched off, as the table needs neither.
void AnalyseSeriesRun(TSeriesRun& Run, const TSeries& Angle1, const TSeries& Angle2,
                      const std::optional<TFitModel>& Fit) {
  TAnalysisOptions options;
  options.bDerivatives = false;
  options.bSpectrum = false;
  options.Fit = Fit;
  // The run is reset first, so any failure leaves it unanalysed with a reason.
  Run.bAnalysed = false;
  Run.WhyNot = {};
  const TSeries* whole[2] = {&Angle1, &Angle2};
  for (std::size_t k = 0; k < 2; ++k) {
    TSeries range;
    // If either angle's range cannot be selected, all angle results are cleared, including one
    // already computed for angle 1.
    if (TMessage why = SelectTimeRange(*whole[k], Run.dFrom, Run.dTo, range); !why.Empty()) {
      Run.WhyNot = why;
      Run.aAngles = {};
      return;
    }
    Run.aAngles[k] = AnalyseAngle(range, options);
  }
  Run.bAnalysed = true;
}

// Marker times are given to six significant digits.
TMessage RangeText(const TSeriesRun& Run) {
  if (Run.WholeRun()) return TMessage(QT_TRANSLATE_NOOP("Analysis", "whole run"));
  return TMessage(QT_TRANSLATE_NOOP("Analysis", "markers, %1 s to %2 s"))
      .Number(Run.dFrom, 6)
      .Number(Run.dTo, 6);
}

namespace {

// Replaces every '.' in the text, not only those in numbers.
std::string Decimal(const std::string& sz, const std::string& szDecimal) {
  std::string out;
  for (char c : sz)
    out += c == '.' ? szDecimal : std::string(1, c);
  return out;
}

// A non-finite number becomes an empty cell.
std::string Value(double d, const std::string& szDecimal) {
  return std::isfinite(d) ? Decimal(FormatNumber(d, 10), szDecimal) : std::string();
}

// A cell that holds the separator, a quote or a line end is quoted.
std::string Cell(const std::string& sz, const std::string& szSeparator) {
  if (sz.find(szSeparator) == std::string::npos && sz.find_first_of("\"\r\n") == std::string::npos)
    return sz;
  // Quotes inside the cell are doubled, e.g. a"b is written as "a""b".
  std::string out = "\"";
  for (char c : sz)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

} // namespace

// The header puts a u(...) column after each uncertain column, and each row pushes cells in the
// same order, so values line up with their headers.
std::string SeriesTableText(const TExperimentSeries& Series, const std::string& szSeparator,
                            const std::string& szDecimal, bool bTranslate) {
  auto word = [&](const char* szPattern) {
    const TMessage m(szPattern);
    // Without translation the untranslated message text is written.
    return bTranslate ? m.Text(szDecimal) : m.Str();
  };
  auto withUnit = [](const std::string& szName, const std::string& szUnit) {
    return szUnit.empty() ? szName : szName + " (" + szUnit + ")";
  };
  const std::vector<TSeriesColumn> columns = Series.Columns();
  std::vector<std::string> header = {word(QT_TRANSLATE_NOOP("Analysis", "run")),
                                     word(QT_TRANSLATE_NOOP("Analysis", "range")),
                                     word(QT_TRANSLATE_NOOP("Analysis", "in fit"))};
  for (const TSeriesColumn& c : columns) {
    header.push_back(withUnit(c.szName, c.szUnit));
    if (c.bUncertain) header.push_back(withUnit("u(" + c.szName + ")", c.szUnit));
  }
  std::string out;
  // Writes each cell, quoted where needed, joined by the separator, and ends the line.
  auto row = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      out += (i ? szSeparator : std::string()) + Cell(cells[i], szSeparator);
    out += "\n";
  };
  row(header);
  for (const TSeriesRun& r : Series.Runs) {
    const TMessage range = RangeText(r);
    std::vector<std::string> cells = {
        r.szName, bTranslate ? range.Text(szDecimal) : Decimal(range.Str(), szDecimal),
        word(r.bIncluded ? QT_TRANSLATE_NOOP("Analysis", "yes")
                         : QT_TRANSLATE_NOOP("Analysis", "no"))};
    for (const TSeriesColumn& c : columns) {
      // Text cells get no uncertainty cell, which matches the header because such columns are
      // never uncertain.
      if (c.bText) {
        const TMessage m = Series.CellText(r, c);
        cells.push_back(bTranslate ? m.Text(szDecimal) : m.Str());
        continue;
      }
      const TQuantity q = Series.Cell(r, c);
      cells.push_back(Value(q.dValue, szDecimal));
      if (c.bUncertain) cells.push_back(Value(q.dUncertainty, szDecimal));
    }
    row(cells);
  }
  return out;
}
