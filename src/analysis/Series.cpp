#include "analysis/Series.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::string FormatNumber(double d, int nDigits) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, nDigits);
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  return s == "-0" ? "0" : s;
}

std::string SelectTimeRange(const TSeries& S, double dFrom, double dTo, TSeries& Out) {
  Out = S;
  Out.Values = {};
  const std::string szRun =
      "the run (" + FormatNumber(S.dStartTime) + " to " + FormatNumber(S.EndTime()) + " s)";
  if (std::isinf(dFrom) && dFrom < 0) dFrom = NO_VALUE;
  if (std::isinf(dTo) && dTo > 0) dTo = NO_VALUE;
  if (std::isinf(dFrom) || std::isinf(dTo)) return "the time range is not finite";
  if (S.Values.empty()) return "the run has no samples";
  if (!(S.dTimeStep > 0) || !std::isfinite(S.dTimeStep))
    return "the time step " + FormatNumber(S.dTimeStep) + " s is not a positive number";
  if (!std::isnan(dFrom) && !std::isnan(dTo) && dTo < dFrom)
    return "the range ends (" + FormatNumber(dTo) + " s) before it starts (" + FormatNumber(dFrom) +
           " s)";
  // A little slack, so that a bound typed as a sample's time selects it
  // whatever the rounding of the decimal.
  const double dSlack = 1e-6 * S.dTimeStep;
  double dFirst = 0, dLast = double(S.Size() - 1);
  if (!std::isnan(dFrom))
    dFirst = std::max(dFirst, std::ceil((dFrom - S.dStartTime - dSlack) / S.dTimeStep));
  if (!std::isnan(dTo))
    dLast = std::min(dLast, std::floor((dTo - S.dStartTime + dSlack) / S.dTimeStep));
  if (dFirst > dLast) {
    const std::string szRange = "the range " +
                                FormatNumber(std::isnan(dFrom) ? S.dStartTime : dFrom) + " to " +
                                FormatNumber(std::isnan(dTo) ? S.EndTime() : dTo) + " s";
    return szRange + " holds no sample of " + szRun;
  }
  const auto first = std::size_t(dFirst), last = std::size_t(dLast);
  Out.Values = S.Values.subspan(first, last - first + 1);
  Out.dStartTime = S.Time(first);
  return {};
}

std::string CheckSeries(const TSeries& S, std::size_t nMinimum, bool bNeedVariation) {
  if (!(S.dTimeStep > 0) || !std::isfinite(S.dTimeStep))
    return "the time step " + FormatNumber(S.dTimeStep) + " s is not a positive number";
  if (S.Size() < nMinimum)
    return "the range holds " + std::to_string(S.Size()) + " sample" + (S.Size() == 1 ? "" : "s") +
           ", fewer than the " + std::to_string(nMinimum) + " needed";
  for (std::size_t i = 0; i < S.Size(); ++i)
    if (!std::isfinite(S.Values[i]))
      return "sample " + std::to_string(i) + " (t = " + FormatNumber(S.Time(i)) + " s) is " +
             (std::isnan(S.Values[i]) ? "not a number" : "infinite");
  if (bNeedVariation && !S.Values.empty()) {
    const double d0 = S.Values[0];
    if (std::all_of(S.Values.begin(), S.Values.end(), [&](double v) { return v == d0; }))
      return "the angle is constant (" + FormatNumber(d0) + ") over the range";
  }
  return {};
}
