#pragma once
// Turns of an angle that passed a full turn: the acquisition wraps a count by
// one turn (2048 counts) when it passes +-360 degrees, and recordings made
// before that reset it to 0 instead. Both show as a jump of about a turn
// between two samples whose neighbours move smoothly; this unit puts the turns
// back before anything is computed on the angle.

#include "base/Message.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct TUnwrapped {
  // The angle with its turns restored, one value per sample; empty when
  // there was nothing to restore (the samples stand as they are), and left
  // to the caller to take.
  std::vector<double> aValues;
  int nWraps = 0;  // jumps of one turn put back (exact)
  int nResets = 0; // resets to 0 put back, the motion lost at each estimated
  // How far the angle after the resets may be off: the sum over the resets
  // of the uncertainty of each estimate, deg.
  double dLostBound = 0;
  // How it was done, in English (it goes into files); empty when nothing was
  // restored.
  std::string szMethod;

  bool Changed() const { return nWraps + nResets > 0; }
};

// Restores the turns of a series of angles in degrees quantised to counts of
// dQuantum degrees. A step whose difference from the step before it comes
// within half a turn of a whole number of turns is a wrap; a step to exactly 0
// from an angle that the motion was carrying past +-360 degrees is an old
// reset, and the position it lost is the previous angle plus the step the
// neighbouring velocity gives, rounded to a count (at least one count past the
// turn, where the reset fired).
TUnwrapped UnwrapTurns(std::span<const double> aAngles, double dQuantum = 360.0 / 2048.0);

// The span of the angle in turns, (max - min) / 360, when it is more than one
// turn; 0 otherwise (or when a sample is not finite).
double TurnsSpanned(std::span<const double> aAngles);
