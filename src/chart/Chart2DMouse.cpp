// Mouse gestures and the zoom rectangle.
// PLACEHOLDER: the press, move and release handlers, UnZoom and
// FindNearestCursor are filled in by the mouse-interaction unit. The zoom
// rectangle overlay, which Paint calls, is drawn here already.
#include "chart/Chart2D.h"

void TChart2D::OnMouseDownEvent(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TChart2D::OnMouseMoveEvent(QObject*, Qt::KeyboardModifiers, int, int) {}
void TChart2D::OnMouseUpEvent(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TChart2D::UnZoom() {}

std::int32_t TChart2D::FindNearestCursor(int, int) {
  return -1;
}

void TChart2D::DrawZoomRectangle(Canvas& aCanvas) {
  const TZoom& z = *MyZoom;
  aCanvas.Brush.Style = z.BrushStyle();
  aCanvas.Brush.Color = z.BrushColor();
  aCanvas.Pen.Style = z.BorderStyle();
  aCanvas.Pen.Color = z.BorderColor();
  aCanvas.Rectangle(z.RectZoom.Left, z.RectZoom.Top, z.RectZoom.Right, z.RectZoom.Bottom);
  aCanvas.Brush.Style = bsSolid;
}
