#pragma once
// Page geometry of the chart: the lanes around the work area, the work area
// itself and the two background fills. Setters only store.

#include "chart/ChartTypes.h"

class TChart2D;

// Everything of the appearance the drawing reads. A field added here takes part in the live
// refresh's comparison (chart/RedrawCache.h) by itself.
struct TAppearanceSettings {
  TColor clBackground = clSilver;
  TBrushStyle stBackground = bsSolid;
  TColor clGraphBackground = clWhite;
  TBrushStyle stGraphBackground = bsSolid;
  std::int32_t XOrigin = 0;
  std::int32_t YOrigin = 0;
  TPoint WorkOrigin{40, 25};
  std::int32_t WorkWidth = 0;
  std::int32_t WorkHeight = 0;
  std::int32_t XRightLane = 15;
  std::int32_t YBottomLane = 50;
  float RightBlankLaneWidth = 0; // cm, printing only
  friend bool operator==(const TAppearanceSettings&, const TAppearanceSettings&) = default;
};

class TAppearance : public TAppearanceSettings {
public:
  explicit TAppearance(TChart2D* AOwner) : FOwner(AOwner) {}
  virtual ~TAppearance() = default;

  std::int32_t RightLane() const { return XRightLane; }
  void SetRightLane(std::int32_t v) { XRightLane = v; }
  std::int32_t BottomLane() const { return YBottomLane; }
  void SetBottomLane(std::int32_t v) { YBottomLane = v; }
  std::int32_t WorkXOrigin() const { return WorkOrigin.X; }
  void SetWorkXOrigin(std::int32_t v) { WorkOrigin.X = v; }
  std::int32_t WorkYOrigin() const { return WorkOrigin.Y; }
  void SetWorkYOrigin(std::int32_t v) { WorkOrigin.Y = v; }
  TColor BackgroundColor() const { return clBackground; }
  void SetBackgroundColor(TColor v) { clBackground = v; }
  TBrushStyle BackgroundStyle() const { return stBackground; }
  void SetBackgroundStyle(TBrushStyle v) { stBackground = v; }
  TColor GraphBackgroundColor() const { return clGraphBackground; }
  void SetGraphBackgroundColor(TColor v) { clGraphBackground = v; }
  TBrushStyle GraphBackgroundStyle() const { return stGraphBackground; }
  void SetGraphBackgroundStyle(TBrushStyle v) { stGraphBackground = v; }
  float RightBlankLane() const { return RightBlankLaneWidth; }
  void SetRightBlankLane(float v) { RightBlankLaneWidth = v; }

  // The work area from a control size, as the chart does before each screen
  // render.
  void SizeWorkArea(std::int32_t controlWidth, std::int32_t controlHeight) {
    WorkWidth = controlWidth - WorkOrigin.X - XRightLane;
    WorkHeight = controlHeight - WorkOrigin.Y - YBottomLane;
  }

  TChart2D* FOwner;
};
