#pragma once
// What the analysis panel says about a range of the two angles, in the window's language:
// period and frequency with their uncertainties, amplitude, tau and Q, the damping law and the
// statistics of the range. The numbers come from the analysis library's AnalyseRange.

#include "analysis/QuantityAnalysis.h"
#include "analysis/QuantityText.h"
#include "analysis/RangeAnalysis.h"

#include <string>
#include <vector>

// The panel's text, as "Copy results" puts it on the clipboard (the fit's lines are the
// panel's); szDecimal: the decimal separator of its numbers.
std::string AnalysisText(const TAnalysisReport& Report, const std::string& szDecimal = ".");

// The calculated quantities' part of the panel's text, after the angles': each one's statistics
// over the range, or why there are none. nRangePoints: the samples of the range, to say when a
// quantity has values on part of it only.
std::string QuantitiesText(const std::vector<TQuantityReport>& aQuantities,
                           std::size_t nRangePoints, const std::string& szDecimal = ".");
