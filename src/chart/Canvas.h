#pragma once
// The one drawing interface of the chart. Every pixel rule of the chart is
// written against it, and the same code draws on the screen bitmap and on the
// printer. Its semantics differ from QPainter's defaults on purpose:
// - a rectangle covers neither its right column nor its bottom row;
// - a line covers its start pixel but not its end pixel;
// - antialiasing is off.
// On a QImage, 1-pixel solid lines and single pixels are written straight into
// the image memory (the hot path of the curves); everything else, and every
// other device, goes through QPainter. Both give the same pixels.

#include "chart/ChartTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

struct TPen {
  TColor Color = clBlack;
  std::int32_t Width = 1;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TFont {
  std::string Name;      // empty: the application's default face
  std::int32_t Size = 8; // points
  TColor Color = clBlack;
  TFontStyles Style = 0;
  std::int32_t PixelsPerInch = 96;
};

// 0xAARRGGBB of a colour, system colours resolved through the application
// palette (fixed fallbacks when there is no application).
std::uint32_t ColorToRgb(TColor color);
TColor RgbToColor(std::uint32_t rgb);

// A 1-pixel vertical run: rows Top .. Bottom - 1 of column X.
struct TVerticalRun {
  std::int32_t X = 0;
  std::int32_t Top = 0;
  std::int32_t Bottom = 0;
};

class Canvas {
public:
  Canvas();
  explicit Canvas(QImage* image);
  explicit Canvas(QPaintDevice* device);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Retargets the canvas; ends any painting on the previous target.
  void SetTarget(QImage* image);
  void SetTarget(QPaintDevice* device);
  // Ends painting on the target (QPainter flushed, the device released).
  void End();

  // Off: everything goes through QPainter, even on a QImage (used by tests to
  // hold both paths to the same pixels).
  void SetDirectPixels(bool on) { bDirect = on; }
  bool DirectPixels() const { return bDirect; }

  // True for the printer's canvas ("drawing on paper").
  bool IsPrinter() const { return bPrinter; }
  void SetPrinter(bool on) { bPrinter = on; }

  std::int32_t Width() const;
  std::int32_t Height() const;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;

  void FillRect(const TRect& r);
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void Polyline(std::span<const TPoint> points);
  // One line from (X, Top) to (X, Bottom) per run, in the current pen; on a
  // QImage with a 1-pixel solid pen, one tight store loop per run.
  void VerticalRuns(std::span<const TVerticalRun> runs);
  void Polygon(std::span<const TPoint> points);
  // Bounding box of opposite corners in any order; right column and bottom
  // row excluded.
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void SetPixel(std::int32_t x, std::int32_t y, TColor color);
  TColor GetPixel(std::int32_t x, std::int32_t y);
  // (x, y) is the top-left corner of the text.
  void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
  std::int32_t TextWidth(const std::string& text);
  std::int32_t TextHeight(const std::string& text);
  void Draw(std::int32_t x, std::int32_t y, const QImage& image);

  // Every write from now on lands inside r only (right column and bottom row excluded); what
  // is drawn is computed as without it, so the pixels inside are exactly those of an unclipped
  // drawing. Kept across SetTarget until ClearClip.
  void SetClip(const TRect& r);
  void ClearClip();
  bool Clipped() const { return bClip; }

  // The painter on the target, begun on demand, state not synchronised.
  QPainter* Painter();

  // Between these, the direct path gathers single pixels, vertical runs and
  // steep 1-pixel lines of one colour and writes them together, a band of rows
  // at a time (see VerticalRuns): pixels of one colour come out the same in
  // any order. Any other operation, or another colour, writes them first.
  void BeginBatch() { bBatching = true; }
  void EndBatch() {
    Flush();
    bBatching = false;
  }

private:
  bool Direct() const;
  void BeginPainter();
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void DirectLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::uint32_t rgb);
  void PainterLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void DirectFill(const TRect& r, std::uint32_t rgb);
  void WriteRuns(std::span<const TVerticalRun> runs, std::uint32_t rgb);
  // Adds a run to those gathered, joined to one of the last two when they meet.
  void Gather(const TVerticalRun& r);
  // The gathered pixels written; what comes next may overwrite or read them.
  void Flush();
  // A direct write in rgb is about to be made or gathered.
  void Adopt(std::uint32_t rgb) {
    if (rgb != FPendingRgb) {
      Flush();
      FPendingRgb = rgb;
    }
  }

  QImage* FImage = nullptr;
  QPaintDevice* FDevice = nullptr;
  std::unique_ptr<QPainter> FPainter;
  std::uint32_t* FBits = nullptr; // image memory, valid while FImage is the target
  std::int32_t FStride = 0;       // in pixels
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  bool bDirect = true;
  bool bPrinter = false;
  bool bBatching = false;
  std::vector<TVerticalRun> FPending; // gathered while batching, in FPendingRgb
  std::uint32_t FPendingRgb = 0;
  // Where direct writes may land: the target, narrowed by the clip.
  void UpdateBounds();
  void ApplyClip();
  bool bClip = false;
  TRect FClip{0, 0, 0, 0};
  std::int32_t FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};
