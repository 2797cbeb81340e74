// vlxtool analyze: one row per run and per angle, as CSV or JSON, so that a
// class's runs go into one table.

#include "vlxtool/VlxTool.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "analysis/Analysis.h"
#include "analysis/TimeRange.h"
#include "base/CheckedFile.h"
#include "chart/Chart2D.h"
#include "files/ExportCsv.h"
#include "run/MainGraphSetup.h"
#include "vlxtool/OutputFields.h"

#include <sstream>

namespace {

const char* const kAnalyzeHelp =
    "Usage: vlxtool analyze [--from S] [--to S] [--fit MODEL] [--json] [-o OUT] FILE...\n"
    "       vlxtool analyze --series SERIES.json [--json] [-o OUT]\n"
    "\n"
    "Analyses each angle of each run over the points the exports write (all but\n"
    "the last): the period T and its uncertainty u(T) from the crossings of the\n"
    "rest level, the frequency f, the amplitude at the start of the range, the\n"
    "time constant tau of the decay with u(tau), the logarithmic decrement delta,\n"
    "the quality factor Q, and the damping law the amplitudes follow best\n"
    "(viscous, dry, quadratic or undecided); then the spectrum's two strongest\n"
    "peaks f1, f2 with u(f) and their amplitudes A1, A2 (none for a range that\n"
    "does not oscillate) and the beat period of two close ones. A quantity that\n"
    "cannot be measured is left empty and the note column says why. A fit whose\n"
    "residuals are not compatible with the noise, or whose amplitude, period or\n"
    "time constant is lost in its uncertainty, has fit_describes_data \"no\" and\n"
    "the note \"the model does not describe the data\" with the reason.\n"
    "\n"
    "tau, delta and Q are the viscous law's; when another law is named, the note\n"
    "says so. After the note: the period at the start and at the end of the\n"
    "range and the period extrapolated to zero amplitude, when the period changes\n"
    "over the range (the note says so); the dry law's fall of the amplitude per\n"
    "second and per period; the quadratic law's slope of 1/A. A run whose\n"
    "amplitude does not decrease measurably has none of the laws' results.\n"
    "\n"
    "Options:\n"
    "  --from S, --to S  the time range in seconds (default: the whole run)\n"
    "  --fit MODEL       adds a least-squares fit: line, parabola, sine,\n"
    "                    damped-sine or exponential (t from the range's start)\n"
    "  --json            JSON instead of CSV, with how each value was computed\n"
    "  -o OUT            the output file (default: standard output)\n"
    "  --series FILE     an experiment series (File > Save series in the window):\n"
    "                    one row per run with its parameters and each angle's\n"
    "                    results over the run's range, then the graph's fit and\n"
    "                    the constant of its recipe. A run that is missing or\n"
    "                    damaged is named and left out; the exit code is then 1.\n"
    "\n"
    "A damaged file is reported and the others are still analysed; the exit code\n"
    "is then 1.\n";

// One output row: one file and one angle (1 or 2), the part of the series in the time range, and
// its analysis.
struct TRow {
  std::string szFile;
  int nAngle = 0;
  TSeries Series;
  TAngleAnalysis A;
};

// Why the row's quantities are missing, once each.
std::string Note(const TRow& r) {
  std::vector<std::string> notes;
  // Empty reasons are skipped, and a reason given twice is written once. The reasons are joined
  // with "; ".
  auto add = [&](const std::string& sz) {
    if (!sz.empty() && std::find(notes.begin(), notes.end(), sz) == notes.end())
      notes.push_back(sz);
  };
  if (!r.A.Period.Period.Known()) add("T: " + r.A.Period.Period.WhyNot.Str());
  if (r.A.Period.Changes()) add("T: " + r.A.Period.Trend.Str());
  if (!r.A.Envelope.Tau.Known()) add("tau: " + r.A.Envelope.Tau.WhyNot.Str());
  if (r.A.Envelope.BestLaw == TDampingLaw::dlUndecided) add("law: " + r.A.Envelope.LawReason.Str());
  if (r.A.Envelope.BestLaw == TDampingLaw::dlDry || r.A.Envelope.BestLaw == TDampingLaw::dlQuadratic)
    add("tau, delta, Q: of the viscous law, not of the law named");
  if (!r.A.Spectrum) add("spectrum: " + r.A.Spectrum.Reason.Str());
  // A fit that was asked for but failed gives its reason. A fit that ran but does not describe the
  // data gives its misfit.
  if (r.A.Fit && !*r.A.Fit) add("fit: " + r.A.Fit->Reason.Str());
  if (r.A.Fit && *r.A.Fit && !r.A.Fit->bDescribesData) add("fit: " + r.A.Fit->Misfit.Str());
  std::string out;
  for (const std::string& n : notes)
    out += (out.empty() ? "" : "; ") + n;
  return out;
}

std::string CsvTable(const std::vector<TRow>& rows, const std::optional<TFitModel>& Fit) {
  std::string out = "file,angle,N,T_s,u_T_s,f_Hz,A0_deg,tau_s,u_tau_s,delta,Q,damping_law,"
                    "f1_Hz,u_f1_Hz,A1_deg,f2_Hz,u_f2_Hz,A2_deg,beat_s,u_beat_s";
  std::vector<std::string> names;
  // Fit columns appear only with --fit. The names come from the model, so every row has the same
  // columns, each parameter's value followed by its uncertainty.
  if (Fit) {
    out += ",fit";
    names = FitParameterNames(*Fit);
    for (const std::string& n : names)
      out += ",fit_" + n + ",u_fit_" + n;
    out += ",fit_rmse,fit_chi2_per_dof,fit_describes_data";
  }
  // The 20 columns before the fit and the 12 after the note match, one for one, what each row
  // writes below.
  out += ",note";
  // Added after the note, so that the columns before stay where they were.
  out += ",T_start_s,u_T_start_s,T_end_s,u_T_end_s,T0_s,u_T0_s"
         ",dry_fall_deg_s,u_dry_fall_deg_s,dry_fall_deg_per_period,u_dry_fall_deg_per_period,"
         "quadratic_slope_per_deg_s,u_quadratic_slope_per_deg_s\n";
  for (const TRow& r : rows) {
    const TPeriodResult& P = r.A.Period;
    const TEnvelopeResult& E = r.A.Envelope;
    out += CsvField(r.szFile) + "," + std::to_string(r.nAngle) + "," +
           std::to_string(r.Series.Size()) + "," + CsvValue(P.Period.dValue) + "," +
           CsvValue(P.Period.dUncertainty) + "," + CsvValue(P.Frequency.dValue) + "," +
           CsvValue(E.StartAmplitude.dValue) + "," + CsvValue(E.Tau.dValue) + "," +
           CsvValue(E.Tau.dUncertainty) + "," + CsvValue(E.LogDecrement.dValue) + "," +
           CsvValue(E.QualityFactor.dValue) + "," + DampingLawName(E.BestLaw);
    // The spectrum's peaks, the strongest first, and the beat of the two.
    const TSpectrumResult& Sp = r.A.Spectrum;
    // Both peak slots are always written. With one peak, f2, u_f2 and A2 are left empty.
    for (std::size_t k = 0; k < 2; ++k) {
      const TSpectrumPeak* pk = k < Sp.aPeaks.size() ? &Sp.aPeaks[k] : nullptr;
      out += "," + (pk ? CsvValue(pk->Frequency.dValue) : "") + "," +
             (pk ? CsvValue(pk->Frequency.dUncertainty) : "") + "," +
             (pk ? CsvValue(pk->dAmplitude) : "");
    }
    out += "," + CsvValue(Sp.BeatPeriod.dValue) + "," + CsvValue(Sp.BeatPeriod.dUncertainty);
    if (Fit) {
      out += std::string(",") + FitModelName(*Fit);
      for (const std::string& n : names) {
        // A parameter that the fit does not have leaves its two cells empty.
        const TFitParameter* p = r.A.Fit ? r.A.Fit->Parameter(n) : nullptr;
        out += "," + (p ? CsvValue(p->Value.dValue) : "") + "," +
               (p ? CsvValue(p->Value.dUncertainty) : "");
      }
      const TFitResult& F = *r.A.Fit;
      out += "," + CsvValue(F.dRmse) + "," + CsvValue(F.dChi2PerDof) + "," +
             (F ? (F.bDescribesData ? "yes" : "no") : "");
    }
    out += "," + CsvField(Note(r));
    // Six quantities, each with its uncertainty: the 12 columns named last in the header.
    for (const TQuantity* q : {&P.StartPeriod, &P.EndPeriod, &P.ZeroAmplitudePeriod,
                               &E.FallPerSecond, &E.FallPerPeriod, &E.InverseAmplitudeSlope})
      out += "," + CsvValue(q->dValue) + "," + CsvValue(q->dUncertainty);
    out += "\n";
  }
  return out;
}

std::string JsonTable(const std::vector<TRow>& rows) {
  std::string out = "{\"runs\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TRow& r = rows[i];
    const TPeriodResult& P = r.A.Period;
    const TEnvelopeResult& E = r.A.Envelope;
    // Each run after the first begins with a comma and a new line.
    out += i ? ",\n  {" : "\n  {";
    // from_s and to_s are the ends of the selected range, not of the whole run.
    out += "\"file\": " + JsonString(r.szFile) + ", \"angle\": " + std::to_string(r.nAngle) +
           ", \"N\": " + std::to_string(r.Series.Size()) +
           ", \"from_s\": " + JsonNumber(r.Series.dStartTime) +
           ", \"to_s\": " + JsonNumber(r.Series.EndTime()) +
           ",\n   \"period\": " + JsonQuantity(P.Period, "s") +
           ",\n   \"frequency\": " + JsonQuantity(P.Frequency, "Hz") +
           ",\n   \"start_amplitude\": " + JsonQuantity(E.StartAmplitude, "deg") +
           ",\n   \"tau\": " + JsonQuantity(E.Tau, "s") +
           ",\n   \"log_decrement\": " + JsonQuantity(E.LogDecrement, "") +
           ",\n   \"quality_factor\": " + JsonQuantity(E.QualityFactor, "") +
           ",\n   \"damping_law\": " + JsonString(DampingLawName(E.BestLaw)) +
           ", \"damping_law_note\": " + JsonString(E.LawReason.Str()) + ", \"law_rms_deg\": {";
    for (std::size_t k = 0; k < E.aLaws.size(); ++k)
      out += std::string(k ? ", " : "") + JsonString(DampingLawName(TDampingLaw(k + 1))) + ": " +
             JsonNumber(E.aLaws[k].dResidualRms);
    const TSpectrumResult& Sp = r.A.Spectrum;
    out += "},\n   \"spectrum\": {\"peaks\": [";
    for (std::size_t k = 0; k < Sp.aPeaks.size(); ++k)
      out += std::string(k ? ", " : "") +
             "{\"frequency\": " + JsonQuantity(Sp.aPeaks[k].Frequency, "Hz") +
             ", \"amplitude_deg\": " + JsonNumber(Sp.aPeaks[k].dAmplitude) + "}";
    out += "], \"beat_period\": " + JsonQuantity(Sp.BeatPeriod, "s") + "}";
    // Each method entry gives the method used when the result is valid, and the reason it is
    // missing otherwise.
    out += ",\n   \"methods\": {\"turns\": " + JsonString(r.A.Turns.szMethod) +
           ", \"period\": " + JsonString(P ? P.szMethod : P.Reason.Str()) +
           ", \"envelope\": " + JsonString(E ? E.szMethod : E.Reason.Str()) +
           ", \"spectrum\": " + JsonString(Sp ? Sp.szMethod : Sp.Reason.Str()) + "}";
    if (r.A.Fit) {
      const TFitResult& F = *r.A.Fit;
      out += ",\n   \"fit\": {\"model\": " + JsonString(FitModelName(F.Model)) +
             ", \"formula\": " + JsonString(FitModelFormula(F.Model)) +
             ", \"time_origin_s\": " + JsonNumber(F.dTimeOrigin) + ", \"parameters\": {";
      for (std::size_t k = 0; k < F.aParameters.size(); ++k)
        out += std::string(k ? ", " : "") + JsonString(F.aParameters[k].szName) + ": " +
               JsonQuantity(F.aParameters[k].Value, F.aParameters[k].szUnit);
      out += "}, \"rmse\": " + JsonNumber(F.dRmse) +
             ", \"chi2_per_dof\": " + JsonNumber(F.dChi2PerDof) +
             ", \"describes_data\": " + (F ? (F.bDescribesData ? "true" : "false") : "null") +
             ", \"misfit\": " + JsonString(F.Misfit.Str()) +
             ", \"noise_deg\": " + JsonNumber(F.dNoise) +
             ", \"chi2_per_dof_noise\": " + JsonNumber(F.dChi2Noise) +
             ", \"method\": " + JsonString(F ? F.szMethod : F.Reason.Str()) + "}";
    }
    // Added after the fields that were there before.
    out += ",\n   \"period_trend\": {\"changes\": " + std::string(P.Changes() ? "true" : "false") +
           ", \"note\": " + JsonString(P.Trend.Str()) +
           ", \"start\": " + JsonQuantity(P.StartPeriod, "s") +
           ", \"end\": " + JsonQuantity(P.EndPeriod, "s") +
           ", \"zero_amplitude\": " + JsonQuantity(P.ZeroAmplitudePeriod, "s") + "}";
    // Each law's own parameters; tau, delta and Q above are the viscous law's.
    out += ",\n   \"damping_laws\": {\"named\": " + JsonString(DampingLawName(E.BestLaw)) +
           ", \"no_decay\": " + JsonString(E.NoDecay.Str()) +
           ", \"viscous\": {\"tau\": " + JsonQuantity(E.Tau, "s") +
           ", \"log_decrement\": " + JsonQuantity(E.LogDecrement, "") +
           ", \"quality_factor\": " + JsonQuantity(E.QualityFactor, "") + "}" +
           ", \"dry\": {\"fall_per_second\": " + JsonQuantity(E.FallPerSecond, "deg/s") +
           ", \"fall_per_period\": " + JsonQuantity(E.FallPerPeriod, "deg") + "}" +
           ", \"quadratic\": {\"inverse_amplitude_slope\": " +
           JsonQuantity(E.InverseAmplitudeSlope, "1/(deg s)") + "}}";
    out += "}";
  }
  return out + "\n]}\n";
}

double ParseSeconds(const std::map<std::string, std::string>& Values, const char* szName) {
  auto it = Values.find(szName);
  // An option that is not given returns NO_VALUE and does not raise an error.
  if (it == Values.end()) return NO_VALUE;
  const std::string& sz = it->second;
  double d = 0;
  std::istringstream in(sz);
  // The classic locale always reads a point. "1,5" stops at the comma, the eof check then fails,
  // and the value is refused. Trailing text such as "2s" is refused the same way, and so is an
  // infinite or NaN value.
  in.imbue(std::locale::classic());
  if (!(in >> d) || !in.eof() || !std::isfinite(d))
    throw EUsage(std::string(szName) + " \"" + sz + "\" is not a number of seconds");
  return d;
}

} // namespace

int AnalyzeCommand(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  TParsed p =
      ParseOptions(Args, 1, {"--from", "--to", "--fit", "-o", "--output", "--series"}, {"--json"});
  if (p.bHelp) {
    Out << kAnalyzeHelp;
    return VLXTOOL_OK;
  }
  // With --series, the runs, ranges and fit come from the series file. Options that would set them
  // again are refused, and only the output and --json go on.
  if (auto s = p.Values.find("--series"); s != p.Values.end()) {
    // The series file holds the runs, their ranges and their fit.
    for (const char* sz : {"--from", "--to", "--fit"})
      if (p.Values.count(sz))
        throw EUsage(std::string(sz) +
                     " does not go with --series (the series file holds the ranges)");
    if (!p.Files.empty()) throw EUsage("--series takes its runs from the series file, not FILE");
    if (p.Values.count("-o") && p.Values.count("--output"))
      throw EUsage("the output is given twice");
    std::optional<std::string> szOut;
    if (auto o = p.Values.find("-o"); o != p.Values.end()) szOut = o->second;
    if (auto o = p.Values.find("--output"); o != p.Values.end()) szOut = o->second;
    return AnalyzeSeries(s->second, p.Flags.count("--json") > 0, szOut, Out, Err);
  }
  const double dFrom = ParseSeconds(p.Values, "--from"), dTo = ParseSeconds(p.Values, "--to");
  // The order is checked only when both ends are finite numbers. One given end may still fall
  // outside the run.
  if (std::isfinite(dFrom) && std::isfinite(dTo) && dTo < dFrom)
    throw EUsage("--to " + p.Values["--to"] + " is before --from " + p.Values["--from"]);
  TAnalysisOptions options;
  options.bDerivatives = false;
  if (auto f = p.Values.find("--fit"); f != p.Values.end()) {
    // An unknown model name yields no model and is refused with the list of names.
    options.Fit = FitModelFromName(f->second);
    if (!options.Fit)
      throw EUsage("unknown fit \"" + f->second +
                   "\" (line, parabola, sine, damped-sine or exponential)");
  }
  std::optional<std::string> szOut;
  if (auto o = p.Values.find("-o"); o != p.Values.end()) szOut = o->second;
  // -o and --output name the same output, and giving both is an error.
  if (auto o = p.Values.find("--output"); o != p.Values.end()) {
    if (szOut) throw EUsage("the output is given twice");
    szOut = o->second;
  }
  if (p.Files.empty()) throw EUsage("analyze needs at least one FILE");

  std::vector<TRow> rows;
  // Each angle's samples are copied here, and the rows' series point into these copies. The copies
  // keep the rows independent of the global arrays once the next file is opened. A reallocation of
  // keep moves the inner vectors without moving their buffers, so the series stay valid.
  std::vector<std::vector<double>> keep; // the series the rows look at
  int nFailed = 0;
  for (const std::string& szInput : p.Files) {
    try {
      std::unique_ptr<TChart2D> chart = OpenRun(szInput, MAIN_GRAPH_WIDTH, MAIN_GRAPH_HEIGHT);
      // The rows the exports write: every point but the last.
      const std::size_t R = std::size_t(std::max(chart->Signal()->NbPts() - 1, 0));
      TSeries whole;
      whole.dTimeStep = dTimeStep;
      std::vector<TRow> fileRows;
      for (int k = 0; k < 2; ++k) {
        const TDataArray& data = k == 0 ? aDataAngle1 : aDataAngle2;
        keep.emplace_back(data.begin(), data.begin() + std::ptrdiff_t(std::min(R, data.size())));
        whole.Values = keep.back();
        TRow row;
        row.szFile = szInput;
        row.nAngle = k + 1;
        // A non-empty message from SelectTimeRange rejects the whole file.
        if (std::string why = SelectTimeRange(whole, dFrom, dTo, row.Series).Str(); !why.empty())
          throw EInOutError("Cannot analyse \"" + szInput + "\": " + why);
        row.A = AnalyseAngle(row.Series, options);
        fileRows.push_back(std::move(row));
      }
      // Rows are added only after both angles succeed. A file that fails on angle 2 adds no row
      // for angle 1.
      for (TRow& r : fileRows)
        rows.push_back(std::move(r));
    } catch (const std::exception& e) {
      // A failing file is reported on one line and counted, and the next file is still analysed.
      ++nFailed;
      Err << "vlxtool: " << OneLine(e.what()) << "\n";
    }
  }
  // The table is written even if some files failed. JSON takes each row's own fit, so it needs no
  // model.
  const std::string table = p.Flags.count("--json") ? JsonTable(rows) : CsvTable(rows, options.Fit);
  if (szOut) {
    try {
      // A failed write is reported and returns a failure, whatever the analysis gave.
      WriteFileAtomic(*szOut, table);
    } catch (const std::exception& e) {
      Err << "vlxtool: " << OneLine(e.what()) << "\n";
      return VLXTOOL_FAILED;
    }
    // Each file gives two rows, so half the row count is the number of runs.
    Out << rows.size() << " rows (" << rows.size() / 2 << " runs) -> " << *szOut << "\n";
  } else {
    Out << table;
  }
  // The summary appears only when several files were given. A single failure has already been
  // reported.
  if (nFailed && p.Files.size() > 1)
    Err << "vlxtool: " << nFailed << " of " << p.Files.size() << " files failed\n";
  return nFailed ? VLXTOOL_FAILED : VLXTOOL_OK;
}
