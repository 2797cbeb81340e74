#pragma once
// The zero of an angle as the user chooses it: the angle as recorded ("Raw"), its value at a
// moment taken as zero ("Zero here"), or its rest level taken as zero ("Zero at rest"). What is
// shown is the recorded angle less the offset; the recorded samples themselves never change.

#include "analysis/Series.h"

#include <span>
#include <vector>

enum class TZeroRule { zrRaw, zrHere, zrAtRest };

struct TAngleZero {
  TZeroRule Rule = TZeroRule::zrRaw;
  double dOffset = 0; // degrees subtracted from every sample
  bool operator==(const TAngleZero&) const = default;
};

// The zero of rule Rule for series S: for zrHere the sample nearest the time dAt (s), for
// zrAtRest the rest level the oscillation analysis finds. When there is none (no sample at
// that time, no oscillation), Reason says why and the zero is Raw.
TAngleZero FindAngleZero(const TSeries& S, TZeroRule Rule, double dAt, TMessage* Reason = nullptr);

// Values less the zero's offset, into Out (resized). With a Raw zero, Out is a copy.
void ApplyAngleZero(std::span<const double> Values, const TAngleZero& Zero, std::vector<double>& Out);
