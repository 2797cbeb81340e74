#include "analysis/Noise.h"

#include "analysis/OrderStatistics.h"
#include "analysis/ScratchBuffer.h"

#include <cmath>

double NoiseLevel(const TSeries& S) {
  const std::size_t n = S.Size();
  if (n < 3) return 0;
  const std::span<double> d2 = ScratchBuffer(0, n - 2);
  const double* y = S.Values.data();
  for (std::size_t i = 1; i + 1 < n; ++i)
    d2[i - 1] = std::abs(y[i + 1] - 2 * y[i] + y[i - 1]);
  return 1.4826 * Median(d2) / std::sqrt(6.0);
}
