#pragma once
// View > Text size: the axis numbers and unit texts, the marker readout, the legend and the
// analysis panel larger, for a projector; remembered between sessions. And the chart's image
// at the screen's own resolution, so that a screen scaled by 2 shows sharp lines and text.
// Normal on a screen of ratio 1 is the design's layout, pixel for pixel.
#include "ui/ReadoutLayout.h"

#include <QObject>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TAnalysisPanel;
class TLegend;
class TSecondAxisCurves;
class TWindowHost;

// What the text size sizes besides the chart's own texts and lanes.
struct TTextSized {
  TReadoutWidgets Readout; // its scale is the text size's
  TLegend* Legend = nullptr;
  TSecondAxisCurves* RateCurves = nullptr; // its axis widens the right lane
  TAnalysisPanel* Panel = nullptr;
  // The total-time entry, in the readout's next box (Readout.Next).
  QLabel* TotalTimeLabel = nullptr;
  QLineEdit* TotalTime = nullptr;
  QLabel* TotalTimeUnit = nullptr;
};

class TTextSizeCommands : public QObject {
public:
  enum TTextSize { tsNormal, tsLarge, tsVeryLarge };

  // Adds the submenu to View and applies the size the last session chose.
  TTextSizeCommands(TWindowHost& Host, QMenu& View, const TTextSized& Sized);

  QMenu* TextSize1;
  QAction* TextNormal1;
  QAction* TextLarge1;
  QAction* TextVeryLarge1;

  TTextSize TextSize() const { return FTextSize; }
  // Applies Size, remembers it for the next session and draws the chart again.
  void SetTextSize(TTextSize Size);
  void TextSizeExecute();
  // The readout, the chart's text and lanes for the text size and the screen's pixel ratio.
  void Apply();
  // The readout's measures for the text size (1 at Normal).
  double ReadoutScale() const;

private:
  TWindowHost& H;
  TTextSized S;
  TTextSize FTextSize = tsNormal;
  bool bNotKeptSaid = false;
};
