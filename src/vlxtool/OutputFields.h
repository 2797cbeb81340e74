#pragma once
// The fields of the batch tool's CSV and JSON tables, one writer each.

#include "analysis/Result.h"

#include <string>

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& sz);
// A number of a CSV table, to ten significant digits; empty when it is not finite.
std::string CsvValue(double d);
// The same in JSON, where a number that is not finite is null.
std::string JsonNumber(double d);
// A JSON string, quoted, with its quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& sz);
// {"value": v, "u": u}, with the unit when there is one and, for a quantity without a value,
// why not when that is known.
std::string JsonQuantity(const TQuantity& q, const std::string& szUnit);
