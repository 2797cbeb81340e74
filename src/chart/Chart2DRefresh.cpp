// A refresh during a run: when only the curves' samples changed since the bitmap was last
// drawn (chart/RedrawCache.h tells), the strip of columns they changed is drawn again under a
// canvas clip and only that strip is repainted. Every step draws as in a full redraw, so the
// pixels are the same.
#include "chart/Chart2D.h"

#include "chart/ChartLayer.h"
#include "chart/Cursor.h"
#include "chart/Grid.h"
#include "chart/Rules.h"
#include "chart/ScaleChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

TDrawingKey TChart2D::DrawingKey() const {
  TDrawingKey k;
  k.Surface = {MyBitmap.width(),
               MyBitmap.height(),
               PixelRatio(),
               OnPaper(),
               MyCanvas == &BitmapCanvas,
               BitmapCanvas.Font.Name,
               BitmapCanvas.Font.PixelsPerInch};
  k.Chart = *this;
  k.Appearance = *MyAppearance;
  k.Zoom = *MyZoom;
  k.Curves = *MySignal;
  k.Grid = *MyGrid;
  k.Rules = *MyRules;
  return k;
}

TRedrawCache::TNow TChart2D::CacheState(const TDrawingKey& Key, qint64 nBitmapKey) const {
  const TAppearance& a = *MyAppearance;
  return {Key,
          nBitmapKey,
          LayersBlank(),
          aPixels,
          *MySignal,
          TRect{a.WorkOrigin.X, a.WorkOrigin.Y, a.WorkOrigin.X + a.WorkWidth,
                a.WorkOrigin.Y + a.WorkHeight},
          [this](double x) { return PixelX(x); }};
}

std::optional<TRect> TChart2D::ChangedStrip(qint64 nBitmapKey) {
  const TAppearance& a = *MyAppearance;
  if (MyCanvas != &BitmapCanvas || OnPaper() || bOverview || MyDrawingMode != CHART2D_NORMAL)
    return std::nullopt;
  // Curves shifted on the screen (a print's offsets) are found in place only unshifted.
  if (OffsetX != 0 || OffsetY != 0) return std::nullopt;
  // A patterned fill leaves pixels of the drawing before: only solid fills draw afresh.
  if (a.stBackground != bsSolid || a.stGraphBackground != bsSolid) return std::nullopt;
  const TDrawingKey key = DrawingKey();
  return FCache.ChangedStrip(CacheState(key, nBitmapKey));
}

void TChart2D::KeepDrawnState(bool bStrip) {
  const TDrawingKey key = DrawingKey();
  FCache.Keep(CacheState(key, MyBitmap.cacheKey()), bStrip,
              MyCanvas == &BitmapCanvas && !OnPaper());
}

void TChart2D::NoteColumnsChange(std::int32_t nCurve, bool bUpdate, std::size_t nFrom) {
  FCache.NoteColumnsChange(nCurve, bUpdate, nFrom);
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

TChart2D::TOverlayKey TChart2D::OverlayKey() const {
  TOverlayKey k;
  k.nCursorNumber = MyCursorNumber;
  for (const auto& c : aCursor)
    k.Cursors.push_back(c->Look());
  return k;
}

bool TChart2D::ComposeStrip(const TRect& strip) {
  if (MyZoom->Active() && LeftButtonPushed) return false;
  if (FComposedOf == 0 || FComposedOf + 1 != FDrawings || FComposed.size() != MyBitmap.size() ||
      OverlayKey() != FComposedKey)
    return false;
  ComposeOver(&strip);
  return true;
}
