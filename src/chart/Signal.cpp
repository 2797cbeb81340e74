#include "chart/Signal.h"

#include "chart/Canvas.h"
#include "chart/ScaleChain.h"
#include "chart/Zoom.h"

#include <algorithm>

std::int32_t TSampleRow::OrderedPrefix() const {
  if (FOrderedVersion != FVersion) {
    // Below both the last prefix and the lowest write, the samples are as
    // they were when it was found: still in order. (A resize changes nothing
    // below the old size, which the prefix never passes.)
    const auto known = static_cast<std::int32_t>(
        std::min<std::size_t>(FLowestWrite, static_cast<std::size_t>(FOrderedPrefix)));
    FOrderedPrefix = MonotonePrefix(FData.data(), static_cast<std::int32_t>(FData.size()), known);
    FOrderedVersion = FVersion;
    FLowestWrite = FData.size();
  }
  return FOrderedPrefix;
}

const TMinMaxPyramid& TSampleRow::Extremes() const {
  if (!FExtremes.Active())
    FExtremes.Build(FData.data(), FData.size());
  else
    FExtremes.Update(FData.data(), FData.size());
  return FExtremes;
}

void TSampleRow::Resize(std::size_t n) {
  ++FVersion;
  FChangedFrom = std::min({FChangedFrom, FData.size(), n});
  FExtremes.Resize(FData.size(), n);
  FData.resize(n, 0.0);
  FStamp.resize(n, 0);
  FJournal.clear();
  // The journal holds at most one entry per index between two resizes; its
  // room grows geometrically so that writes never allocate.
  if (FJournal.capacity() < n) FJournal.reserve(std::max(n, 2 * FJournal.capacity()));
  if (++FGeneration == 0) {
    // Wrapped after 2^32 resizes: restart the stamps.
    std::fill(FStamp.begin(), FStamp.end(), 0);
    FGeneration = 1;
  }
}

std::vector<double> TSampleRow::Snapshot() const {
  std::vector<double> copy(FData.begin(), FData.end());
  for (const auto& [index, value] : FJournal)
    copy[index] = value;
  return copy;
}

double TSampleRow::SnapshotAt(std::size_t i) const {
  if (FStamp[i] == FGeneration) {
    for (const auto& [index, value] : FJournal)
      if (index == i) return value;
  }
  return FData[i];
}

TSignal::TSignal(TChart2D* AOwner, TZoom* zoom) : FOwner(AOwner), FZoom(zoom) {
  FixedWidth = FNbPts - 1;
  AllocateCurves();
}

void TSignal::AllocateCurves() {
  const auto crv = static_cast<std::size_t>(FNbCrv);
  const auto pts = static_cast<std::size_t>(FNbPts);
  XData.resize(crv);
  YData.resize(crv);
  for (std::size_t c = 0; c < crv; ++c) {
    XData[c].Resize(pts);
    YData[c].Resize(pts);
  }
  Color.resize(crv, 0);
  Thickness.resize(crv, 0);
  PointForm.resize(crv, AUCUN);
  for (auto& t : Thickness)
    if (t < 1) t = 1;
  aCrvActive.assign(crv + 1, 0);
  aCrvActive[0] = 0;
  aCrvActive[1] = -1;
}

// Fewer than one point or one curve would leave the store without a curve 0
// to activate: refused, the store unchanged.
void TSignal::SetNbPts(std::int32_t n) {
  if (n < 1) throw ERangeError();
  FNbPts = n;
  AllocateCurves();
}

void TSignal::SetNbCrv(std::int32_t n) {
  if (n < 1) throw ERangeError();
  FNbCrv = n;
  AllocateCurves();
}

void TSignal::SetOffsetX(double v) {
  FixedOffsetX = v;
  FZoom->OffsetX = v;
}
void TSignal::SetOffsetY(double v) {
  FixedOffsetY = v;
  FZoom->OffsetY = v;
}
void TSignal::SetOffsetY2(double v) {
  FixedOffsetY2 = v;
  FZoom->OffsetY2 = v;
}
void TSignal::SetWidth(double v) {
  if (v == 0) return;
  FixedWidth = v;
  OriginalWidth = v;
  FZoom->Width = v;
}
void TSignal::SetHeight(double v) {
  if (v == 0) return;
  FixedHeight = v;
  OriginalHeight = v;
  FZoom->Height = v;
}
void TSignal::SetHeight2(double v) {
  FixedHeight2 = v;
  OriginalHeight2 = v;
  FZoom->Height2 = v;
}

void TSignal::SetCurveShift(std::int32_t nCurve, double dShift) {
  if (nCurve < 0) return;
  if (std::size_t(nCurve) >= YShift.size()) {
    if (dShift == 0) return;
    YShift.resize(std::size_t(nCurve) + 1, 0.0);
  }
  YShift[std::size_t(nCurve)] = dShift;
  // Back to none when every curve is as recorded, so that the looks compare as before.
  if (std::all_of(YShift.begin(), YShift.end(), [](double d) { return d == 0; })) YShift.clear();
}

bool TSignal::GetCurveState(std::int32_t nSelectCurve) const {
  for (std::int32_t c : aCrvActive) {
    if (c == nSelectCurve) return true;
    if (c == -1) break;
  }
  return false;
}

// A curve outside 0 .. NbCrv - 1 would overrun the list, which has room for
// each curve once: refused.
void TSignal::SetCurveState(std::int32_t nSelectCurve, bool bState) {
  if (nSelectCurve < 0 || nSelectCurve >= FNbCrv) throw ERangeError();
  auto end = std::find(aCrvActive.begin(), aCrvActive.end(), -1);
  auto it = std::find(aCrvActive.begin(), end, nSelectCurve);
  if (bState) {
    if (it != end) return;
    *end = nSelectCurve;
    *(end + 1) = -1;
  } else {
    if (it == end) return;
    std::copy(it + 1, end + 1, it);
  }
}

std::int32_t TSignal::GetActiveCurvesNumber() const {
  return static_cast<std::int32_t>(std::find(aCrvActive.begin(), aCrvActive.end(), -1) -
                                   aCrvActive.begin());
}

std::vector<std::int32_t> TSignal::ActiveCurves() const {
  return {aCrvActive.begin(), std::find(aCrvActive.begin(), aCrvActive.end(), -1)};
}

std::int32_t TSignal::CheckedCurve(std::int32_t nCurve, std::int32_t nIndice) const {
  if (nCurve == -1) nCurve = aCrvActive[0];
  if (nCurve < 0 || nCurve >= FNbCrv) throw ERangeError();
  if (nIndice < 0 || nIndice >= FNbPts) throw ERangeError();
  return nCurve;
}

void TSignal::SetXData(std::int32_t nCurve, std::int32_t nIndice, double dValue) {
  XData[CheckedCurve(nCurve, nIndice)][nIndice] = dValue;
}

void TSignal::SetYData(std::int32_t nCurve, std::int32_t nIndice, double dValue) {
  YData[CheckedCurve(nCurve, nIndice)][nIndice] = dValue;
}

void TSignal::PutPixel(TPoint Pts, Canvas& aCanvas, std::int32_t nCurve) const {
  const std::int32_t x = Pts.X, y = Pts.Y, a = PointArea;
  switch (PointForm[nCurve]) {
  case AUCUN:
    break;
  case CERCLE:
    aCanvas.Ellipse(x - a, y + a, x + a, y - a);
    break;
  case CARRE:
    aCanvas.Rectangle(x - a, y + a, x + a, y - a);
    break;
  case TRIANGLE: {
    const TPoint pts[] = {{x - a, y + a}, {x, y - a}, {x + a, y + a}};
    aCanvas.Polygon(pts);
    break;
  }
  case CROIX: {
    const TPoint pts[] = {{x, y - a}, {x, y + a}, {x, y}, {x - a, y}, {x + a, y}};
    aCanvas.Polyline(pts);
    break;
  }
  }
}
