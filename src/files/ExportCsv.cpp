/*
 * Builds the comma-separated export of a chart's signal as one string and writes it through the
 * atomic file writer. CsvExportBytes copies the two angle rows up to every point but the last,
 * applies each angle's zero, and then builds the header from the options: zeroed names,
 * derivative, unwrapped and quantity columns. The derived, unwrapped and quantity values are all
 * computed once from the zeroed angles before the row loop, and the loop only formats them. How
 * they were computed goes to *pszNote when the caller gives one. CsvNumber and CsvColumnName
 * supply the text of every number and quantity header.
 */
#include "files/ExportCsv.h"

#include "analysis/Turns.h"
#include "base/CheckedFile.h"
#include "chart/Chart2D.h"
#include "chart/Signal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

std::string CsvNumber(double d, int nDigits) {
  char buf[64];
  // The general format with nDigits precision works like %g: 0.1 gives "0.1" and 1e16 gives
  // "1e+16".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, nDigits);
  // If to_chars reports an error, the cell holds "?" rather than partial digits.
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  // Negative zero is written as 0, so no column shows a signed zero.
  return s == "-0" ? "0" : s;
}

std::string CsvColumnName(const std::string& szName, const std::string& szUnit) {
  // Without a unit the name stands alone; the unsigned char cast below keeps isalnum defined for
  // bytes above 127.
  std::string s = szUnit.empty() ? szName : szName + "_" + szUnit;
  for (char& c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = '_';
  return s;
}

std::string CsvExportBytes(TChart2D& Chart, const TCsvOptions& Options, std::string* pszNote) {
  const TSignal& signal = *Chart.Signal();
  // The rows of the window's exports: every point but the last.
  const int32_t R = signal.NbPts() - 1;
  // With no points R is -1, and with one point it is 0; nRows clamps to 0, so the vectors are
  // empty and only the header is written.
  const std::size_t nRows = std::size_t(std::max(R, 0));
  // The angles as written: the recorded ones less their zero.
  std::vector<double> angles[2];
  bool bZeroed[2];
  for (int k = 0; k < 2; ++k) {
    const TSampleRow& row = signal.YData[std::size_t(k)];
    // Only the exported rows are copied, so the zero never sees the last point; YData rows must
    // hold at least nRows values.
    const std::vector<double> recorded(row.begin(), row.begin() + std::ptrdiff_t(nRows));
    ApplyAngleZero(recorded, Options.Zero[k], angles[k]);
    // Any rule but raw marks the column as zeroed: its header names the offset and its rows take
    // angles[k] instead of the recorded value.
    bZeroed[k] = Options.Zero[k].Rule != TZeroRule::zrRaw;
  }
  std::string bytes = "index,time_s";
  for (int k = 0; k < 2; ++k) {
    bytes += ",angle" + std::to_string(k + 1) + "_deg";
    // The offset is written with 9 significant digits, e.g. 32.5 gives angle1_deg_zero_at_32.5.
    if (bZeroed[k]) bytes += "_zero_at_" + CsvNumber(Options.Zero[k].dOffset, 9);
  }
  TDerivativeResult derived[2];
  // The time step of the rows, as the run or the opened file set the times.
  const double dt = R >= 2 ? (signal.XData[0][R - 1] - signal.XData[0][0]) / (R - 1) : NO_VALUE;
  // The note is cleared even when no derived or unwrapped column is asked for, so earlier text
  // from the caller never survives.
  if (pszNote) pszNote->clear();
  if (Options.bDerived) {
    bytes += ",omega1_deg_s,alpha1_deg_s2,omega2_deg_s,alpha2_deg_s2";
    for (int k = 0; k < 2; ++k) {
      TSeries s;
      s.Values = angles[k];
      s.dTimeStep = dt;
      // The series starts at the first recorded time, or at 0 when there are no rows.
      s.dStartTime = R > 0 ? signal.XData[0][0] : 0;
      derived[k] = Differentiate(s, Options.Derivative);
      // A failed derivative still gets its note line with its reason; the value lambda below then
      // leaves its cells empty.
      if (pszNote)
        *pszNote +=
            "angle " + std::to_string(k + 1) + ": " +
            (derived[k] ? derived[k].szMethod : "no derivative: " + derived[k].Reason.Str()) + "\n";
    }
  }
  TUnwrapped unwrapped[2];
  if (Options.bUnwrapped) {
    bytes += ",angle1_unwrapped_deg,angle2_unwrapped_deg";
    for (int k = 0; k < 2; ++k) {
      // Turns are restored on the zeroed angles, the same values the angle columns write.
      unwrapped[k] = UnwrapTurns(angles[k]);
      if (pszNote)
        *pszNote += "angle " + std::to_string(k + 1) + " unwrapped: " +
                    (unwrapped[k].Changed() ? unwrapped[k].szMethod : "no turn to restore") +
                    "\n";
    }
  }
  TQuantityValues quantities;
  if (!Options.Quantities.Empty()) {
    TQuantityColumns columns;
    // Without a finite step (fewer than two rows), the quantities are evaluated with 0.01 s.
    columns.SetSamples(angles[0], angles[1], std::isfinite(dt) ? dt : 0.01);
    quantities = EvaluateQuantities(Options.Quantities, columns);
    for (const TQuantityDef& q : Options.Quantities.aQuantities)
      bytes += "," + CsvColumnName(q.szName, q.szUnit);
  }
  bytes += "\n";
  // An empty cell when the derivative failed or row i is an edge row of its window; otherwise the
  // value to 9 significant digits.
  auto value = [](const TDerivativeResult& d, const std::vector<double>& v, int32_t i) {
    if (!d || d.IsEdge(std::size_t(i))) return std::string();
    return CsvNumber(v[std::size_t(i)], 9);
  };
  for (int32_t i = 0; i < R; ++i) {
    // Time and angles use the default 15 significant digits; derived and quantity cells use 9.
    bytes += std::to_string(i) + "," + CsvNumber(signal.XData[0][i]);
    for (int k = 0; k < 2; ++k)
      bytes += "," + CsvNumber(bZeroed[k] ? angles[k][std::size_t(i)] : signal.YData[k][i]);
    if (Options.bDerived)
      for (int k = 0; k < 2; ++k)
        bytes += "," + value(derived[k], derived[k].aVelocity, i) + "," +
                 value(derived[k], derived[k].aAcceleration, i);
    // When unwrapping changed nothing, the zeroed angle is written again in this column.
    if (Options.bUnwrapped)
      for (int k = 0; k < 2; ++k)
        bytes += "," + CsvNumber(unwrapped[k].Changed() ? unwrapped[k].aValues[std::size_t(i)]
                                                        : angles[k][std::size_t(i)]);
    for (const std::vector<double>& c : quantities.aColumns) {
      bytes += ",";
      // A quantity column shorter than the rows, or a value that is not finite, leaves an empty
      // cell after its comma, so the column count stays the same.
      if (std::size_t(i) < c.size() && std::isfinite(c[std::size_t(i)]))
        bytes += CsvNumber(c[std::size_t(i)], 9);
    }
    bytes += "\n";
  }
  return bytes;
}

void WriteCsvExport(const std::string& szFileName, TChart2D& Chart, const TCsvOptions& Options,
                    std::string* pszNote) {
  WriteFileAtomic(szFileName, CsvExportBytes(Chart, Options, pszNote));
}
