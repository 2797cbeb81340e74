// A refresh during a run: when only the curves' samples changed since the bitmap was last
// drawn, the strip of columns they changed is drawn again under a canvas clip and only that
// strip is repainted. Every step draws as in a full redraw, so the pixels are the same.
#include "chart/Chart2D.h"

#include "chart/ChartLayer.h"
#include "chart/Cursor.h"
#include "chart/Grid.h"
#include "chart/Rules.h"
#include "chart/ScaleChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

template <class T>
concept TPlainValue = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// Everything but the samples that the bitmap's pixels follow, as bytes, so that one
// comparison tells whether anything else changed since the last drawing.
class TKeyWriter {
public:
  TKeyWriter() { FBytes.reserve(1024); }
  template <TPlainValue T> TKeyWriter& operator<<(T v) {
    const std::size_t n = FBytes.size();
    FBytes.resize(n + sizeof v);
    std::memcpy(FBytes.data() + n, &v, sizeof v);
    return *this;
  }
  TKeyWriter& operator<<(const std::string& s) {
    *this << s.size();
    FBytes.append(s);
    return *this;
  }
  template <class T> TKeyWriter& operator<<(const std::vector<T>& v) {
    *this << v.size();
    for (const T& x : v)
      *this << x;
    return *this;
  }
  std::string Take() { return std::move(FBytes); }

private:
  std::string FBytes;
};

} // namespace

std::string TChart2D::DrawingKey() const {
  TKeyWriter k;
  const TAppearance& a = *MyAppearance;
  const TZoom& z = *MyZoom;
  const TSignal& s = *MySignal;
  const TGrid& g = *MyGrid;
  const TRules& r = *MyRules;
  k << MyBitmap.width() << MyBitmap.height() << PixelRatio() << bOverview << OnPaper()
    << (MyCanvas == &BitmapCanvas) << OffsetX << OffsetY << CoefX << CoefY;
  k << MyDrawingMode << MySpectrumPath << MyAxisXMode << MyAxisYMode << MyTriAxisEnabled;
  k << a.clBackground << a.stBackground << a.clGraphBackground << a.stGraphBackground << a.XOrigin
    << a.YOrigin << a.WorkOrigin.X << a.WorkOrigin.Y << a.WorkWidth << a.WorkHeight << a.XRightLane
    << a.YBottomLane << a.RightBlankLaneWidth;
  k << z.OffsetX << z.OffsetY << z.OffsetY2 << z.Width << z.Height << z.Height2;
  k << s.RatioX << s.RatioY << s.RatioY2 << s.FNbCrv << s.FLinkMode << s.FVisualCurve << s.PointArea
    << s.Color << s.Thickness << s.PointForm << s.ActiveCurves();
  k << g.nThickness << g.clPenColor << g.psPenStyle << g.nXLines << g.nYLines << g.bActive;
  k << r.HUnitText() << r.HDUnitText() << r.VUnitText() << r.VbUnitText() << r.bVisible;
  k << r.Axis.Thickness << r.Axis.Style << r.Axis.Color;
  k << r.Principal.Thickness << r.Principal.Color << r.Principal.Height << r.Principal.Width
    << r.Principal.Step.X << r.Principal.Step.Y;
  k << r.Second.Thickness << r.Second.Color << r.Second.Height << r.Second.Width << r.Second.Step.X
    << r.Second.Step.Y;
  k << r.Text.HStep << r.Text.VStep << r.Text.HSize << r.Text.VSize << r.Text.HUnitWidth
    << r.Text.VUnitHeight << r.Text.HPosition << r.Text.VPosition << r.Text.VbPosition;
  k << r.nNbXPLine << r.nNbYPLine << r.nNbXSLine << r.nNbYSLine << r.nNbYbPLine << r.nNbYbSLine
    << r.XDigits << r.YDigits << r.XFloatFormat << r.YFloatFormat << r.YbDigits;
  k << BitmapCanvas.Font.Name << BitmapCanvas.Font.PixelsPerInch;
  k << MarkedPoints.size();
  for (const CHART2D_TPoints& m : MarkedPoints)
    k << m.X << m.Y;
  k << FBackgroundGeneration << FLayers.size();
  for (const TChartLayer* layer : FLayers)
    k << reinterpret_cast<std::uintptr_t>(layer);
  return k.Take();
}

std::optional<TRect> TChart2D::ChangedStrip(qint64 nBitmapKey) {
  const TAppearance& a = *MyAppearance;
  const TSignal& s = *MySignal;
  if (!FDrawn.bValid || FDrawn.nBitmapKey != nBitmapKey) return std::nullopt;
  if (MyCanvas != &BitmapCanvas || OnPaper() || bOverview || MyDrawingMode != CHART2D_NORMAL)
    return std::nullopt;
  // Curves shifted on the screen (a print's offsets) are found in place only unshifted.
  if (OffsetX != 0 || OffsetY != 0) return std::nullopt;
  // A patterned fill leaves pixels of the drawing before: only solid fills draw afresh.
  if (a.stBackground != bsSolid || a.stGraphBackground != bsSolid) return std::nullopt;
  // Nothing of a layer's is in the bitmap, nor would be now.
  if (!FDrawn.bLayersBlank || !LayersBlank()) return std::nullopt;
  if (FDrawn.Columns.size() != aPixels.size() || DrawingKey() != FDrawn.Key) return std::nullopt;

  // The pixels of a column's step reach this far beside its own column and its link's end:
  // half a thick pen and a point marker.
  std::int32_t reach = 1;
  for (std::int32_t c : s.ActiveCurves())
    reach = std::max(reach, s.Thickness.at(c) + s.PointArea + 1);
  std::int32_t left = a.WorkOrigin.X + a.WorkWidth, right = a.WorkOrigin.X;
  for (std::int32_t c : s.ActiveCurves()) {
    const auto n = static_cast<std::size_t>(c);
    const std::vector<CHART2D_TColumn>& now = aPixels.at(n);
    const std::vector<CHART2D_TColumn>& was = FDrawn.Columns.at(n);
    std::size_t start = 0;
    if (FDrawn.AllChanged.at(n)) {
      // Found afresh: only columns in order of abscissa can be found by their place.
      for (const std::vector<CHART2D_TColumn>* cols : {&now, &was})
        for (std::size_t k = 1; k < cols->size(); ++k)
          if ((*cols)[k].Abscisse < (*cols)[k - 1].Abscisse) return std::nullopt;
    } else {
      // Found again from a sample on, X in order: the columns left of that sample's hold
      // only samples from before it, as they did; the comparison starts one before.
      const std::size_t from = FDrawn.ChangedFrom.at(n);
      const TSampleRow& x = s.XData.at(n);
      const std::size_t count = std::min<std::size_t>(x.size(), std::max(s.NbSamples(), 0));
      start = std::min(now.size(), was.size());
      if (from < count) {
        const std::int32_t column = PixelX(x[from]);
        start = FirstColumnAt(std::span(now).first(start), column);
      }
      if (start > 0) --start;
    }
    FDrawn.FirstColumn.at(n) = start;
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
  const TRect work{a.WorkOrigin.X, a.WorkOrigin.Y, a.WorkOrigin.X + a.WorkWidth,
                   a.WorkOrigin.Y + a.WorkHeight};
  const TRect strip{std::max(left, work.Left), work.Top, std::min(right, work.Right), work.Bottom};
  if (strip.Right <= strip.Left || strip.Bottom <= strip.Top) return TRect{0, 0, 0, 0};
  return strip;
}

void TChart2D::KeepDrawnState(bool bStrip) {
  const std::size_t n = aPixels.size();
  FDrawn.bValid = MyCanvas == &BitmapCanvas && !OnPaper();
  if (FDrawn.bValid) {
    FDrawn.Key = DrawingKey();
    FDrawn.nBitmapKey = MyBitmap.cacheKey();
    FDrawn.bLayersBlank = LayersBlank();
    if (bStrip && FDrawn.Columns.size() == n) {
      // The columns before the first compared are those kept.
      for (std::int32_t c : MySignal->ActiveCurves()) {
        const auto k = static_cast<std::size_t>(c);
        const std::vector<CHART2D_TColumn>& now = aPixels[k];
        std::vector<CHART2D_TColumn>& was = FDrawn.Columns[k];
        const std::size_t start = std::min(FDrawn.FirstColumn[k], now.size());
        was.resize(now.size());
        std::copy(now.begin() + static_cast<std::ptrdiff_t>(start), now.end(),
                  was.begin() + static_cast<std::ptrdiff_t>(start));
      }
    } else {
      FDrawn.Columns = aPixels;
    }
  }
  FDrawn.ChangedFrom.assign(n, SIZE_MAX);
  FDrawn.AllChanged.assign(n, false);
  FDrawn.FirstColumn.assign(n, 0);
}

void TChart2D::NoteColumnsChange(std::int32_t nCurve, bool bUpdate, std::size_t nFrom) {
  const auto k = static_cast<std::size_t>(nCurve);
  if (FDrawn.ChangedFrom.size() <= k) {
    FDrawn.ChangedFrom.resize(k + 1, SIZE_MAX);
    FDrawn.AllChanged.resize(k + 1, true);
    FDrawn.FirstColumn.resize(k + 1, 0);
  }
  if (bUpdate)
    FDrawn.ChangedFrom[k] = std::min(FDrawn.ChangedFrom[k], nFrom);
  else
    FDrawn.AllChanged[k] = true;
}

bool TChart2D::LayersBlank() const {
  return std::all_of(FLayers.begin(), FLayers.end(),
                     [this](const TChartLayer* layer) { return layer->Blank(*this); });
}

bool TChart2D::RulesStayInLanes() const {
  const TRules& r = *MyRules;
  // A pen wider than a pixel spreads across the work area's edge; ticks of a negative length
  // point into it; a unit text with no gap above the work area may reach into it. On a
  // logarithmic axis a step depends on the previous one, which a redraw would update.
  return r.Axis.Thickness <= 1 && r.Principal.Thickness <= 1 && r.Second.Thickness <= 1 &&
         r.Principal.Height >= 0 && r.Principal.Width >= 0 && r.Second.Height >= 0 &&
         r.Second.Width >= 0 && r.Text.VUnitHeight >= 1 && MyAxisXMode == LINEAR &&
         MyAxisYMode == LINEAR;
}

void TChart2D::Paint2DNewSamples() {
  Render(true);
}

void TChart2D::PaintStrip(const TRect& strip) {
  const TAppearance& a = *MyAppearance;
  if (!isVisible()) return;
  if (a.XOrigin != 0 || a.YOrigin != 0 || (Overlaid() && !ComposeStrip(strip))) {
    // Whatever is drawn over the image is composed again over the whole of it.
    Paint();
    return;
  }
  if (!Overlaid()) {
    MyAuxBitmap = MyBitmap;
    FComposedOf = 0;
  }
  if (strip.Right <= strip.Left || strip.Bottom <= strip.Top) return;
  bAuxFresh = true;
  const double r = PixelRatio();
  const QPoint topLeft(static_cast<int>(std::floor(strip.Left / r)),
                       static_cast<int>(std::floor(strip.Top / r)));
  const QPoint bottomRight(static_cast<int>(std::ceil(strip.Right / r)) - 1,
                           static_cast<int>(std::ceil(strip.Bottom / r)) - 1);
  update(QRect(topLeft, bottomRight));
}

std::string TChart2D::OverlayKey() const {
  TKeyWriter k;
  k << MyCursorNumber << aCursor.size();
  for (const auto& c : aCursor)
    k << c->Active() << c->Orientation() << c->Position() << c->Color() << c->Style()
      << c->Thickness();
  return k.Take();
}

bool TChart2D::ComposeStrip(const TRect& strip) {
  if (MyZoom->Active() && LeftButtonPushed) return false;
  if (FComposedOf == 0 || FComposedOf + 1 != FDrawings || FComposed.size() != MyBitmap.size() ||
      OverlayKey() != FComposedKey)
    return false;
  ComposeOver(&strip);
  return true;
}
