#include "chart/MinMaxPyramid.h"

#include "chart/ScaleChain.h"

#include <algorithm>
#include <cassert>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Two lanes per register and two registers keep the loop out of one long
// dependency chain; maxpd/minpd return their second operand when the first is
// NaN, which is how NaN drops out.
void ValueExtremes(const double* y, std::int64_t n, double& mx, double& mn) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::int64_t k = 0;
#ifdef __SSE2__
  __m128d mx0 = _mm_set1_pd(-inf), mx1 = mx0, mn0 = _mm_set1_pd(inf), mn1 = mn0;
  for (; k + 4 <= n; k += 4) {
    const __m128d a = _mm_loadu_pd(y + k), b = _mm_loadu_pd(y + k + 2);
    mx0 = _mm_max_pd(a, mx0);
    mn0 = _mm_min_pd(a, mn0);
    mx1 = _mm_max_pd(b, mx1);
    mn1 = _mm_min_pd(b, mn1);
  }
  alignas(16) double hi[2], lo[2];
  _mm_store_pd(hi, _mm_max_pd(mx0, mx1));
  _mm_store_pd(lo, _mm_min_pd(mn0, mn1));
  mx = std::max(hi[0], hi[1]);
  mn = std::min(lo[0], lo[1]);
#else
  mx = -inf;
  mn = inf;
#endif
  for (; k < n; ++k) {
    const double a = y[k];
    mx = a > mx ? a : mx;
    mn = a < mn ? a : mn;
  }
}

namespace {

std::size_t CeilDiv(std::size_t a, std::size_t b) {
  return (a + b - 1) / b;
}

// Grows a table by a quarter beyond its need, not the library's doubling, so
// that the summary stays well under its share of the samples' memory; a table
// left four times too large by a shrink gives its room back.
template <class V> void SizeTable(V& v, std::size_t n) {
  if (v.capacity() < n) {
    v.reserve(n + n / 4);
  } else if (v.capacity() > 4 * n + 64) {
    V fitted;
    fitted.reserve(n + n / 4);
    fitted.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())));
    v.swap(fitted);
  }
  v.resize(n);
}

} // namespace

void TMinMaxPyramid::SizeLevels(std::size_t n) {
  std::size_t levels = 0;
  for (std::size_t count = CeilDiv(n, kBlock); count > 0; count = CeilDiv(count, kFan)) {
    ++levels;
    if (count == 1) break;
  }
  FLevels.resize(levels);
  std::size_t count = CeilDiv(n, kBlock);
  for (std::size_t l = 0; l < levels; ++l) {
    SizeTable(FLevels[l], count);
    count = CeilDiv(count, kFan);
  }
  SizeTable(FDirtyBits, CeilDiv(CeilDiv(n, kBlock), 64));
  // The list never holds more than its limit: room for more, left by a longer
  // curve, is given back.
  if (levels > 0 && FDirty.capacity() > 2 * DirtyListLimit()) {
    std::vector<std::uint32_t> fitted(FDirty.begin(), FDirty.end());
    FDirty.swap(fitted);
  }
}

void TMinMaxPyramid::Resize(std::size_t oldSize, std::size_t n) {
  if (!FActive) return;
  const std::size_t blocks = CeilDiv(n, kBlock);
  if (n < oldSize && !FAllDirty) {
    // The blocks cut off leave the list and their bits.
    FDirty.erase(std::remove_if(FDirty.begin(), FDirty.end(),
                                [blocks](std::uint32_t b) { return b >= blocks; }),
                 FDirty.end());
    if (blocks % 64 != 0 && blocks / 64 < FDirtyBits.size())
      FDirtyBits[blocks / 64] &= (std::uint64_t{1} << (blocks % 64)) - 1;
  }
  SizeLevels(n);
  if (FAllDirty) return;
  for (std::size_t b = std::min(oldSize, n) / kBlock; b < blocks && !FAllDirty; ++b)
    MarkBlock(b);
}

void TMinMaxPyramid::BuildBlock(const double* y, std::size_t n, std::size_t b) {
  const std::size_t first = b * kBlock;
  TRange& r = FLevels[0][b];
  ValueExtremes(y + first, static_cast<std::int64_t>(std::min(kBlock, n - first)), r.Max, r.Min);
}

void TMinMaxPyramid::BuildEntry(std::size_t level, std::size_t j) {
  const auto& below = FLevels[level - 1];
  const std::size_t first = j * kFan, last = std::min(below.size(), first + kFan);
  TRange r = below[first];
  for (std::size_t k = first + 1; k < last; ++k) {
    r.Min = std::min(r.Min, below[k].Min);
    r.Max = std::max(r.Max, below[k].Max);
  }
  FLevels[level][j] = r;
}

void TMinMaxPyramid::Build(const double* y, std::size_t n) {
  FActive = true;
  FDirty.clear();
  FAllDirty = false;
  SizeLevels(n);
  std::fill(FDirtyBits.begin(), FDirtyBits.end(), 0);
  if (FLevels.empty()) return;
  for (std::size_t b = 0; b < FLevels[0].size(); ++b)
    BuildBlock(y, n, b);
  for (std::size_t l = 1; l < FLevels.size(); ++l)
    for (std::size_t j = 0; j < FLevels[l].size(); ++j)
      BuildEntry(l, j);
}

void TMinMaxPyramid::Update(const double* y, std::size_t n) {
  if (!FActive) return;
  if (FAllDirty) {
    Build(y, n);
    return;
  }
  if (FDirty.empty()) return;
  // Sorted, the parents of each level come out sorted too, so that duplicates
  // are neighbours.
  std::sort(FDirty.begin(), FDirty.end());
  for (std::uint32_t b : FDirty) {
    BuildBlock(y, n, b);
    FDirtyBits[b / 64] &= ~(std::uint64_t{1} << (b % 64));
  }
  for (std::size_t l = 1; l < FLevels.size(); ++l) {
    for (std::uint32_t& j : FDirty)
      j /= kFan;
    FDirty.erase(std::unique(FDirty.begin(), FDirty.end()), FDirty.end());
    for (std::uint32_t j : FDirty)
      BuildEntry(l, j);
  }
  FDirty.clear();
}

void TMinMaxPyramid::ExtremesOnRows(const double* y, std::int64_t s, std::int64_t e,
                                    const TScaleMap& map, double& mx, double& mn) const {
  assert(Fresh());
  const std::int64_t block = static_cast<std::int64_t>(kBlock);
  const std::int64_t fan = static_cast<std::int64_t>(kFan);
  if (!FActive || e - s + 1 < 2 * block) {
    ValueExtremes(y + s, e - s + 1, mx, mn);
    return;
  }
  // lo[l] .. hi[l]: the entries of level l wholly inside the range. The
  // highest level holding one gives the first extremes; each end is then
  // narrowed down level by level, the entry that holds what is left of it
  // asked first: when its extremes fall on rows already covered, nothing
  // finer there can widen the rows (the row is a monotone function of the
  // value), and its finer entries and samples are left unread.
  constexpr std::size_t kMaxLevels = 24;
  std::int64_t lo[kMaxLevels], hi[kMaxLevels];
  lo[0] = (s + block - 1) / block;
  hi[0] = (e + 1) / block;
  std::size_t top = 0;
  for (std::size_t l = 1; l < FLevels.size() && l < kMaxLevels; ++l) {
    lo[l] = (lo[l - 1] + fan - 1) / fan;
    hi[l] = hi[l - 1] / fan;
    if (lo[l] >= hi[l]) break;
    top = l;
  }
  constexpr double inf = std::numeric_limits<double>::infinity();
  mx = -inf;
  mn = inf;
  std::int64_t rowA = 0, rowB = 0; // the rows covered, rowA <= rowB, once mn <= mx
  auto take = [&](const TRange& r) {
    mx = r.Max > mx ? r.Max : mx;
    mn = r.Min < mn ? r.Min : mn;
  };
  auto settle = [&] {
    if (!(mn <= mx)) return;
    const std::int64_t a = map.PixelY(mx), b = map.PixelY(mn);
    rowA = std::min(a, b);
    rowB = std::max(a, b);
  };
  auto covered = [&](const TRange& r) {
    if (!(r.Min <= r.Max)) return true; // no value at all
    if (!(mn <= mx)) return false;
    if (r.Max <= mx && r.Min >= mn) return true;
    const std::int64_t a = map.PixelY(r.Max), b = map.PixelY(r.Min);
    return std::min(a, b) >= rowA && std::max(a, b) <= rowB;
  };
  for (std::int64_t k = lo[top]; k < hi[top]; ++k)
    take(FLevels[top][static_cast<std::size_t>(k)]);
  settle();
  // One end, edge[] its bounds (lo or hi). At level l what is left of it lies
  // before lo[l] * span(l) on the left, from hi[l] * span(l) on the right; the
  // entry that holds it is the one just outside the bound.
  auto narrow = [&](const std::int64_t* edge, bool bLeft) {
    auto outside = [&](std::size_t l) {
      return FLevels[l][static_cast<std::size_t>(bLeft ? edge[l] - 1 : edge[l])];
    };
    for (std::size_t l = top; l > 0; --l) {
      // Entries of level l - 1 between the bound of level l and their own.
      const std::int64_t a = bLeft ? edge[l - 1] : edge[l] * fan;
      const std::int64_t b = bLeft ? edge[l] * fan : edge[l - 1];
      if (a == b) continue; // the level below has its bound where this one does
      if (covered(outside(l))) return;
      for (std::int64_t k = a; k < b; ++k)
        take(FLevels[l - 1][static_cast<std::size_t>(k)]);
      settle();
    }
    const std::int64_t first = bLeft ? s : edge[0] * block;
    const std::int64_t end = bLeft ? edge[0] * block : e + 1;
    if (first < end && !covered(outside(0))) {
      double pmx, pmn;
      ValueExtremes(y + first, end - first, pmx, pmn);
      mx = std::max(mx, pmx);
      mn = std::min(mn, pmn);
      settle();
    }
  };
  narrow(lo, true);
  narrow(hi, false);
}

std::size_t TMinMaxPyramid::MemoryBytes() const {
  std::size_t bytes = FLevels.capacity() * sizeof(FLevels[0]) +
                      FDirtyBits.capacity() * sizeof(std::uint64_t) +
                      FDirty.capacity() * sizeof(std::uint32_t);
  for (const auto& level : FLevels)
    bytes += level.capacity() * sizeof(TRange);
  return bytes;
}
