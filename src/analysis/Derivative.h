#pragma once
// Angular velocity and acceleration of a series.

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <cstddef>
#include <vector>

struct TDerivativeOptions {
  int nWindow = 0; // odd number of samples; 0 chooses the default window
  int nOrder = 4;  // degree of the local polynomial
  // The period that sets the default window, s; NaN measures it from the data.
  double dPeriod = NO_VALUE;
};

struct TDerivativeResult : TAnalysisResult {
  int nWindow = 0;
  int nOrder = 0;
  bool bDefaultWindow = false;
  // One value per sample; NaN at the first and last nEdge samples, which are
  // nearer the ends than half a window and are not computed.
  std::vector<double> aVelocity;     // unit of the values per second
  std::vector<double> aAcceleration; // per second squared
  std::size_t nEdge = 0;
  // The standard uncertainty of each derivative: what the sample uncertainty
  // gives it, and the window's bias on the motion's harmonics (its largest
  // value over a period, counted in full).
  double dVelocityUncertainty = NO_VALUE;
  double dAccelerationUncertainty = NO_VALUE;
  double dVelocityBias = 0, dAccelerationBias = 0;

  bool IsEdge(std::size_t i) const { return i < nEdge || i + nEdge >= aVelocity.size(); }
};

// Savitzky-Golay derivatives: a least-squares polynomial of the given order on
// a sliding window, on the angle with its turns restored (UnwrapTurns). The
// default window is the widest, up to a third of the period, whose bias on the
// harmonics of the motion (measured over its first periods) stays below the
// noise it leaves in the velocity; 51 samples when there is no period. The
// method text says which, with the bias.
TDerivativeResult Differentiate(const TSeries& S, const TDerivativeOptions& Options = {});

// The widest default window for a period and a time step, a third of the
// period: odd, at least 5 samples.
int DefaultDerivativeWindow(double dPeriod, double dTimeStep);

// The plain central differences (y[i+1] - y[i-1]) / 2dt and
// (y[i+1] - 2 y[i] + y[i-1]) / dt^2; the first and last samples are edges.
TDerivativeResult CentralDifference(const TSeries& S);
