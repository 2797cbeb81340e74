#pragma once
// What the chart's bitmap was last drawn from, for a refresh during a run: when nothing but the
// curves' samples changed since, only the strip of columns they changed is drawn again. Plain
// C++; the chart (Chart2DRefresh.cpp) gives it the state and draws the strip.
//
// "Nothing but the samples" compares a copy of every part's settings (TDrawingKey): each part
// keeps what its drawing reads in a settings struct of its own whose comparison is the
// compiler's, so a setting added to a part takes part in it without being listed anywhere.

#include "chart/Appearance.h"
#include "chart/ChartTypes.h"
#include "chart/Grid.h"
#include "chart/Rules.h"
#include "chart/Signal.h"
#include "chart/Zoom.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TChartLayer;

// The chart's own settings the drawing reads (a base of TChart2D).
struct TChartLook {
  CHART2D_TDrawMode MyDrawingMode = CHART2D_NORMAL;
  CHART2D_TAxisMode MyAxisXMode = LINEAR;
  CHART2D_TAxisMode MyAxisYMode = LINEAR;
  bool MyTriAxisEnabled = false;
  std::string MySpectrumPath = "None";
  std::vector<CHART2D_TPoints> MarkedPoints;
  std::uint64_t FBackgroundGeneration = 0; // counts the sets of the curves behind
  std::vector<TChartLayer*> FLayers;       // what each draws is checked apart (Blank)
  bool bOverview = false;
  double OffsetX = 0; // cm
  double OffsetY = 0; // cm
  // Printer pixels per screen pixel, set by printing and read on paper only.
  double CoefX = 1;
  double CoefY = 1;
  friend bool operator==(const TChartLook&, const TChartLook&) = default;
};

// The surface drawn on.
struct TDrawSurface {
  std::int32_t nWidth = 0, nHeight = 0; // the bitmap's pixels
  double dPixelRatio = 1;
  bool bOnPaper = false;
  bool bOnBitmap = false; // the chart draws on its own bitmap
  std::string szFontName;
  std::int32_t nPixelsPerInch = 0;
  friend bool operator==(const TDrawSurface&, const TDrawSurface&) = default;
};

struct TDrawingKey {
  TDrawSurface Surface;
  TChartLook Chart;
  TAppearanceSettings Appearance;
  TZoomWindow Zoom;
  TCurveLooks Curves;
  TGridSettings Grid;
  TRulesSettings Rules;
  friend bool operator==(const TDrawingKey&, const TDrawingKey&) = default;
};

using TCurveColumns = std::vector<std::vector<CHART2D_TColumn>>;

class TRedrawCache {
public:
  // The state of the chart now, as the cache compares it with the drawing it keeps.
  struct TNow {
    const TDrawingKey& Key;
    std::int64_t nBitmapKey; // changes with any write into the bitmap
    bool bLayersBlank;       // no layer draws anything
    const TCurveColumns& Columns;
    const TSignal& Signal;
    TRect Work;                                 // the work area
    std::function<std::int32_t(double)> PixelX; // a time's column
  };

  // The strip of columns to draw again (empty: nothing changed), or none when the whole bitmap
  // is to be drawn again: nothing kept, or more than the samples changed since.
  std::optional<TRect> ChangedStrip(const TNow& Now);
  // After a drawing of the bitmap: of a strip only (bStrip), or of all of it. bKeep: the drawing
  // is one a strip can be drawn over later (on the chart's own bitmap).
  void Keep(const TNow& Now, bool bStrip, bool bKeep);
  // Nothing kept: the next refresh draws everything.
  void Forget() { bValid = false; }
  // Since the drawing, curve nCurve's columns were found again from sample nFrom on (bUpdate),
  // or all of them.
  void NoteColumnsChange(std::int32_t nCurve, bool bUpdate, std::size_t nFrom);

private:
  bool bValid = false;
  std::optional<TDrawingKey> FKey;
  std::int64_t nBitmapKey = 0;
  TCurveColumns FColumns; // the curves' columns drawn
  bool bLayersBlank = false;
  // Per curve, since the drawing: the lowest sample its columns were found again from
  // (SIZE_MAX: none), or all of them; and the first column a strip's drawing may have changed.
  std::vector<std::size_t> FChangedFrom;
  std::vector<bool> FAllChanged;
  std::vector<std::size_t> FFirstColumn;
};
