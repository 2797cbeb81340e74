#pragma once
// A measured quantity as a teacher reads it: "1.501 ± 0.012".

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <string>

// The uncertainty to two significant digits (0.0996 rounds to 0.10), the value rounded to the
// same place; szDecimal separates the decimals. A quantity without uncertainty is its value to
// five significant digits; an unknown one "-", with its reason in parentheses when it has one.
std::string ValueWithUncertainty(const TQuantity& q, const std::string& szDecimal = ".");
