#pragma once
// The zoom window of the chart: the rectangle of data shown, the settings of
// the zoom rectangle the user drags, and the smallest spans a zoom may give.

#include "chart/ChartTypes.h"

class TChart2D;
class TSignal;

// The window of data the chart shows: X at the left edge, Y and second Y at the bottom edge.
// A field added here takes part in the live refresh's comparison (chart/RedrawCache.h) by
// itself; the zoom rectangle's own settings are drawn over the image, never in it.
struct TZoomWindow {
  double OffsetX = 0;
  double OffsetY = 0;
  double OffsetY2 = 0;
  double Width = 10;
  double Height = 10;
  double Height2 = 10;
  friend bool operator==(const TZoomWindow&, const TZoomWindow&) = default;
};

class TZoom : public TZoomWindow {
public:
  explicit TZoom(TChart2D* AOwner);
  virtual ~TZoom() = default;

  // The full view is read from the signal store; the chart attaches it right
  // after creating the store.
  void AttachSignal(TSignal* signal) { FSignal = signal; }

  TColor BrushColor() const { return clBrush; }
  void SetBrushColor(TColor v) { clBrush = v; }
  TBrushStyle BrushStyle() const { return stBrush; }
  void SetBrushStyle(TBrushStyle v) { stBrush = v; }
  TColor BorderColor() const { return clBorder; }
  void SetBorderColor(TColor v) { clBorder = v; }
  TPenStyle BorderStyle() const { return stBorder; }
  void SetBorderStyle(TPenStyle v) { stBorder = v; }
  bool Active() const { return bActive; }
  void SetActive(bool v) { bActive = v; }
  double ZYMax() const { return FYMax; }
  void SetZYMax(double v) { FYMax = v; }
  double ZY2Max() const { return FY2Max; }
  void SetZY2Max(double v) { FY2Max = v; }
  double ZXMax() const { return FXMax; }
  void SetZXMax(double v) { FXMax = v; }

  // Keep a zoomed X window at the same relative place when the full-view X
  // extent changes. Neither rescales nor repaints.
  void StoreZoom();
  void RestoreZoom();

  TChart2D* FOwner;
  TSignal* FSignal = nullptr;

  TColor clBrush = 15658734;
  TBrushStyle stBrush = bsDiagCross;
  TColor clBorder = clRed;
  TPenStyle stBorder = psDot;
  bool bActive = false;
  double FYMax = 0.001;
  double FY2Max = 0.001;
  double FXMax = 0.001;
  double dOldZoomOffset = 0;
  double dOldZoomWidth = 0;
  double dOldOffset = 0;
  double dOldWidth = 0;
  TRect RectZoom;
};
