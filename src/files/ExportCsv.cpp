#include "files/ExportCsv.h"

#include "base/CheckedFile.h"
#include "chart/Chart2D.h"
#include "chart/Signal.h"

#include <charconv>
#include <vector>

std::string CsvNumber(double d, int nDigits) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, nDigits);
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  return s == "-0" ? "0" : s;
}

std::string CsvExportBytes(TChart2D& Chart, const TCsvOptions& Options, std::string* pszNote) {
  const TSignal& signal = *Chart.Signal();
  // The rows of the window's exports: every point but the last.
  const int32_t R = signal.NbPts() - 1;
  std::string bytes = "index,time_s,angle1_deg,angle2_deg";
  std::vector<double> angles[2];
  TDerivativeResult derived[2];
  if (Options.bDerived) {
    bytes += ",omega1_deg_s,alpha1_deg_s2,omega2_deg_s,alpha2_deg_s2";
    if (pszNote) pszNote->clear();
    // The time step of the rows, as the run or the opened file set the times.
    const double dt = R >= 2 ? (signal.XData[0][R - 1] - signal.XData[0][0]) / (R - 1) : NO_VALUE;
    for (int k = 0; k < 2; ++k) {
      const TSampleRow& row = signal.YData[std::size_t(k)];
      angles[k].assign(row.begin(), row.begin() + std::max(R, 0));
      TSeries s;
      s.Values = angles[k];
      s.dTimeStep = dt;
      s.dStartTime = R > 0 ? signal.XData[0][0] : 0;
      derived[k] = Differentiate(s, Options.Derivative);
      if (pszNote)
        *pszNote +=
            "angle " + std::to_string(k + 1) + ": " +
            (derived[k] ? derived[k].szMethod : "no derivative: " + derived[k].Reason.Str()) + "\n";
    }
  }
  bytes += "\n";
  auto value = [](const TDerivativeResult& d, const std::vector<double>& v, int32_t i) {
    if (!d || d.IsEdge(std::size_t(i))) return std::string();
    return CsvNumber(v[std::size_t(i)], 9);
  };
  for (int32_t i = 0; i < R; ++i) {
    bytes += std::to_string(i) + "," + CsvNumber(signal.XData[0][i]) + "," +
             CsvNumber(signal.YData[0][i]) + "," + CsvNumber(signal.YData[1][i]);
    if (Options.bDerived)
      for (int k = 0; k < 2; ++k)
        bytes += "," + value(derived[k], derived[k].aVelocity, i) + "," +
                 value(derived[k], derived[k].aAcceleration, i);
    bytes += "\n";
  }
  return bytes;
}

void WriteCsvExport(const std::string& szFileName, TChart2D& Chart, const TCsvOptions& Options,
                    std::string* pszNote) {
  WriteFileAtomic(szFileName, CsvExportBytes(Chart, Options, pszNote));
}
