/*
 * Adapts arrays to the generic FitLineOf through index lambdas, without copying them.
 */
#include "analysis/LineFit.h"

#include <algorithm>

TLineFit FitLine(std::span<const double> x, std::span<const double> y, std::span<const double> w) {
  // Pairs beyond the shorter of x and y are ignored; an empty w weights each point 1.
  return FitLineOf(
      std::min(x.size(), y.size()), [&](std::size_t i) { return x[i]; },
      [&](std::size_t i) { return y[i]; }, [&](std::size_t i) { return w.empty() ? 1.0 : w[i]; });
}
