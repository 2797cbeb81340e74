#pragma once
// What every analysis works on and gives back: one angle series sampled at a
// fixed time step, and results that carry an uncertainty and say how they were
// computed, or say why there is none. Plain C++: no Qt here.

#include "base/Message.h"
#include "base/NumberText.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>

// One encoder count: 360/2048 degrees.
constexpr double ANGLE_QUANTUM_DEG = 360.0 / 2048.0;
// Standard uncertainty of one quantised sample: a rounding error spread evenly
// over one count, q/sqrt(12).
inline const double SAMPLE_UNCERTAINTY_DEG = ANGLE_QUANTUM_DEG / std::sqrt(12.0);

inline constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();

// Samples Values[i] taken at dStartTime + i * dTimeStep seconds. The values
// are not owned: the series is a view on the caller's array.
struct TSeries {
  std::span<const double> Values;
  double dTimeStep = 0.01;
  double dStartTime = 0;
  // Standard uncertainty of one sample, in the unit of the values.
  double dSampleUncertainty = SAMPLE_UNCERTAINTY_DEG;

  std::size_t Size() const { return Values.size(); }
  double Time(std::size_t i) const { return dStartTime + double(i) * dTimeStep; }
  double EndTime() const { return Values.empty() ? dStartTime : Time(Values.size() - 1); }
};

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

// The samples of S whose time lies in [dFrom, dTo] seconds (a NaN bound is
// open). Returns an empty message on success, otherwise why the range selects
// nothing (outside the run, reversed, not a number).
TMessage SelectTimeRange(const TSeries& S, double dFrom, double dTo, TSeries& Out);

// Empty when S can be analysed, otherwise why not: fewer than nMinimum
// samples, a time step that is not a positive number, a sample that is not a
// finite number, or (with bNeedVariation) all samples equal.
TMessage CheckSeries(const TSeries& S, std::size_t nMinimum, bool bNeedVariation);

// The scatter of the samples about a smooth curve, from their second
// differences (which a slow motion leaves near zero): their median absolute
// value scaled to the standard deviation of one sample. 0 below 3 samples.
double NoiseLevel(const TSeries& S);

// A buffer of at least n doubles that the calling thread keeps for the next
// call with the same slot: the analysis of a long run needs a few arrays of its
// length on each update, and fresh ones cost more in page faults than the
// arithmetic on them. Slot 0 is NoiseLevel's own.
std::span<double> ScratchBuffer(int nSlot, std::size_t n);

// The ks[q]-th smallest of the values (counted from 0) into out[q], exactly,
// without sorting them all; NaN for no values. The values must be finite.
void OrderStatistics(std::span<const double> v, std::span<const std::size_t> ks,
                     std::span<double> out);
// The middle value, or the mean of the two middle ones; NaN for none.
double Median(std::span<const double> v);

