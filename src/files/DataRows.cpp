/*
 * Builds tab-separated text from spans of columns: a header line, then one line for each row
 * index. Each number is formatted by CsvNumber, and its point is replaced by the given decimal
 * separator.
 */
#include "files/DataRows.h"

#include "files/ExportCsv.h"

#include <cmath>

std::string DataCell(double d, const std::string& szDecimal) {
  if (!std::isfinite(d)) return {};
  std::string s = CsvNumber(d);
  // Only the first '.' is replaced. NaN and infinities became empty cells above.
  if (const auto dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, szDecimal);
  return s;
}

std::string ColumnHeader(const std::string& szName, const std::string& szUnit) {
  return szUnit.empty() ? szName : szName + " (" + szUnit + ")";
}

std::string TabSeparatedRows(const std::vector<TDataColumn>& Columns, std::size_t nFrom,
                             std::size_t nTo, const std::string& szDecimal) {
  std::string text;
  for (std::size_t c = 0; c < Columns.size(); ++c)
    text += (c ? "\t" : "") + Columns[c].szHeader;
  text += '\n';
  for (std::size_t i = nFrom; i < nTo; ++i) {
    for (std::size_t c = 0; c < Columns.size(); ++c) {
      if (c) text += '\t';
      const std::span<const double>& v = Columns[c].Values;
      // Columns may differ in length. A row past a column's end still gets its tab, so the later
      // columns stay aligned.
      if (i < v.size()) text += DataCell(v[i], szDecimal);
    }
    text += '\n';
  }
  return text;
}
