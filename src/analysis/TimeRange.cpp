/*
 * Cuts a series down to the samples whose times lie in a closed interval by turning each bound
 * into a sample index, and returns a message saying why when no sample is selected.
 */
#include "analysis/TimeRange.h"

#include "analysis/Result.h"

#include <algorithm>
#include <cmath>

TMessage SelectTimeRange(const TSeries& S, double dFrom, double dTo, TSeries& Out) {
  // Out keeps S's other fields but no samples, so every failure below leaves it empty.
  Out = S;
  Out.Values = {};
  // An infinite bound pointing away from the run is open, like NaN; one pointing into the run is
  // refused next.
  if (std::isinf(dFrom) && dFrom < 0) dFrom = NO_VALUE;
  if (std::isinf(dTo) && dTo > 0) dTo = NO_VALUE;
  if (std::isinf(dFrom) || std::isinf(dTo))
    return TMessage(QT_TRANSLATE_NOOP("Analysis", "the time range is not finite"));
  if (S.Values.empty()) return TMessage(QT_TRANSLATE_NOOP("Analysis", "the run has no samples"));
  if (TMessage why = CheckTimeStep(S.dTimeStep); !why.Empty()) return why;
  if (!std::isnan(dFrom) && !std::isnan(dTo) && dTo < dFrom)
    return TMessage(QT_TRANSLATE_NOOP("Analysis", "the range ends (%1 s) before it starts (%2 s)"))
        .Number(dTo)
        .Number(dFrom);
  // A little slack, so that a bound typed as a sample's time selects it
  // whatever the rounding of the decimal.
  const double dSlack = 1e-6 * S.dTimeStep;
  double dFirst = 0, dLast = double(S.Size() - 1);
  if (!std::isnan(dFrom))
    dFirst = std::max(dFirst, std::ceil((dFrom - S.dStartTime - dSlack) / S.dTimeStep));
  if (!std::isnan(dTo))
    dLast = std::min(dLast, std::floor((dTo - S.dStartTime + dSlack) / S.dTimeStep));
  // This happens when the range lies outside the run or falls between two samples.
  if (dFirst > dLast)
    return TMessage(QT_TRANSLATE_NOOP("Analysis", "the range %1 to %2 s holds no sample of %3"))
        .Number(std::isnan(dFrom) ? S.dStartTime : dFrom)
        .Number(std::isnan(dTo) ? S.EndTime() : dTo)
        .Arg(TMessage(QT_TRANSLATE_NOOP("Analysis", "the run (%1 to %2 s)"))
                 .Number(S.dStartTime)
                 .Number(S.EndTime()));
  const auto first = std::size_t(dFirst), last = std::size_t(dLast);
  Out.Values = S.Values.subspan(first, last - first + 1);
  Out.dStartTime = S.Time(first);
  return {};
}
