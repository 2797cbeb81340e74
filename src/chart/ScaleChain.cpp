#include "chart/ScaleChain.h"

#include <algorithm>
#include <limits>

TVisibleRange FindVisibleRangeOf(const double* x, std::int32_t n, double xStart, double xEnd) {
  TVisibleRange r;
  if (n <= 0) return r;
  r.IndiceMax = n - 1;
  std::int32_t i = 0;
  while (i < n - 1 && !(x[i] >= xStart))
    ++i;
  if (i > 0) r.IndiceMin = i - 1;
  // Every sample before i is below xStart, so below xEnd too when xEnd is not
  // smaller: the second search can go on from i.
  std::int32_t j = xEnd >= xStart ? i : 0;
  while (j < n - 1 && !(x[j] >= xEnd))
    ++j;
  r.IndiceMax = j;
  int ok = x[0] == x[0];
  for (std::int32_t k = 1; k <= j; ++k)
    ok &= x[k] >= x[k - 1];
  r.bMonotone = ok != 0;
  return r;
}

namespace {

void CloseColumn(CHART2D_TColumn& col, std::int64_t lo, std::int64_t hi, std::int32_t abscisse,
                 std::int32_t indiceMax) {
  col.Min = static_cast<std::int32_t>(lo);
  col.Max = static_cast<std::int32_t>(hi);
  col.Average = static_cast<std::int32_t>((lo + hi) / 2);
  col.Abscisse = abscisse;
  col.IndiceMax = indiceMax;
  col.IndiceAverage =
      static_cast<std::int32_t>((static_cast<std::int64_t>(col.IndiceMin) + col.IndiceMax) / 2);
}

} // namespace

void BuildColumnsBySample(const double* x, const double* y, std::int32_t IndiceMin,
                          std::int32_t IndiceMax, const TScaleMap& map,
                          std::vector<CHART2D_TColumn>& columns) {
  const std::int64_t bottom = static_cast<std::int64_t>(map.WorkY) + map.WorkHeight;
  const std::int64_t top = map.WorkY;
  columns.assign(1, CHART2D_TColumn{});
  columns[0].IndiceMin = IndiceMin;
  std::int64_t lo = bottom, hi = top;
  std::int32_t x1 = map.PixelX(x[IndiceMin]);
  for (std::int32_t i = IndiceMin; i < IndiceMax; ++i) {
    const std::int32_t x2 = map.PixelX(x[i + 1]);
    if (y[i] == y[i]) {
      const std::int64_t row = map.PixelY(y[i]);
      lo = std::min(lo, row);
      hi = std::max(hi, row);
    }
    if (x1 != x2) {
      CloseColumn(columns.back(), lo, hi, x1, i);
      lo = bottom;
      hi = top;
      columns.push_back(CHART2D_TColumn{});
      columns.back().IndiceMin = i + 1;
    }
    x1 = x2;
  }
  if (y[IndiceMax] == y[IndiceMax]) {
    const std::int64_t row = map.PixelY(y[IndiceMax]);
    lo = std::min(lo, row);
    hi = std::max(hi, row);
  }
  CloseColumn(columns.back(), lo, hi, map.PixelX(x[IndiceMax]), IndiceMax);
}

void BuildColumnsByColumn(const double* x, const double* y, std::int32_t IndiceMin,
                          std::int32_t IndiceMax, const TScaleMap& map,
                          std::vector<CHART2D_TColumn>& columns) {
  if (IndiceMax < IndiceMin) {
    BuildColumnsBySample(x, y, IndiceMin, IndiceMax, map, columns);
    return;
  }
  const std::int64_t bottom = static_cast<std::int64_t>(map.WorkY) + map.WorkHeight;
  const std::int64_t top = map.WorkY;
  columns.clear();
  std::int32_t s = IndiceMin;
  while (s <= IndiceMax) {
    // X never decreases, so the samples on pixel p form one run from s: find
    // its end by galloping, then by bisection.
    const std::int32_t p = map.PixelX(x[s]);
    std::int32_t good = s, bad = IndiceMax + 1;
    for (std::int32_t step = 1;; step *= 2) {
      const std::int64_t probe = static_cast<std::int64_t>(s) + step;
      if (probe > IndiceMax) break;
      if (map.PixelX(x[probe]) != p) {
        bad = static_cast<std::int32_t>(probe);
        break;
      }
      good = static_cast<std::int32_t>(probe);
      if (step > (1 << 29)) break;
    }
    while (bad - good > 1) {
      const std::int32_t mid = good + (bad - good) / 2;
      if (map.PixelX(x[mid]) == p)
        good = mid;
      else
        bad = mid;
    }
    const std::int32_t e = good;

    // The extremes of the values give the extremes of the rows, since the row
    // is a monotone function of the value. Four accumulators keep the loop
    // out of one long dependency chain; NaN compares false and is skipped.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double mx0 = -inf, mx1 = -inf, mx2 = -inf, mx3 = -inf;
    double mn0 = inf, mn1 = inf, mn2 = inf, mn3 = inf;
    std::int32_t k = s;
    for (; k + 3 <= e; k += 4) {
      const double a = y[k], b = y[k + 1], c = y[k + 2], d = y[k + 3];
      mx0 = a > mx0 ? a : mx0;
      mn0 = a < mn0 ? a : mn0;
      mx1 = b > mx1 ? b : mx1;
      mn1 = b < mn1 ? b : mn1;
      mx2 = c > mx2 ? c : mx2;
      mn2 = c < mn2 ? c : mn2;
      mx3 = d > mx3 ? d : mx3;
      mn3 = d < mn3 ? d : mn3;
    }
    for (; k <= e; ++k) {
      const double a = y[k];
      mx0 = a > mx0 ? a : mx0;
      mn0 = a < mn0 ? a : mn0;
    }
    const double mx = std::max(std::max(mx0, mx1), std::max(mx2, mx3));
    const double mn = std::min(std::min(mn0, mn1), std::min(mn2, mn3));
    std::int64_t lo = bottom, hi = top;
    if (mn <= mx) {
      const std::int64_t r1 = map.PixelY(mx), r2 = map.PixelY(mn);
      lo = std::min({lo, r1, r2});
      hi = std::max({hi, r1, r2});
    }
    CHART2D_TColumn col;
    col.IndiceMin = s;
    CloseColumn(col, lo, hi, p, e);
    columns.push_back(col);
    s = e + 1;
  }
}
