#include "chart/ScaleChain.h"

#include "chart/MinMaxPyramid.h"

#include <algorithm>

// Checked in blocks by a loop without early exit, which the compiler
// vectorises; the block that breaks the order is then walked one by one.
std::int32_t MonotonePrefix(const double* x, std::int32_t n, std::int32_t nKnown) {
  if (n <= 0 || !(x[0] == x[0])) return 0;
  constexpr std::int32_t kBlock = 512;
  std::int32_t k = std::clamp(nKnown, 1, n);
  while (k < n) {
    const std::int32_t end = std::min(n, k + kBlock);
    int ok = 1;
    for (std::int32_t i = k; i < end; ++i)
      ok &= x[i] >= x[i - 1];
    if (!ok) break;
    k = end;
  }
  while (k < n && x[k] >= x[k - 1])
    ++k;
  return k;
}

namespace {

// First index from `from` whose value is at or above v, as a scan stopping at
// n - 1 finds it; within the ordered prefix [0, m) by bisection.
std::int32_t FirstAtOrAbove(const double* x, std::int32_t n, std::int32_t m, std::int32_t from,
                            double v) {
  std::int32_t i = from;
  if (i < m) {
    if (x[m - 1] >= v) {
      // x[i .. m) is ordered and reaches v: the first such index.
      return static_cast<std::int32_t>(
          std::partition_point(x + i, x + m, [v](double e) { return !(e >= v); }) - x);
    }
    i = m; // none in the ordered part: the scan goes on after it
  }
  while (i < n - 1 && !(x[i] >= v))
    ++i;
  return std::min(i, n - 1);
}

} // namespace

TVisibleRange FindVisibleRangeOf(const double* x, std::int32_t n, double xStart, double xEnd,
                                 std::int32_t nOrdered) {
  TVisibleRange r;
  if (n <= 0) return r;
  const std::int32_t m = nOrdered >= 0 ? nOrdered : MonotonePrefix(x, n);
  const std::int32_t i = FirstAtOrAbove(x, n, m, 0, xStart);
  if (i > 0) r.IndiceMin = i - 1;
  // Every sample before i is below xStart, so below xEnd too when xEnd is not
  // smaller: the second search can go on from i.
  const std::int32_t j = FirstAtOrAbove(x, n, m, xEnd >= xStart ? i : 0, xEnd);
  r.IndiceMax = j;
  r.bMonotone = j < m;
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

namespace {

// Columns of many samples each read a few scattered cache lines of a long
// curve: where the next end is guessed, the summary's entries at the column's
// ends, and without a summary the values before the first and after the last
// whole block. (With one, those values are seldom read: the summary's entries
// mostly show that they cannot widen the rows.) Asked for a few columns ahead,
// their loads overlap instead of waiting one after another.
constexpr std::int64_t kPrefetchRun = 16;
constexpr std::int64_t kPrefetchAhead = 8; // columns

inline void PrefetchColumn(const double* x, const double* y, const TMinMaxPyramid* yExtremes,
                           std::int64_t next, std::int64_t run, std::int64_t last) {
  const std::int64_t s = next + kPrefetchAhead * run;
  const std::int64_t e = s + run - 1;
  if (e > last) return;
  __builtin_prefetch(x + e);
  __builtin_prefetch(x + e + 1);
  if (yExtremes) {
    yExtremes->Prefetch(e, run);
    return;
  }
  constexpr std::int64_t block = static_cast<std::int64_t>(TMinMaxPyramid::kBlock);
  constexpr std::int64_t line = 64 / sizeof(double);
  const std::int64_t headEnd = std::min(e + 1, (s + block - 1) / block * block);
  for (std::int64_t i = s; i < headEnd; i += line)
    __builtin_prefetch(y + i);
  for (std::int64_t i = std::max(headEnd, (e + 1) / block * block); i <= e; i += line)
    __builtin_prefetch(y + i);
  __builtin_prefetch(y + e);
}

// The first `keep` columns are already those of the range; the rest are found.
void ColumnsByColumn(const double* x, const double* y, std::int32_t IndiceMin,
                     std::int32_t IndiceMax, const TScaleMap& map,
                     std::vector<CHART2D_TColumn>& columns, const TMinMaxPyramid* yExtremes,
                     std::size_t keep = 0) {
  if (IndiceMax < IndiceMin) {
    BuildColumnsBySample(x, y, IndiceMin, IndiceMax, map, columns);
    return;
  }
  const std::int64_t bottom = static_cast<std::int64_t>(map.WorkY) + map.WorkHeight;
  const std::int64_t top = map.WorkY;
  columns.resize(std::min(keep, columns.size()));
  std::int32_t s = IndiceMin;
  std::int64_t run = 1; // length of the previous run
  if (!columns.empty()) {
    s = columns.back().IndiceMax + 1;
    run = static_cast<std::int64_t>(columns.back().IndiceMax) - columns.back().IndiceMin + 1;
  }
  while (s <= IndiceMax) {
    // X never decreases, so the samples on pixel p form one run from s. Its
    // end is first looked for where the previous run's length puts it (two
    // probes when the samples are evenly spaced), then by galloping onwards
    // from the last probe known on p, and by bisection.
    const std::int32_t p = map.PixelX(x[s]);
    std::int32_t good = s, bad = IndiceMax + 1;
    const std::int64_t guess =
        std::min<std::int64_t>(static_cast<std::int64_t>(s) + run - 1, IndiceMax);
    if (guess > s) {
      if (map.PixelX(x[guess]) == p) {
        good = static_cast<std::int32_t>(guess);
      } else {
        bad = static_cast<std::int32_t>(guess);
        // Evenly spaced samples give runs of two lengths one apart: a run one
        // shorter than the last ends just before the guess.
        if (guess - 1 > s && map.PixelX(x[guess - 1]) == p)
          good = static_cast<std::int32_t>(guess - 1);
        else if (guess - 1 > s)
          bad = static_cast<std::int32_t>(guess - 1);
      }
    }
    if (bad == IndiceMax + 1) {
      for (std::int64_t step = 1;; step *= 2) {
        const std::int64_t probe = good + step;
        if (probe > IndiceMax) break;
        if (map.PixelX(x[probe]) != p) {
          bad = static_cast<std::int32_t>(probe);
          break;
        }
        good = static_cast<std::int32_t>(probe);
      }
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
    // is a monotone function of the value.
    double mx, mn;
    if (yExtremes)
      yExtremes->ExtremesOnRows(y, s, e, map, mx, mn);
    else
      ValueExtremes(y + s, e - s + 1, mx, mn);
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
    run = static_cast<std::int64_t>(e) - s + 1;
    s = e + 1;
    if (run >= kPrefetchRun) PrefetchColumn(x, y, yExtremes, s, run, IndiceMax);
  }
}

} // namespace

void BuildColumnsByColumn(const double* x, const double* y, std::int32_t IndiceMin,
                          std::int32_t IndiceMax, const TScaleMap& map,
                          std::vector<CHART2D_TColumn>& columns) {
  ColumnsByColumn(x, y, IndiceMin, IndiceMax, map, columns, nullptr);
}

void BuildColumnsFromPyramid(const double* x, const double* y, std::int32_t IndiceMin,
                             std::int32_t IndiceMax, const TScaleMap& map,
                             std::vector<CHART2D_TColumn>& columns,
                             const TMinMaxPyramid& yExtremes) {
  ColumnsByColumn(x, y, IndiceMin, IndiceMax, map, columns, &yExtremes);
}

void UpdateColumnsFromPyramid(const double* x, const double* y, std::int32_t IndiceMin,
                              std::int32_t IndiceMax, const TScaleMap& map,
                              std::vector<CHART2D_TColumn>& columns,
                              const TMinMaxPyramid& yExtremes, std::int32_t nLastIndiceMax,
                              std::int64_t nFirstChanged) {
  // A column stays when its samples and the first of the next column are
  // unchanged (so it still ends where it did) and it was not the last one (which
  // the end of the range may have cut short).
  const std::int64_t limit = std::min<std::int64_t>({nFirstChanged - 1, nLastIndiceMax, IndiceMax});
  std::size_t keep = columns.size();
  while (keep > 0 && columns[keep - 1].IndiceMax >= limit)
    --keep;
  ColumnsByColumn(x, y, IndiceMin, IndiceMax, map, columns, &yExtremes, keep);
}

std::size_t FirstColumnAt(std::span<const CHART2D_TColumn> columns, std::int32_t x) {
  return static_cast<std::size_t>(
      std::partition_point(columns.begin(), columns.end(),
                           [x](const CHART2D_TColumn& k) { return k.Abscisse < x; }) -
      columns.begin());
}

std::pair<std::size_t, std::size_t> ColumnsReaching(std::span<const CHART2D_TColumn> columns,
                                                    std::int32_t lo, std::int32_t hi) {
  std::size_t first = FirstColumnAt(columns, lo);
  if (first > 0) --first;
  return {first, std::max(first, FirstColumnAt(columns, hi))};
}
