#pragma once
// What every analysis gives back: values that carry an uncertainty, and
// results that say how they were computed, or why there is none. Plain C++:
// no Qt here.

#include "base/Message.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

inline constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();

// A value with its standard uncertainty (one standard deviation). A quantity
// without a value has NaN in both and the reason in WhyNot.
struct TQuantity {
  double dValue = NO_VALUE;
  double dUncertainty = NO_VALUE;
  TMessage WhyNot;

  bool Known() const { return std::isfinite(dValue); }
  static TQuantity Of(double dValue, double dUncertainty) { return {dValue, dUncertainty, {}}; }
  static TQuantity None(TMessage Why) { return {NO_VALUE, NO_VALUE, std::move(Why)}; }
};

// The common part of each result: either a result, with szMethod telling how
// it was computed (in English: it goes into files), or none, with Reason
// telling the user why.
struct TAnalysisResult {
  bool bOk = false;
  TMessage Reason;
  std::string szMethod;

  explicit operator bool() const { return bOk; }
  void Fail(TMessage Why) {
    bOk = false;
    Reason = std::move(Why);
  }
};
