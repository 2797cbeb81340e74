#pragma once
// Numbers as the texts of results and messages write them (not the chart's display format, which
// follows the regional settings).

#include <string>

// Up to nDigits significant digits, the shortest form that holds them ("NaN", "inf", "-inf").
std::string FormatNumber(double d, int nDigits = 6);
