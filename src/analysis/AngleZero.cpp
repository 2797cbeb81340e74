/*
 * Turns a zero rule into an offset: none for Raw, the sample nearest a given time for zrHere, and
 * the oscillation's rest level for zrAtRest. When no offset can be found, it returns a Raw zero
 * and puts the reason in Reason. ApplyAngleZero subtracts the offset.
 */
#include "analysis/AngleZero.h"

#include "analysis/Oscillation.h"

#include <cmath>

TAngleZero FindAngleZero(const TSeries& S, TZeroRule Rule, double dAt, TMessage* Reason) {
  TAngleZero z;
  if (Reason) *Reason = {};
  switch (Rule) {
  case TZeroRule::zrRaw:
    return z;
  case TZeroRule::zrHere: {
    // Nearest sample: start 0 s, step 0.01 s, dAt 0.126 s gives 12.6, rounded to 13.
    const double k = std::round((dAt - S.dStartTime) / S.dTimeStep);
    // Written as a negation so that a NaN index also fails.
    if (!(k >= 0 && k < double(S.Size())) || !std::isfinite(S.Values[std::size_t(k)])) {
      if (Reason)
        *Reason = TMessage(QT_TRANSLATE_NOOP("Analysis", "no sample at the marker's time"));
      return z;
    }
    z.Rule = Rule;
    z.dOffset = S.Values[std::size_t(k)];
    return z;
  }
  case TZeroRule::zrAtRest: {
    const TOscillation o = FindOscillation(S);
    if (!o || !std::isfinite(o.dRestLevel)) {
      if (Reason) *Reason = o.Reason.Empty() ? TMessage(QT_TRANSLATE_NOOP("Analysis", "no rest level")) : o.Reason;
      return z;
    }
    z.Rule = Rule;
    z.dOffset = o.dRestLevel;
    return z;
  }
  }
  return z;
}

void ApplyAngleZero(std::span<const double> Values, const TAngleZero& Zero, std::vector<double>& Out) {
  Out.resize(Values.size());
  // A Raw zero subtracts 0 whatever dOffset holds.
  const double d = Zero.Rule == TZeroRule::zrRaw ? 0.0 : Zero.dOffset;
  for (std::size_t i = 0; i < Values.size(); ++i) Out[i] = Values[i] - d;
}
