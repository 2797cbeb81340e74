/*
 * Validates a time step and a sample series. Each check returns an empty message when the analysis
 * may go on, or a translatable reason naming the first problem found. The checks run in order:
 * step, sample count, finiteness, then variation.
 */
#include "analysis/Series.h"

#include <algorithm>
#include <cmath>

// NaN fails the first comparison, because any comparison with NaN is false, and isfinite rejects
// infinity.
TMessage CheckTimeStep(double dTimeStep) {
  if (dTimeStep > 0 && std::isfinite(dTimeStep)) return {};
  return TMessage(QT_TRANSLATE_NOOP("Analysis", "the time step %1 s is not a positive number"))
      .Number(dTimeStep);
}

TMessage CheckSeries(const TSeries& S, std::size_t nMinimum, bool bNeedVariation) {
  if (TMessage why = CheckTimeStep(S.dTimeStep); !why.Empty()) return why;
  // The singular wording is used only when exactly one sample is held. An empty series gets the
  // plural form.
  if (S.Size() < nMinimum)
    return TMessage(S.Size() == 1
                        ? QT_TRANSLATE_NOOP("Analysis",
                                            "the range holds %1 sample, fewer than the %2 needed")
                        : QT_TRANSLATE_NOOP("Analysis",
                                            "the range holds %1 samples, fewer than the %2 needed"))
        .Arg(S.Size())
        .Arg(nMinimum);
  // Only the first non-finite sample is reported, with its index and time.
  for (std::size_t i = 0; i < S.Size(); ++i)
    if (!std::isfinite(S.Values[i]))
      return TMessage(std::isnan(S.Values[i])
                          ? QT_TRANSLATE_NOOP("Analysis", "sample %1 (t = %2 s) is not a number")
                          : QT_TRANSLATE_NOOP("Analysis", "sample %1 (t = %2 s) is infinite"))
          .Arg(i)
          .Number(S.Time(i));
  // An empty series skips the variation check, so with nMinimum 0 it passes.
  if (bNeedVariation && !S.Values.empty()) {
    const double d0 = S.Values[0];
    if (std::all_of(S.Values.begin(), S.Values.end(), [&](double v) { return v == d0; }))
      return TMessage(QT_TRANSLATE_NOOP("Analysis", "the angle is constant (%1) over the range"))
          .Number(d0);
  }
  return {};
}
