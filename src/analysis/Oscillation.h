#pragma once
// The landmarks of an oscillation that the period and the envelope share: its
// rest level, the times it crosses that level and the extremes between them.

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <cstddef>
#include <vector>

struct TCrossing {
  double dTime = NO_VALUE;        // refined between samples
  double dUncertainty = NO_VALUE; // of dTime at the rest level found, s
  double dSlope = NO_VALUE;       // of the angle there, per s
  bool bRising = true;
};

struct TExtreme {
  double dTime = NO_VALUE;        // refined between samples
  double dValue = NO_VALUE;       // the angle at the extreme
  double dUncertainty = NO_VALUE; // of dValue
  bool bMaximum = true;
};

struct TOscillation : TAnalysisResult {
  double dRestLevel = NO_VALUE;
  // Of dRestLevel, from the extremes' uncertainties; an error of the level
  // moves every rising crossing one way and every falling one the other, by
  // itself over the slope there. Unknown when it is the samples' median.
  double dRestLevelUncertainty = NO_VALUE;
  double dRoughPeriod = NO_VALUE; // from the mean spacing of the crossings, s
  // The standard deviation of one sample: the larger of its own uncertainty
  // and its scatter about a smooth curve (NoiseLevel).
  double dNoise = NO_VALUE;
  std::vector<TCrossing> aCrossings; // alternating rising and falling
  std::vector<TExtreme> aExtremes;   // one between each two crossings
};

// Finds the rest level (robust to damping: the median of the samples first,
// then from the midpoints of successive extremes, which a decay does not
// shift), the crossings of that level with a hysteresis above the noise, and
// the extreme of each half period refined by a quartic (a parabola when a
// period has few samples). No result when the series is too short, not finite
// or constant, never crosses its level, or turns (spans more than a turn with
// fewer than four crossings).
TOscillation FindOscillation(const TSeries& S);
