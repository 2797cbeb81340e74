// Views beyond the zoom gesture: Back and Forward through the views the user had, a fit to the
// data, the wheel zoom of the time axis, and the layers drawn with the chart.
#include "chart/Chart2D.h"
#include "chart/ChartLayer.h"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TView TChart2D::CurrentView() const {
  const TZoom& z = *MyZoom;
  return {z.OffsetX, z.Width, z.OffsetY, z.Height, z.OffsetY2, z.Height2};
}

void TChart2D::ShowView(const TView& v) {
  TZoom& z = *MyZoom;
  z.OffsetX = v.OffsetX;
  z.Width = v.Width;
  z.OffsetY = v.OffsetY;
  z.Height = v.Height;
  z.OffsetY2 = v.OffsetY2;
  z.Height2 = v.Height2;
  bWheelZooming = false;
  UpdateScale();
  Paint2D();
}

void TChart2D::RememberView() {
  MyHistory.Push(CurrentView());
  bWheelZooming = false;
}

void TChart2D::ViewBack() {
  if (MyHistory.CanBack()) ShowView(MyHistory.Back(CurrentView()));
}

void TChart2D::ViewForward() {
  if (MyHistory.CanForward()) ShowView(MyHistory.Forward(CurrentView()));
}

void TChart2D::FitToData(double dMargin) {
  const TSignal& s = *MySignal;
  // A trailing point that is not a sample is left out.
  const std::int32_t n = s.NbSamples();
  TExtent x, y, y2;
  for (std::int32_t c : s.ActiveCurves()) {
    x.Add(ExtentOf(s.XData[c].data(), n));
    TExtent e = ExtentOf(s.YData[c].data(), n);
    if (e.bValid) {
      e.Min -= s.CurveShift(c);
      e.Max -= s.CurveShift(c);
    }
    (MyTriAxisEnabled && c == 1 ? y2 : y).Add(e);
  }
  for (const TChartLayer* layer : FLayers) {
    x.Add(layer->DataExtentX());
    y.Add(layer->DataExtentY(false));
    y2.Add(layer->DataExtentY(true));
  }
  if (!x.bValid) return;
  TView v = CurrentView();
  const TSpan sx = FitSpan(x, dMargin, 1);
  v.OffsetX = sx.Offset;
  v.Width = sx.Span;
  if (y.bValid) {
    const TSpan sy = FitSpan(y, dMargin, 1);
    v.OffsetY = sy.Offset;
    v.Height = sy.Span;
  }
  if (y2.bValid) {
    const TSpan sy2 = FitSpan(y2, dMargin, 1);
    v.OffsetY2 = sy2.Offset;
    v.Height2 = sy2.Span;
  }
  RememberView();
  ShowView(v);
}

void TChart2D::ZoomTimeAbout(int X, double dFactor) {
  const TAppearance& a = *MyAppearance;
  if (a.WorkWidth < 2) return;
  const int px = std::clamp(X, a.WorkOrigin.X, a.WorkOrigin.X + a.WorkWidth - 1);
  TView v = CurrentView();
  const TSpan t = ZoomAbout(v.OffsetX, v.Width, ValueX(px), dFactor, MyZoom->ZXMax());
  if (t.Span == v.Width) return;
  // A run of wheel steps is one view for Back.
  if (!bWheelZooming) RememberView();
  v.OffsetX = t.Offset;
  v.Width = t.Span;
  ShowView(v);
  bWheelZooming = true;
}

void TChart2D::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  if (bOverview || steps == 0) return;
  // One notch (120) shows 80 % of the time span, about the pointer.
  ZoomTimeAbout(static_cast<int>(event->position().x() * PixelRatio()),
                std::pow(0.8, steps / 120.0));
  event->accept();
}

void TChart2D::AddLayer(TChartLayer* layer) {
  if (std::find(FLayers.begin(), FLayers.end(), layer) == FLayers.end()) FLayers.push_back(layer);
}

void TChart2D::RemoveLayer(TChartLayer* layer) {
  FLayers.erase(std::remove(FLayers.begin(), FLayers.end(), layer), FLayers.end());
}

void TChart2D::DrawLayers(bool bFurniture) {
  for (TChartLayer* layer : FLayers) {
    if (bFurniture)
      layer->DrawFurniture(*this, *MyCanvas);
    else
      layer->DrawCurves(*this, *MyCanvas);
  }
}
