// The chart's mouse gestures, both with the left button: dragging a rectangle
// to zoom in when zoom mode is armed, otherwise picking and dragging the
// nearest active measurement cursor.
#include "chart/Chart2D.h"
#include "chart/Cursor.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool AnyOfFirstFourActive(const std::vector<std::unique_ptr<TUCursor>>& cursors) {
  const std::size_t n = std::min<std::size_t>(4, cursors.size());
  for (std::size_t i = 0; i < n; ++i)
    if (cursors[i]->Active()) return true;
  return false;
}

// The pointer held inside the work area, its right and bottom edges included,
// so a zoom never reaches beyond the current window.
TPoint ClampToWorkArea(const TAppearance& a, int X, int Y) {
  return {std::clamp(X, a.WorkOrigin.X, a.WorkOrigin.X + a.WorkWidth),
          std::clamp(Y, a.WorkOrigin.Y, a.WorkOrigin.Y + a.WorkHeight)};
}

// The dragged cursor follows the pointer on its own axis.
void MoveCursor(TChart2D& chart, TUCursor& c, int X, int Y) {
  c.SetPosition(c.Orientation() == VERTICAL ? X : Y);
  if (chart.OnCursorMove()) chart.OnCursorMove()(&chart);
}

} // namespace

void TChart2D::OnMouseDownEvent(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                int Y) {
  if (bOverview || Button != Qt::LeftButton) return;
  LeftButtonPushed = true;
  if (MyZoom->Active()) {
    const TPoint p = ClampToWorkArea(*MyAppearance, X, Y);
    MyZoom->RectZoom = {p.X, p.Y, p.X, p.Y};
  } else if (AnyOfFirstFourActive(aCursor)) {
    NearestCursor = FindNearestCursor(X, Y);
    if (NearestCursor <= 1) XNearestCursor = NearestCursor;
    if (NearestCursor != -1) MoveCursor(*this, *aCursor[NearestCursor], X, Y);
  }
  Paint();
}

void TChart2D::OnMouseMoveEvent(QObject*, Qt::KeyboardModifiers, int X, int Y) {
  if (bOverview) return;
  setCursor(MyZoom->Active() ? Qt::SizeAllCursor : Qt::ArrowCursor);
  if (!LeftButtonPushed) return;
  if (MyZoom->Active()) {
    const TPoint p = ClampToWorkArea(*MyAppearance, X, Y);
    MyZoom->RectZoom.Right = p.X;
    MyZoom->RectZoom.Bottom = p.Y;
  } else if (AnyOfFirstFourActive(aCursor) && NearestCursor >= 0 &&
             NearestCursor < static_cast<std::int32_t>(aCursor.size())) {
    MoveCursor(*this, *aCursor[NearestCursor], X, Y);
  }
  Paint();
}

void TChart2D::OnMouseUpEvent(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
  if (bOverview || Button != Qt::LeftButton) return;
  TZoom& z = *MyZoom;
  const TAppearance& a = *MyAppearance;
  const TRect& r = z.RectZoom;
  const std::int32_t L = std::min(r.Left, r.Right), R = std::max(r.Left, r.Right);
  const std::int32_t T = std::min(r.Top, r.Bottom), B = std::max(r.Top, r.Bottom);
  // A span at or below its minimum cancels the zoom: a click, or a rectangle
  // one pixel thick, leaves the window as it was.
  if ((B - T - 1) * z.Height / (a.WorkHeight - 1) <= z.ZYMax() ||
      (R - L - 1) * z.Width / (a.WorkWidth - 1) <= z.ZXMax() ||
      (MyTriAxisEnabled && (B - T - 1) * z.Height2 / (a.WorkHeight - 1) <= z.ZY2Max()))
    z.SetActive(false);
  if (z.Active()) {
    RememberView();
    // Offsets first, computed with the old spans.
    const double below = a.WorkOrigin.Y + a.WorkHeight - B;
    z.OffsetX += (L - a.WorkOrigin.X) * z.Width / (a.WorkWidth - 1);
    z.OffsetY += below * z.Height / (a.WorkHeight - 1);
    z.OffsetY2 += below * z.Height2 / (a.WorkHeight - 1);
    z.Width = (R - L - 1) * z.Width / (a.WorkWidth - 1);
    z.Height = (B - T - 1) * z.Height / (a.WorkHeight - 1);
    z.Height2 = (B - T - 1) * z.Height2 / (a.WorkHeight - 1);
    z.SetActive(false);
    setCursor(Qt::ArrowCursor);
    UpdateScale();
    Paint2D();
  }
  LeftButtonPushed = false;
  Paint();
}

std::int32_t TChart2D::FindNearestCursor(int X, int Y) {
  std::int32_t nearest = -1;
  std::int64_t best = 0;
  for (std::size_t i = 0; i < aCursor.size(); ++i) {
    const TUCursor& c = *aCursor[i];
    const std::int64_t d = !c.Active() ? 99999999
                           : c.Orientation() == VERTICAL
                               ? std::llabs(static_cast<std::int64_t>(c.Position()) - X)
                               : std::llabs(static_cast<std::int64_t>(c.Position()) - Y);
    // At or below: on a tie the higher index wins.
    if (nearest == -1 || d <= best) {
      nearest = static_cast<std::int32_t>(i);
      best = d;
    }
  }
  return nearest;
}

void TChart2D::DrawZoomRectangle(Canvas& aCanvas) {
  if (!MyZoom->Active() || !LeftButtonPushed) return;
  const TZoom& z = *MyZoom;
  aCanvas.Brush.Style = z.BrushStyle();
  aCanvas.Brush.Color = z.BrushColor();
  aCanvas.Pen.Style = z.BorderStyle();
  aCanvas.Pen.Color = z.BorderColor();
  aCanvas.Rectangle(z.RectZoom.Left, z.RectZoom.Top, z.RectZoom.Right, z.RectZoom.Bottom);
  aCanvas.Brush.Style = bsSolid;
}

void TChart2D::UnZoom() {
  RememberView();
  TZoom& z = *MyZoom;
  const TSignal& s = *MySignal;
  z.Width = s.FixedWidth;
  z.Height = s.FixedHeight;
  z.Height2 = s.FixedHeight2;
  z.OffsetX = s.FixedOffsetX;
  z.OffsetY = s.FixedOffsetY;
  z.OffsetY2 = s.FixedOffsetY2;
  UpdateScale();
  if (bOverview) fClear(clWhite);
  Paint2D();
}
