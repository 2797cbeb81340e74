#include "chart/RedrawCache.h"

#include "chart/ScaleChain.h"

#include <algorithm>
#include <limits>
#include <span>

std::optional<TRect> TRedrawCache::ChangedStrip(const TNow& Now) {
  const TSignal& s = Now.Signal;
  if (!bValid || nBitmapKey != Now.nBitmapKey) return std::nullopt;
  // Nothing of a layer's is in the bitmap, nor would be now.
  if (!bLayersBlank || !Now.bLayersBlank) return std::nullopt;
  if (FColumns.size() != Now.Columns.size() || !FKey || !(*FKey == Now.Key)) return std::nullopt;

  // The pixels of a column's step reach this far beside its own column and its link's end:
  // half a thick pen and a point marker.
  std::int32_t reach = 1;
  for (std::int32_t c : s.ActiveCurves())
    reach = std::max(reach, s.Thickness.at(static_cast<std::size_t>(c)) + s.PointArea + 1);
  const TRect& work = Now.Work;
  std::int32_t left = work.Right, right = work.Left;
  for (std::int32_t c : s.ActiveCurves()) {
    const auto n = static_cast<std::size_t>(c);
    const std::vector<CHART2D_TColumn>& now = Now.Columns.at(n);
    const std::vector<CHART2D_TColumn>& was = FColumns.at(n);
    std::size_t start = 0;
    if (FAllChanged.at(n)) {
      // Found afresh: only columns in order of abscissa can be found by their place.
      for (const std::vector<CHART2D_TColumn>* cols : {&now, &was})
        for (std::size_t k = 1; k < cols->size(); ++k)
          if ((*cols)[k].Abscisse < (*cols)[k - 1].Abscisse) return std::nullopt;
    } else {
      // Found again from a sample on, X in order: the columns left of that sample's hold
      // only samples from before it, as they did; the comparison starts one before.
      const std::size_t from = FChangedFrom.at(n);
      const TSampleRow& x = s.XData.at(n);
      const std::size_t count = std::min<std::size_t>(x.size(), std::max(s.NbSamples(), 0));
      start = std::min(now.size(), was.size());
      if (from < count) start = FirstColumnAt(std::span(now).first(start), Now.PixelX(x[from]));
      if (start > 0) --start;
    }
    FFirstColumn.at(n) = start;
    const auto first = std::mismatch(now.begin() + static_cast<std::ptrdiff_t>(start), now.end(),
                                     was.begin() + static_cast<std::ptrdiff_t>(start), was.end());
    const auto d = static_cast<std::size_t>(first.first - now.begin());
    if (d == now.size() && d == was.size()) continue;
    // From the column before the first change (its link leads into it) to the last column.
    const std::size_t from = d > 0 ? d - 1 : 0;
    std::int32_t lo = std::numeric_limits<std::int32_t>::max();
    std::int32_t hi = std::numeric_limits<std::int32_t>::min();
    for (const std::vector<CHART2D_TColumn>* cols : {&now, &was})
      if (from < cols->size()) {
        lo = std::min(lo, (*cols)[from].Abscisse);
        hi = std::max(hi, cols->back().Abscisse);
      }
    if (lo > hi) continue;
    left = std::min(left, lo - reach);
    right = std::max(right, hi + reach + 1);
  }
  // Outside the work area only the lanes are drawn, which the samples never change.
  const TRect strip{std::max(left, work.Left), work.Top, std::min(right, work.Right), work.Bottom};
  if (strip.Right <= strip.Left || strip.Bottom <= strip.Top) return TRect{0, 0, 0, 0};
  return strip;
}

void TRedrawCache::Keep(const TNow& Now, bool bStrip, bool bKeep) {
  const std::size_t n = Now.Columns.size();
  bValid = bKeep;
  if (bValid) {
    FKey = Now.Key;
    nBitmapKey = Now.nBitmapKey;
    bLayersBlank = Now.bLayersBlank;
    if (bStrip && FColumns.size() == n) {
      // The columns before the first compared are those kept.
      for (std::int32_t c : Now.Signal.ActiveCurves()) {
        const auto k = static_cast<std::size_t>(c);
        const std::vector<CHART2D_TColumn>& now = Now.Columns[k];
        std::vector<CHART2D_TColumn>& was = FColumns[k];
        const std::size_t start = std::min(FFirstColumn[k], now.size());
        was.resize(now.size());
        std::copy(now.begin() + static_cast<std::ptrdiff_t>(start), now.end(),
                  was.begin() + static_cast<std::ptrdiff_t>(start));
      }
    } else {
      FColumns = Now.Columns;
    }
  }
  FChangedFrom.assign(n, SIZE_MAX);
  FAllChanged.assign(n, false);
  FFirstColumn.assign(n, 0);
}

void TRedrawCache::NoteColumnsChange(std::int32_t nCurve, bool bUpdate, std::size_t nFrom) {
  const auto k = static_cast<std::size_t>(nCurve);
  if (FChangedFrom.size() <= k) {
    FChangedFrom.resize(k + 1, SIZE_MAX);
    FAllChanged.resize(k + 1, true);
    FFirstColumn.resize(k + 1, 0);
  }
  if (bUpdate)
    FChangedFrom[k] = std::min(FChangedFrom[k], nFrom);
  else
    FAllChanged[k] = true;
}
