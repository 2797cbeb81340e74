#pragma once
// TChart2D: the program's own two-dimensional chart control. It owns its parts
// (appearance, zoom window, grid, rules, signal store, cursors) and two
// off-screen images: MyBitmap, rebuilt by Paint2D after every change of data or
// settings, and MyAuxBitmap, what Paint shows: MyBitmap itself, or a copy of it
// with the cursors and the zoom rectangle drawn over it.

#include "chart/Appearance.h"
#include "chart/Canvas.h"
#include "chart/ChartTypes.h"
#include "chart/Cursor.h"
#include "chart/RedrawCache.h"
#include "chart/ScaleChain.h"
#include "chart/Signal.h"
#include "chart/Zoom.h"
#include "chart/ZoomHistory.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TGrid;
class TRules;
class TUCursor;
class TChartLayer;
class QPaintEvent;
class QMouseEvent;
class QWheelEvent;

// A notification with the chart as sender.
using TNotifyEvent = std::function<void(TChart2D* Sender)>;

class TChart2D : public QWidget, private TChartLook {
  Q_OBJECT

public:
  explicit TChart2D(QWidget* AOwner = nullptr);
  ~TChart2D() override;

  // Published properties. Setters store; only DrawingMode repaints, and the
  // axis modes rescale (see each).
  std::int32_t CursorNumber() const { return MyCursorNumber; }
  void SetCursorNumber(std::int32_t n);
  TRules* Rules() const { return MyRules.get(); }
  TAppearance* Appearance() const { return MyAppearance.get(); }
  TZoom* Zoom() const { return MyZoom.get(); }
  TGrid* Grid() const { return MyGrid.get(); }
  TSignal* Signal() const { return MySignal.get(); }
  CHART2D_TDrawMode DrawingMode() const { return MyDrawingMode; }
  // CHART2D_NORMAL whatever was asked while Spectre is "None"; then Paint2D.
  void SetDrawingMode(CHART2D_TDrawMode mode);
  CHART2D_TAxisMode AxisXMode() const { return MyAxisXMode; }
  // Rebuilds X from the snapshot, resets the zoom window to the full view and
  // rescales; no repaint.
  void SetAxisXMode(CHART2D_TAxisMode mode);
  CHART2D_TAxisMode AxisYMode() const { return MyAxisYMode; }
  void SetAxisYMode(CHART2D_TAxisMode mode);
  bool TriAxisEnabled() const { return MyTriAxisEnabled; }
  void SetTriAxisEnabled(bool on) { MyTriAxisEnabled = on; }
  const std::string& Spectre() const { return MySpectrumPath; }
  void SetSpectre(const std::string& path);
  const TNotifyEvent& OnCursorMove() const { return FOnCursorMove; }
  void SetOnCursorMove(TNotifyEvent handler) { FOnCursorMove = std::move(handler); }
  // Raised by every render once the scale is brought up to date, before the cursors' values
  // are derived again from their pixels: where whoever holds the cursors' values places them
  // on the new scale.
  const TNotifyEvent& OnRescale() const { return FOnRescale; }
  void SetOnRescale(TNotifyEvent handler) { FOnRescale = std::move(handler); }

  // Curves drawn behind the signal's on the same axes, each in its own colour
  // (a kept run shown behind the current one). They are not part of the
  // signal: the cursors, the zoom's full view and the exports ignore them.
  struct TBackgroundCurve {
    std::vector<double> X, Y; // the same length, X never decreasing
    TColor Color = clBlack;
    bool bSecondAxis = false;
    std::string szName; // what a legend calls it
  };
  void SetBackgroundCurves(std::vector<TBackgroundCurve> Curves) {
    FBackgroundCurves = std::move(Curves);
    ++FBackgroundGeneration;
  }
  const std::vector<TBackgroundCurve>& BackgroundCurves() const { return FBackgroundCurves; }

  // Full rebuild of MyBitmap, then Paint.
  void Paint2D();
  // The same pixels as Paint2D, for a refresh while samples are being added: when nothing but
  // the curves' samples changed since the bitmap was last drawn, only the strip of columns
  // they changed is drawn again and repainted (Chart2DRefresh.cpp); otherwise Paint2D.
  void Paint2DNewSamples();
  // The part of the bitmap the last of those drew: all of it, a strip, or nothing.
  const TRect& LastDrawn() const { return FLastDrawn; }
  // The bitmaps are drawn at the screen's own resolution: PixelRatio() image pixels per widget
  // pixel (2 on a screen scaled by 2), so that a 1-pixel line is one pixel of the screen. Every
  // pixel position of the chart (lanes, work area, mouse) counts image pixels.
  double PixelRatio() const;
  std::int32_t BitmapWidth() const;
  std::int32_t BitmapHeight() const;
  // Composes MyBitmap, the cursors and the zoom rectangle into MyAuxBitmap and
  // shows it; nothing when the control is not visible.
  void Paint();

  void fClear(TColor Color);
  void AddMarker(double X, double Y);
  void ClearMarker();

  // The scale chain: ratios from the zoom window and the work area, then the
  // pixel columns of every curve.
  void UpdateScale();
  void BuildAllColumns();
  void FindVisibleRange(std::int32_t nCurve);
  void BuildColumns(std::int32_t nCurve);
  void ApplyAxisXMode();
  void ApplyAxisYMode();
  void ZoomToAxisFullView();

  // Centimetres to printer pixels, Round(dpi * cm / 2.54); 0 when no printer
  // is installed.
  std::int32_t CmToPixelsX(double cm) const;
  std::int32_t CmToPixelsY(double cm) const;
  // The printer resolution those use: the default printer's, read once, until
  // set (printing sets the resolution of the printer it draws on); 0 when no
  // printer is installed.
  void SetPrinterResolution(std::int32_t dpiX, std::int32_t dpiY);
  std::int32_t PrinterDpiX() const;
  std::int32_t PrinterDpiY() const;
  // Whether the resolution is known yet: the print system is asked only when something is
  // measured in centimetres, so a screen frame or a bitmap never waits for it.
  bool PrinterResolutionKnown() const { return bPrinterDpiKnown; }

  // The value-to-pixel mapping on the current zoom window and ratios.
  std::int32_t PixelX(double x) const;
  std::int32_t PixelY(double y) const;
  std::int32_t PixelY2(double y) const;
  double ValueX(std::int32_t px) const;
  double ValueY(std::int32_t py) const;
  double ValueY2(std::int32_t py) const;

  // Pixel columns of a curve from the last BuildAllColumns.
  const std::vector<CHART2D_TColumn>& Columns(std::int32_t nCurve) const {
    return aPixels.at(nCurve);
  }
  const std::vector<CHART2D_TPoints>& Markers() const { return MarkedPoints; }
  bool IsFirstShow() const { return FirstShow; }
  // True while MyCanvas is the printer's canvas.
  bool OnPaper() const { return MyCanvas != nullptr && MyCanvas->IsPrinter(); }

  // Measurement cursors (Cursor.cpp).
  void RefreshCursors();
  void DrawCursors(Canvas& aCanvas);
  void RestoreCursPos();

  // Mouse gestures (Chart2DMouse.cpp).
  virtual void OnMouseDownEvent(QObject* Sender, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift, int X, int Y);
  virtual void OnMouseMoveEvent(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
  virtual void OnMouseUpEvent(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                              int X, int Y);
  void UnZoom();
  std::int32_t FindNearestCursor(int X, int Y);

  // Views beyond the zoom gesture (Chart2DView.cpp): the zoom window as a whole, the views
  // the user had, a fit to the data and the wheel zoom of the time axis.
  TView CurrentView() const;
  // Sets the zoom window, rescales and redraws; the history is left as it is.
  void ShowView(const TView& v);
  // Keeps the view about to be left, for Back.
  void RememberView();
  TZoomHistory& History() { return MyHistory; }
  void ViewBack();
  void ViewForward();
  // Both vertical axes and the time axis fitted to the data of the active curves and the
  // layers, dMargin of each span added on each side.
  void FitToData(double dMargin = 0.05);
  // The time axis zoomed by dFactor (below 1 zooms in) about the value under pixel X.
  void ZoomTimeAbout(int X, double dFactor);

  // Layers drawn with the chart, in the order added; the chart does not own them.
  void AddLayer(TChartLayer* layer);
  void RemoveLayer(TChartLayer* layer);
  const std::vector<TChartLayer*>& Layers() const { return FLayers; }

  // Spectral drawing modes (Chart2DSpectral.cpp).
  TColor GetLambdaColor(double& dLambda);

  // Printing and bitmap export (Chart2DPrint.cpp). Print draws on the device
  // of ChartPrintTarget (chart/Printer.h).
  void Print();
  void ExportToBMP(const std::string& szFileName);
  // The same image as a PNG file.
  void ExportToPNG(const std::string& szFileName);

protected:
  // Writes the composed screen image in an image format ("BMP", "PNG").
  void SaveComposedImage(const std::string& szFileName, const char* szFormat);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  // Steps of Print: the screen layout kept in AuxData, replaced by the page
  // layout, the cursor value lines, and the screen layout put back.
  void SaveScreenLayout();
  void SetPrintLayout();
  void DrawCursorValues(double dFirstLineCm, double dLineDistanceCm);
  void RestoreScreenLayout();
  bool bLayoutSaved = false;

  // Steps of Paint2D and Paint.
  void Render(bool bNewSamplesOnly);
  void DrawBackground();
  void DrawCurves();
  void DrawCurveNormal(std::int32_t nCurve);
  void DrawBackgroundCurves(); // Chart2DBackground.cpp
  void ClearMargins();
  void ComposeAux();
  // MyBitmap into FComposed with the cursors and the zoom rectangle over it, written only
  // inside *pClip when given.
  void ComposeOver(const TRect* pClip);
  // Paint after only the strip was drawn again: the widget repaints that strip.
  void PaintStrip(const TRect& strip);
  // With cursors over the image: only the strip composed again, when the composed image is of
  // the drawing before with the same cursors; false otherwise.
  bool ComposeStrip(const TRect& strip);
  // What the cursors draw over the image (the zoom rectangle, the other overlay, is never
  // composed by strips).
  struct TOverlayKey {
    std::int32_t nCursorNumber = 0;
    std::vector<TCursorLook> Cursors;
    friend bool operator==(const TOverlayKey&, const TOverlayKey&) = default;
  };
  TOverlayKey OverlayKey() const;
  std::uint64_t FDrawings = 0;   // drawings of the bitmap so far
  std::uint64_t FComposedOf = 0; // the drawing FComposed shows with cursors over it, 0: none
  TOverlayKey FComposedKey;      // the cursors over it
  // What the bitmap was last drawn from, for Paint2DNewSamples (Chart2DRefresh.cpp): the
  // strip to draw again (empty: nothing changed), or none when a full redraw is needed.
  TDrawingKey DrawingKey() const;
  TRedrawCache::TNow CacheState(const TDrawingKey& Key, qint64 nBitmapKey) const;
  std::optional<TRect> ChangedStrip(qint64 nBitmapKey);
  // After a drawing of the bitmap: of a strip only (bStrip), or of all of it.
  void KeepDrawnState(bool bStrip);
  // The rules draw outside the work area only, and drawing them again changes nothing.
  bool RulesStayInLanes() const;
  // Since the bitmap was drawn, curve nCurve's columns were found again from sample nFrom on
  // (bUpdate), or all of them.
  void NoteColumnsChange(std::int32_t nCurve, bool bUpdate, std::size_t nFrom);
  bool LayersBlank() const;
  TRedrawCache FCache;
  // While a strip is drawn again: the columns a curve draws are those that reach it.
  std::optional<TRect> FStrip;
  TRect FLastDrawn{0, 0, 0, 0};
  // Something is drawn over MyBitmap when composing: a cursor, the zoom rectangle.
  bool Overlaid() const;
  void DrawLayers(bool bFurniture);
  // Grid (Grid.cpp) and rules (Rules.cpp), drawn on MyCanvas.
  void DrawGrid();
  void DrawXRules();
  void DrawYRules();
  void DrawY2Rules();
  // Zoom rectangle on MyAuxBitmap (Chart2DMouse.cpp).
  void DrawZoomRectangle(Canvas& aCanvas);
  // Spectral modes (Chart2DSpectral.cpp).
  void ComputeColumnColors(std::int32_t nCurve);
  void DrawCurveSpectral(std::int32_t nCurve);
  void DrawCurveVisual(std::int32_t nCurve);

  std::unique_ptr<TAppearance> MyAppearance;
  std::unique_ptr<TZoom> MyZoom;
  std::unique_ptr<TGrid> MyGrid;
  std::unique_ptr<TRules> MyRules;
  std::unique_ptr<TSignal> MySignal;
  std::int32_t MyCursorNumber = 0;
  std::vector<std::vector<CHART2D_TColumn>> aPixels;
  std::vector<std::vector<TColor>> aColors;
  CHART2D_TSave AuxData;
  TNotifyEvent FOnCursorMove;
  TNotifyEvent FOnRescale;
  bool LeftButtonPushed = false;
  bool SpectralLineMode = false;
  std::int32_t MinCrv = 0;
  std::int32_t MaxCrv = 0;
  bool FirstShow = true;
  std::int32_t NearestCursor = -1;
  bool bAuxFresh = false;        // MyAuxBitmap composed by Paint, not yet shown
  QImage FComposed;              // the composed image when something is drawn over MyBitmap
  std::int32_t FRangeCurve = -1; // curve of the last FindVisibleRange
  bool FRangeMonotone = false;   // its X never decreases over the range
  // Per curve, what its columns were last built from, so that a redraw after a
  // few new samples finds only their columns.
  struct TColumnsKept {
    bool bValid = false;
    TScaleMap Map;
    std::int32_t IndiceMin = 0;
    std::int32_t IndiceMax = 0;
  };
  std::vector<TColumnsKept> FColumnsKept;
  std::vector<TBackgroundCurve> FBackgroundCurves;
  // Per curve behind, its columns and what they were found from.
  struct TBackgroundKept {
    std::uint64_t nGeneration = ~std::uint64_t{0};
    TScaleMap Map;
    double dFrom = 0, dTo = 0;
    std::vector<CHART2D_TColumn> Columns;
  };
  std::vector<TBackgroundKept> FBackgroundKept;
  std::vector<TVerticalRun> FBackgroundRuns;
  TZoomHistory MyHistory;
  std::vector<TVerticalRun> FRuns; // a marked curve's column segments, drawn last
  bool bWheelZooming = false;      // the last change of view was a wheel step
  mutable bool bPrinterDpiKnown = false;
  mutable std::int32_t FPrinterDpiX = 0;
  mutable std::int32_t FPrinterDpiY = 0;

public:
  std::vector<std::unique_ptr<TUCursor>> aCursor;
  // Settings of TChartLook set from outside: the overview, a print's offsets and scale.
  using TChartLook::bOverview;
  using TChartLook::CoefX;
  using TChartLook::CoefY;
  using TChartLook::OffsetX;
  using TChartLook::OffsetY;
  QImage MyBitmap;
  // What is shown: MyBitmap itself when nothing is drawn over it, otherwise
  // FComposed, a copy with the cursors and the zoom rectangle drawn over it.
  QImage MyAuxBitmap;
  Canvas BitmapCanvas; // the canvas of MyBitmap
  Canvas* MyCanvas = nullptr;
  std::int32_t XNearestCursor = -1;
};
