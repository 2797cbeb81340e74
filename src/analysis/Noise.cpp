#include "analysis/Noise.h"

#include "analysis/OrderStatistics.h"
#include "analysis/ScratchBuffer.h"

#include <algorithm>
#include <cmath>

double NoiseLevel(const TSeries& S) {
  const std::size_t n = S.Size();
  if (n < 4) return 0;
  const std::size_t m = n - 3;
  const std::span<double> d3 = ScratchBuffer(0, m);
  const double* y = S.Values.data();
  double sumAbs = 0;
  for (std::size_t i = 0; i < m; ++i) {
    d3[i] = std::abs(y[i + 3] - 3 * (y[i + 2] - y[i + 1]) - y[i]);
    sumAbs += d3[i];
  }
  // The scale that decides what is an outlier (a slip, a spike): the median
  // absolute value, or the mean one where most differences are 0 (a slow
  // motion rounded to counts); each is the standard deviation for a normal
  // noise.
  const double scale = std::max(1.4826 * Median(d3), 1.2533 * sumAbs / double(m));
  const double limit = 5 * scale;
  double sum2 = 0;
  std::size_t kept = 0;
  for (const double d : d3)
    if (d <= limit) {
      sum2 += d * d;
      ++kept;
    }
  // A third difference sums 20 times the variance of one sample.
  return kept ? std::sqrt(sum2 / double(kept) / 20) : 0;
}
