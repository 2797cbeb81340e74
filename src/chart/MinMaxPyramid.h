#pragma once
// The extremes of a curve's values over blocks of samples at several block
// sizes (a min/max pyramid), so that the extremes of a long index range come
// from a few dozen entries instead of every sample. Level 0 holds blocks of
// kBlock samples, each level above blocks of kFan entries of the level below:
// about 0.6 bytes per sample, under a tenth of the samples' own 8.
//
// Writes are only noted (Touch, by index) and their blocks rebuilt together by
// Update, so a run that appends a few samples between two redraws rebuilds one
// block of each level per redraw, however long the curve is.

#include "chart/LargeArrayAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TScaleMap;

// Largest and smallest value of y[0 .. n), NaN skipped; mn > mx when every
// value is NaN (or n is 0).
void ValueExtremes(const double* y, std::int64_t n, double& mx, double& mn);

class TMinMaxPyramid {
public:
  static constexpr std::size_t kBlock = 32;
  static constexpr std::size_t kFan = 8;

  // Off until the first Build: writes to a curve whose extremes nobody asks
  // for (the X values) cost nothing.
  bool Active() const { return FActive; }

  // The sample at index i (below the size) changed.
  void Touch(std::size_t i) {
    if (!FActive || FAllDirty) return;
    MarkBlock(i / kBlock);
  }
  // The samples were resized from oldSize to n; the blocks from the shorter of
  // the two on count as changed.
  void Resize(std::size_t oldSize, std::size_t n);
  // Builds every block of y[0 .. n) and keeps the pyramid on from now on.
  void Build(const double* y, std::size_t n);
  // Rebuilds the blocks touched since the last Build or Update, and their
  // ancestors; y[0 .. n) are the samples, n the size given to Resize.
  void Update(const double* y, std::size_t n);
  bool Fresh() const { return FDirty.empty() && !FAllDirty; }

  // Values whose rows on the map are those of the extremes of y[s .. e], s <= e
  // below the size, for drawing; the pyramid must be fresh. Where an entry at
  // either end of the range holds extremes on rows the range already covers,
  // its finer entries and samples are not read, so the values may be other
  // samples' than the extremes. mn > mx when every value is NaN.
  void ExtremesOnRows(const double* y, std::int64_t s, std::int64_t e, const TScaleMap& map,
                      double& mx, double& mn) const;

  // Asks the cache for the entries that the extremes of a range ending at e,
  // and of the next range, read at the levels whose blocks are at most
  // nSpan samples long: a long curve's columns then wait for their memory
  // together instead of one after another.
  void Prefetch(std::int64_t e, std::int64_t nSpan) const {
    std::size_t idx = static_cast<std::size_t>(e + 1) / kBlock;
    std::int64_t span = static_cast<std::int64_t>(kBlock);
    for (const auto& level : FLevels) {
      if (span > nSpan || idx >= level.size()) break;
      const TRange* group = level.data() + idx / kFan * kFan;
      __builtin_prefetch(group);
      __builtin_prefetch(group + kFan / 2);
      __builtin_prefetch(group + kFan - 1);
      idx /= kFan;
      span *= static_cast<std::int64_t>(kFan);
    }
  }

  // Bytes held (capacities of every table).
  std::size_t MemoryBytes() const;

private:
  struct TRange {
    double Min;
    double Max;
  };

  void MarkBlock(std::size_t b) {
    std::uint64_t& word = FDirtyBits[b / 64];
    const std::uint64_t bit = std::uint64_t{1} << (b % 64);
    if (word & bit) return;
    word |= bit;
    // A list longer than an eighth of the blocks is not worth keeping: all of
    // them are rebuilt, in one pass.
    if (FDirty.size() >= DirtyListLimit()) {
      FAllDirty = true;
      FDirty.clear();
      return;
    }
    FDirty.push_back(static_cast<std::uint32_t>(b));
  }
  std::size_t DirtyListLimit() const { return FLevels[0].size() / 8 + 16; }
  void SizeLevels(std::size_t n);
  void BuildBlock(const double* y, std::size_t n, std::size_t b);
  void BuildEntry(std::size_t level, std::size_t j);

  bool FActive = false;
  bool FAllDirty = false;
  std::vector<std::vector<TRange, TLargeArrayAllocator<TRange>>> FLevels; // [0]: kBlock samples
  std::vector<std::uint64_t> FDirtyBits; // one bit per block of level 0
  std::vector<std::uint32_t> FDirty;     // the blocks of level 0 touched, unsorted
};
