/*
 * Turns a TAnalysisReport and the quantities' reports into the panel's plain text, with one
 * heading per angle or quantity and indented lines below it. AnalysisText and QuantitiesText are
 * the entry points. The helpers format numbers with the caller's decimal separator, write a value
 * with its uncertainty and unit (or a dash and the reason), and group the damping parameters by
 * law. Labels go through TReportText::tr, and Tr only converts the translated QString to
 * std::string.
 */
#include "ui/AnalysisReport.h"

#include "base/Message.h"
#include "base/NumberText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The panel's words in the window's language; the numbers stay as they are.
struct TReportText {
  // Gives the free functions below a tr that translates in the TAnalysisReport context.
  Q_DECLARE_TR_FUNCTIONS(TAnalysisReport)
};

std::string Tr(const QString& s) {
  // Nothing is translated here; the strings passed in have already gone through TReportText::tr.
  return s.toStdString();
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

std::string Number(double d, const std::string& szDecimal, int nDigits = 5) {
  // NaN and infinities print as a single dash instead of digits.
  if (!std::isfinite(d)) return "-";
  std::string s = FormatNumber(d, nDigits);
  const auto dot = s.find('.');
  // Only the first '.' is replaced, so 3.1416 with "," becomes 3,1416.
  if (dot != std::string::npos) s.replace(dot, 1, szDecimal);
  return s;
}

std::string TurnsText(const TUnwrapped& u, const std::string& szDecimal) {
  QString sz;
  // Either count may be zero; when both are nonzero the two parts are joined by "; ", and when
  // both are zero the text is empty.
  if (u.nWraps) sz = TReportText::tr("turns restored: %1").arg(u.nWraps);
  if (u.nResets) {
    if (!sz.isEmpty()) sz += QStringLiteral("; ");
    sz += TReportText::tr("resets to 0 restored: %1, the angle after them within %2 deg")
              .arg(u.nResets)
              .arg(Q(Number(u.dLostBound, szDecimal, 3)));
  }
  return Tr(sz);
}

// A value with its uncertainty and unit, or "-" and the unit with the reason
// after them.
std::string WithUnit(const TQuantity& q, const std::string& szUnit, const std::string& szDecimal) {
  // The unit gets a leading space; an unknown value reads "- s (reason)", or just "- s" when
  // WhyNot is empty.
  const std::string unit = szUnit.empty() ? "" : " " + szUnit;
  if (q.Known()) return ValueWithUncertainty(q, szDecimal) + unit;
  return "-" + unit + (q.WhyNot.Empty() ? "" : " (" + q.WhyNot.Text(szDecimal) + ")");
}

// Values on one line when all are known, else each on its own, so that a
// reason follows its value's unit.
struct TValueLine {
  QString Pattern; // the value alone, "%1" its place
  // A reference to the report's quantity, which outlives the call to Lines.
  const TQuantity& Value;
  const char* szUnit;
};

std::string Lines(const std::string& szIndent, const QString& OneLine,
                  const std::vector<TValueLine>& aEach, const std::string& d) {
  // One unknown value is enough to split the line: with tau unknown, tau, delta and Q each go on
  // their own line so that tau's reason follows its unit.
  const bool bAll = std::all_of(aEach.begin(), aEach.end(),
                                [](const TValueLine& l) { return l.Value.Known(); });
  if (bAll) {
    QString line = OneLine;
    for (const TValueLine& l : aEach)
      line = line.arg(Q(WithUnit(l.Value, l.szUnit, d)));
    return szIndent + Tr(line) + "\n";
  }
  std::string t;
  for (const TValueLine& l : aEach)
    t += szIndent + Tr(l.Pattern.arg(Q(WithUnit(l.Value, l.szUnit, d)))) + "\n";
  return t;
}

// Each law's own parameters: tau, delta and Q for viscous damping, the
// amplitude's fall for dry friction, the slope of 1/A for air drag. Only the
// named law's are shown; each law's, under its name, when none is named.
std::string DampingText(const TEnvelopeResult& E, const std::string& d) {
  // A reason for no decay replaces every law's parameters with that one line.
  if (!E.NoDecay.Empty())
    return "  " + Tr(TReportText::tr("Decay: %1").arg(Q(E.NoDecay.Text(d)))) + "\n";
  const bool bAll = E.BestLaw == TDampingLaw::dlUndecided;
  // When the law is undecided, each law gets a heading and its lines are indented one level
  // deeper.
  const std::string indent = bAll ? "    " : "  ";
  std::string t;
  if (bAll || E.BestLaw == TDampingLaw::dlViscous) {
    if (bAll) t += "  " + Tr(TReportText::tr("If viscous:")) + "\n";
    t += Lines(indent, TReportText::tr("tau = %1, delta = %2, Q = %3"),
               {{TReportText::tr("tau = %1"), E.Tau, "s"},
                {TReportText::tr("delta = %1"), E.LogDecrement, ""},
                {TReportText::tr("Q = %1"), E.QualityFactor, ""}},
               d);
  }
  if (bAll || E.BestLaw == TDampingLaw::dlDry) {
    if (bAll) t += "  " + Tr(TReportText::tr("If dry:")) + "\n";
    t += Lines(indent, TReportText::tr("Amplitude fall = %1 per second, %2 per period"),
               {{TReportText::tr("Amplitude fall per second = %1"), E.FallPerSecond, "deg"},
                {TReportText::tr("Amplitude fall per period = %1"), E.FallPerPeriod, "deg"}},
               d);
  }
  if (bAll || E.BestLaw == TDampingLaw::dlQuadratic) {
    if (bAll) t += "  " + Tr(TReportText::tr("If quadratic:")) + "\n";
    // Air drag has a single value, so it needs no split between one line and several.
    t += indent +
         Tr(TReportText::tr("Slope of 1/A = %1")
                .arg(Q(WithUnit(E.InverseAmplitudeSlope, "1/(deg s)", d)))) +
         "\n";
  }
  return t;
}

} // namespace

std::string AnalysisText(const TAnalysisReport& r, const std::string& szDecimal) {
  const TAnalysisRange& Range = r.Range;
  const std::string& d = szDecimal;
  std::string t;
  if (Range.bWhole)
    t += Tr(TReportText::tr("Range: whole run"));
  else
    t += Tr(TReportText::tr("Range: %1 s to %2 s")
                .arg(Q(Number(std::min(Range.dFrom, Range.dTo), d)),
                     Q(Number(std::max(Range.dFrom, Range.dTo), d))));
  // The point count follows the range on the same line.
  t += " " + Tr(TReportText::tr("(%1 points)").arg(r.nPoints)) + "\n";
  for (int k = 0; k < 2; ++k) {
    const TAngleReport& a = r.Angle[k];
    t += "\n" + Tr(TReportText::tr("Angle %1").arg(k + 1)) + "\n";
    // An angle with a WhyNot gets only that reason, and the rest of its block is skipped.
    if (!a.WhyNot.Empty()) {
      t += "  " + a.WhyNot.Text(d) + "\n";
      continue;
    }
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
      // The trend line, and T0 when it is known, appear only when the period changes over the
      // range.
      if (a.Period.Changes()) {
        t += "  " + a.Period.Trend.Text(d) + "\n";
        if (a.Period.ZeroAmplitudePeriod.Known())
          t += "  " +
               Tr(TReportText::tr("Period at zero amplitude T0 = %1 s")
                      .arg(Q(ValueWithUncertainty(a.Period.ZeroAmplitudePeriod, d)))) +
               "\n";
      }
    } else {
      t += "  " + Tr(TReportText::tr("Period: %1").arg(Q(a.Period.Reason.Text(d)))) + "\n";
    }
    if (a.Envelope) {
      t += "  " +
           Tr(TReportText::tr("Amplitude A0 = %1 deg")
                  .arg(Q(ValueWithUncertainty(a.Envelope.StartAmplitude, d)))) +
           "\n";
      t += DampingText(a.Envelope, d);
      t += "  " +
           Tr(TReportText::tr("Damping: %1")
                  .arg(Q(TMessage(DampingLawName(a.Envelope.BestLaw)).Text(d)))) +
           (a.Envelope.LawReason.Empty() ? "" : " (" + a.Envelope.LawReason.Text(d) + ")") + "\n";
    } else if (a.Period) {
      t += "  " + Tr(TReportText::tr("Amplitude: %1").arg(Q(a.Envelope.Reason.Text(d)))) + "\n";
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
    // An absent spectrum gives no line, and one that is present but false prints its reason.
    if (a.Spectrum) {
      const TSpectrumResult& sp = *a.Spectrum;
      if (!sp) {
        t += "  " + Tr(TReportText::tr("Spectrum: %1").arg(Q(sp.Reason.Text(d)))) + "\n";
      } else {
        // Peaks are numbered from 1 in their stored order, with the amplitude given to three
        // digits.
        for (std::size_t p = 0; p < sp.aPeaks.size(); ++p)
          t += "  " +
               Tr(TReportText::tr("Peak f%1 = %2 Hz, amplitude %3 deg")
                      .arg(p + 1)
                      .arg(Q(ValueWithUncertainty(sp.aPeaks[p].Frequency, d)),
                           Q(Number(sp.aPeaks[p].dAmplitude, d, 3)))) +
               "\n";
        if (sp.BeatPeriod.Known())
          t += "  " +
               Tr(TReportText::tr("Beat period = %1 s")
                      .arg(Q(ValueWithUncertainty(sp.BeatPeriod, d)))) +
               "\n";
      }
    }
  }
  return t;
}

std::string QuantitiesText(const std::vector<TQuantityReport>& aQuantities,
                           std::size_t nRangePoints, const std::string& szDecimal) {
  const std::string& d = szDecimal;
  std::string t;
  for (const TQuantityReport& q : aQuantities) {
    const std::string unit = q.szUnit.empty() ? "" : " " + q.szUnit;
    // The unit appears in brackets in the heading and again after each value below it.
    t += "\n" + q.szName + (q.szUnit.empty() ? "" : " (" + q.szUnit + ")") + "\n";
    // A quantity with a WhyNot, or with no statistics, gets one reason line and nothing more.
    if (!q.WhyNot.Empty()) {
      t += "  " + q.WhyNot.Text(d) + "\n";
      continue;
    }
    const TStatistics& st = q.Statistics;
    if (!st) {
      t += "  " + st.Reason.Text(d) + "\n";
      continue;
    }
    // When the quantity has values on only part of the range, that part and its count are stated;
    // when N equals the range's points, the line is left out.
    if (st.N != nRangePoints)
      t += "  " +
           Tr(TReportText::tr("With a value from %1 s to %2 s (%3 points)")
                  .arg(Q(Number(q.dFrom, d)), Q(Number(q.dTo, d)))
                  .arg(st.N)) +
           "\n";
    t += "  " +
         Tr(TReportText::tr("Mean = %1, s = %2")
                .arg(Q(ValueWithUncertainty(st.Mean, d) + unit), Q(Number(st.dStdDev, d) + unit))) +
         "\n";
    t += "  " +
         Tr(TReportText::tr("Min = %1, max = %2")
                .arg(Q(Number(st.dMinimum, d) + unit), Q(Number(st.dMaximum, d) + unit))) +
         "\n";
  }
  return t;
}
