#pragma once
// The rows of a run as a spreadsheet takes them from the clipboard: a header line naming each
// column with its unit, then one line per sample, the columns separated by tabs, the numbers
// with the given decimal separator, an empty cell where a column has no value (NaN). The
// window's Copy data and its table's copy both write through here.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct TDataColumn {
  std::string szHeader; // "t (s)", "Angle 1 (deg)", "Ek (J)"
  std::span<const double> Values;
};

// Rows nFrom to nTo - 1 of the given columns (a row beyond a column's end is an empty cell).
std::string TabSeparatedRows(const std::vector<TDataColumn>& Columns, std::size_t nFrom,
                             std::size_t nTo, const std::string& szDecimal);

// One cell as the rows write it: CsvNumber's digits with szDecimal for the point, or nothing.
std::string DataCell(double d, const std::string& szDecimal);

// A column's header as the window shows it: the name, then the unit in brackets when there
// is one.
std::string ColumnHeader(const std::string& szName, const std::string& szUnit);
