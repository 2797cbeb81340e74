#pragma once
// The analysis of a calculated quantity over the range between the vertical markers, as the
// angles have theirs: the statistics of the range and, when one is asked for, a fitted curve,
// its parameters in the quantity's unit.

#include "analysis/Fit.h"
#include "analysis/RangeAnalysis.h"
#include "analysis/Statistics.h"

#include <atomic>
#include <optional>
#include <span>
#include <string>

struct TQuantityReport {
  std::string szName, szUnit;
  TMessage WhyNot; // why nothing could be measured on the range, else empty
  // The samples of the range that have a value: a formula has none at the derivative's edges,
  // which are left out of the range.
  double dFrom = 0, dTo = 0;
  TStatistics Statistics;
  std::optional<TFitResult> Fit; // when a fit was asked for and the range could be analysed
};

// aValues: one per sample, sample k at k * dTimeStep, NaN where the formula gives none. Leading
// and trailing samples of the range without a value are left out; one inside it leaves the
// range unanalysed (why is said). The fit's noise is the samples' own scatter (there is no
// count to judge it against); its parameters carry the quantity's unit where the angles' carry
// degrees. Once *pCancel is set the analysis ends early with a report of no use.
TQuantityReport AnalyseQuantityRange(const std::string& szName, const std::string& szUnit,
                                     std::span<const double> aValues, double dTimeStep,
                                     const TAnalysisRange& Range,
                                     std::optional<TFitModel> Fit = std::nullopt,
                                     const std::atomic<bool>* pCancel = nullptr);

// A fit parameter's unit for a quantity: "deg" becomes szUnit ("deg/s" szUnit + "/s").
std::string QuantityParameterUnit(const std::string& szAngleUnit, const std::string& szUnit);
