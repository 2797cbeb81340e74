#pragma once
// What the analysis panel says about a range of the two angles, in the window's language:
// period and frequency with their uncertainties, amplitude, tau and Q, the damping law and the
// statistics of the range. The numbers come from the analysis library's AnalyseRange.

#include "analysis/QuantityText.h"
#include "analysis/RangeAnalysis.h"

#include <string>

// The panel's text, as "Copy results" puts it on the clipboard (the fit's lines are the
// panel's); szDecimal: the decimal separator of its numbers.
std::string AnalysisText(const TAnalysisReport& Report, const std::string& szDecimal = ".");
