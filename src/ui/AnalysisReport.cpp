#include "ui/AnalysisReport.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Fixed(double d, int nDecimals, const std::string& szDecimal) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, nDecimals), d);
  std::string s(buf);
  if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) s.erase(0, s[0] == '-');
  const auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, szDecimal);
  return s;
}

std::string Number(double d, const std::string& szDecimal, int nDigits = 5) {
  if (!std::isfinite(d)) return "-";
  std::string s = FormatNumber(d, nDigits);
  const auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, szDecimal);
  return s;
}

} // namespace

std::string ValueWithUncertainty(const TQuantity& q, const std::string& szDecimal) {
  if (!q.Known()) return q.szWhyNot.empty() ? "-" : "- (" + q.szWhyNot + ")";
  if (!std::isfinite(q.dUncertainty) || q.dUncertainty <= 0) return Number(q.dValue, szDecimal);
  const int nDecimals = 1 - static_cast<int>(std::floor(std::log10(q.dUncertainty)));
  return Fixed(q.dValue, nDecimals, szDecimal) + " \u00B1 " +
         Fixed(q.dUncertainty, nDecimals, szDecimal);
}

TAnalysisReport AnalyseRange(std::span<const double> aAngle1, std::span<const double> aAngle2,
                             double dTimeStep, double dStartTime, const TAnalysisRange& Range,
                             const std::string& szDecimal, std::optional<TFitModel> Fit) {
  TAnalysisReport r;
  r.Range = Range;
  r.FitModel = Fit;
  const std::span<const double> angles[2] = {aAngle1, aAngle2};
  const std::string& d = szDecimal;
  std::string& t = r.szText;
  if (Range.bWhole)
    t += "Range: whole run";
  else
    t += "Range: " + Number(std::min(Range.dFrom, Range.dTo), d) + " s to " +
         Number(std::max(Range.dFrom, Range.dTo), d) + " s";
  for (int k = 0; k < 2; ++k) {
    TSeries all;
    all.Values = angles[k];
    all.dTimeStep = dTimeStep;
    all.dStartTime = dStartTime;
    TSeries s = all;
    TAngleReport& a = r.Angle[k];
    if (!Range.bWhole)
      a.szWhyNot = SelectTimeRange(all, std::min(Range.dFrom, Range.dTo),
                                   std::max(Range.dFrom, Range.dTo), s);
    if (k == 0) {
      r.nPoints = a.szWhyNot.empty() ? s.Size() : 0;
      t += " (" + std::to_string(r.nPoints) + " points)\n";
    }
    t += "\nAngle " + std::to_string(k + 1) + "\n";
    if (a.szWhyNot.empty()) a.szWhyNot = CheckSeries(s, 2, false);
    if (!a.szWhyNot.empty()) {
      t += "  " + a.szWhyNot + "\n";
      continue;
    }
    a.Statistics = ComputeStatistics(s);
    const TOscillation osc = FindOscillation(s);
    a.Period = MeasurePeriod(s, osc);
    a.Envelope = MeasureEnvelope(s, osc, a.Period);
    if (Fit) a.Fit = FitCurve(s, *Fit, osc, a.Period, a.Envelope);
    if (a.Period) {
      t += "  Period T = " + ValueWithUncertainty(a.Period.Period, d) + " s (" +
           std::to_string(a.Period.nFullPeriods) + " periods)\n";
      t += "  Frequency f = " + ValueWithUncertainty(a.Period.Frequency, d) + " Hz\n";
    } else {
      t += "  Period: " + a.Period.szReason + "\n";
    }
    if (a.Envelope) {
      t += "  Amplitude A0 = " + ValueWithUncertainty(a.Envelope.StartAmplitude, d) + " deg\n";
      t += "  tau = " + ValueWithUncertainty(a.Envelope.Tau, d) +
           " s, Q = " + ValueWithUncertainty(a.Envelope.QualityFactor, d) + "\n";
      t += std::string("  Damping: ") + DampingLawName(a.Envelope.BestLaw) +
           (a.Envelope.szLawReason.empty() ? "" : " (" + a.Envelope.szLawReason + ")") + "\n";
    } else if (a.Period) {
      t += "  Amplitude: " + a.Envelope.szReason + "\n";
    }
    const TStatistics& st = a.Statistics;
    if (st) {
      t += "  Mean = " + ValueWithUncertainty(st.Mean, d) + " deg, s = " + Number(st.dStdDev, d) +
           " deg\n";
      t += "  Min = " + Number(st.dMinimum, d) + " deg, max = " + Number(st.dMaximum, d) + " deg\n";
    }
  }
  return r;
}
