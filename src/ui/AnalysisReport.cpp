#include "ui/AnalysisReport.h"

#include "base/Message.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

namespace {

// The panel's words in the window's language; the numbers stay as they are.
struct TReportText {
  Q_DECLARE_TR_FUNCTIONS(TAnalysisReport)
};

std::string Tr(const QString& s) {
  return s.toStdString();
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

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

std::string TurnsText(const TUnwrapped& u, const std::string& szDecimal) {
  QString sz;
  if (u.nWraps) sz = TReportText::tr("turns restored: %1").arg(u.nWraps);
  if (u.nResets) {
    if (!sz.isEmpty()) sz += QStringLiteral("; ");
    sz += TReportText::tr("resets to 0 restored: %1, the angle after them within %2 deg")
              .arg(u.nResets)
              .arg(Q(Number(u.dLostBound, szDecimal, 3)));
  }
  return Tr(sz);
}

} // namespace

std::string ValueWithUncertainty(const TQuantity& q, const std::string& szDecimal) {
  if (!q.Known())
    return q.WhyNot.Empty() ? "-" : "- (" + q.WhyNot.Text(szDecimal) + ")";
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
    t += Tr(TReportText::tr("Range: whole run"));
  else
    t += Tr(TReportText::tr("Range: %1 s to %2 s")
                .arg(Q(Number(std::min(Range.dFrom, Range.dTo), d)),
                     Q(Number(std::max(Range.dFrom, Range.dTo), d))));
  for (int k = 0; k < 2; ++k) {
    TSeries all;
    all.Values = angles[k];
    all.dTimeStep = dTimeStep;
    all.dStartTime = dStartTime;
    TSeries s = all;
    TAngleReport& a = r.Angle[k];
    if (!Range.bWhole)
      a.WhyNot = SelectTimeRange(all, std::min(Range.dFrom, Range.dTo),
                                 std::max(Range.dFrom, Range.dTo), s);
    if (k == 0) {
      r.nPoints = a.WhyNot.Empty() ? s.Size() : 0;
      t += " " + Tr(TReportText::tr("(%1 points)").arg(r.nPoints)) + "\n";
    }
    t += "\n" + Tr(TReportText::tr("Angle %1").arg(k + 1)) + "\n";
    if (a.WhyNot.Empty()) a.WhyNot = CheckSeries(s, 2, false);
    if (!a.WhyNot.Empty()) {
      t += "  " + a.WhyNot.Text(d) + "\n";
      continue;
    }
    TAnalysisOptions options;
    options.bDerivatives = false;
    options.bSpectrum = false;
    options.Fit = Fit;
    TAngleAnalysis analysed = AnalyseAngle(s, options);
    a.Turns = std::move(analysed.Turns);
    a.Statistics = std::move(analysed.Statistics);
    a.Period = std::move(analysed.Period);
    a.Envelope = std::move(analysed.Envelope);
    a.Fit = std::move(analysed.Fit);
    if (a.Turns.Changed())
      t += "  " + Tr(TReportText::tr("Turns: %1").arg(Q(TurnsText(a.Turns, d)))) + "\n";
    if (a.Period) {
      t += "  " +
           Tr(TReportText::tr("Period T = %1 s (%2 periods)")
                  .arg(Q(ValueWithUncertainty(a.Period.Period, d)))
                  .arg(a.Period.nFullPeriods)) +
           "\n";
      t += "  " +
           Tr(TReportText::tr("Frequency f = %1 Hz")
                  .arg(Q(ValueWithUncertainty(a.Period.Frequency, d)))) +
           "\n";
    } else {
      t += "  " + Tr(TReportText::tr("Period: %1").arg(Q(a.Period.Reason.Text(d)))) +
           "\n";
    }
    if (a.Envelope) {
      t += "  " +
           Tr(TReportText::tr("Amplitude A0 = %1 deg")
                  .arg(Q(ValueWithUncertainty(a.Envelope.StartAmplitude, d)))) +
           "\n";
      t += "  " +
           Tr(TReportText::tr("tau = %1 s, Q = %2")
                  .arg(Q(ValueWithUncertainty(a.Envelope.Tau, d)),
                       Q(ValueWithUncertainty(a.Envelope.QualityFactor, d)))) +
           "\n";
      t += "  " + Tr(TReportText::tr("Damping: %1").arg(Q(TMessage(DampingLawName(a.Envelope.BestLaw)).Text(d)))) +
           (a.Envelope.LawReason.Empty() ? ""
                                         : " (" + a.Envelope.LawReason.Text(d) + ")") +
           "\n";
    } else if (a.Period) {
      t += "  " +
           Tr(TReportText::tr("Amplitude: %1").arg(Q(a.Envelope.Reason.Text(d)))) +
           "\n";
    }
    const TStatistics& st = a.Statistics;
    if (st) {
      t += "  " +
           Tr(TReportText::tr("Mean = %1 deg, s = %2 deg")
                  .arg(Q(ValueWithUncertainty(st.Mean, d)), Q(Number(st.dStdDev, d)))) +
           "\n";
      t += "  " +
           Tr(TReportText::tr("Min = %1 deg, max = %2 deg")
                  .arg(Q(Number(st.dMinimum, d)), Q(Number(st.dMaximum, d)))) +
           "\n";
    }
  }
  return r;
}
