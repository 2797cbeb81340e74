#include "chart/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Fixed values of the system colours, used without an application.
std::uint32_t FallbackSystemRgb(int index) {
  switch (index) {
  case 5:
    return 0xFFFFFFFF; // window
  case 8:
    return 0xFF000000; // window text
  case 13:
    return 0xFF0078D7; // highlight
  case 14:
    return 0xFFFFFFFF; // highlight text
  case 16:
    return 0xFFA0A0A0; // button shadow
  case 17:
    return 0xFF6D6D6D; // grey text
  case 18:
    return 0xFF000000; // button text
  case 20:
    return 0xFFFFFFFF; // button highlight
  default:
    return 0xFFF0F0F0; // button face and the rest
  }
}

QColor ToQColor(TColor c) {
  return QColor::fromRgb(ColorToRgb(c));
}

Qt::PenStyle ToQt(TPenStyle s) {
  switch (s) {
  case psSolid:
    return Qt::SolidLine;
  case psDash:
    return Qt::DashLine;
  case psDot:
    return Qt::DotLine;
  case psDashDot:
    return Qt::DashDotLine;
  case psDashDotDot:
    return Qt::DashDotDotLine;
  case psClear:
    return Qt::NoPen;
  case psInsideFrame:
    return Qt::SolidLine;
  }
  return Qt::SolidLine;
}

Qt::BrushStyle ToQt(TBrushStyle s) {
  switch (s) {
  case bsSolid:
    return Qt::SolidPattern;
  case bsClear:
    return Qt::NoBrush;
  case bsHorizontal:
    return Qt::HorPattern;
  case bsVertical:
    return Qt::VerPattern;
  case bsFDiagonal:
    return Qt::FDiagPattern;
  case bsBDiagonal:
    return Qt::BDiagPattern;
  case bsCross:
    return Qt::CrossPattern;
  case bsDiagCross:
    return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

bool DirectFormat(const QImage& image) {
  return image.format() == QImage::Format_RGB32 ||
         image.format() == QImage::Format_ARGB32_Premultiplied;
}

// 16.16 fixed-point quotient of two 26.6 values.
inline int FixedDiv(int x, int y) {
  if (std::abs(x) > 0x7fff) return static_cast<int>((static_cast<long long>(x) << 16) / y);
  return (x << 16) / y;
}

inline int To26Dot6(double v) {
  return static_cast<int>(v * 64.);
}

// The engine's walk of a slanted 1-pixel line along its major axis, from 26.6 ends (a along
// the major axis, b along the minor): the major steps [nFirst, nLast) and, at nFirst, the
// minor coordinate in 16.16 with its step. The walk starts at the smaller end; a line drawn
// backward is capped square (half a pixel more at both ends).
struct TMajorWalk {
  int nFirst, nLast, nMinor, nStep;
};

inline TMajorWalk MajorWalk(int a1, int b1, int a2, int b2, bool bSquareCap) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int step = FixedDiv(b2 - b1, a2 - a1);
  int minor = b1 * (1 << 10);
  if (bSquareCap) {
    a1 -= 32;
    minor -= step >> 1;
    a2 += 32;
  }
  const int first = (a1 + 32) >> 6, last = (a2 + 32) >> 6;
  const int round = step > 0 ? 32 : 0;
  if (first != last) minor += ((first * (1 << 6)) + round - a1) * step >> 6;
  return {first, last, minor, step};
}

} // namespace

std::uint32_t ColorToRgb(TColor color) {
  if (IsSystemColor(color)) {
    const int index = SystemColorIndex(color);
    if (!qGuiApp) return FallbackSystemRgb(index);
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 5:
      return pal.color(QPalette::Base).rgb();
    case 8:
      return pal.color(QPalette::Text).rgb();
    case 13:
      return pal.color(QPalette::Highlight).rgb();
    case 14:
      return pal.color(QPalette::HighlightedText).rgb();
    case 16:
      return pal.color(QPalette::Dark).rgb();
    case 17:
      return pal.color(QPalette::Disabled, QPalette::Text).rgb();
    case 18:
      return pal.color(QPalette::ButtonText).rgb();
    case 20:
      return pal.color(QPalette::Light).rgb();
    case 0:
    case 1:
      return pal.color(QPalette::Window).rgb();
    default:
      return pal.color(QPalette::Button).rgb();
    }
  }
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
         static_cast<std::uint32_t>(GetBValue(color));
}

TColor RgbToColor(std::uint32_t rgb) {
  return RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Canvas::Canvas() = default;
Canvas::Canvas(QImage* image) {
  SetTarget(image);
}
Canvas::Canvas(QPaintDevice* device) {
  SetTarget(device);
}
Canvas::~Canvas() {
  End();
}

void Canvas::SetTarget(QImage* image) {
  End();
  FImage = image;
  FDevice = image;
  FBits = nullptr;
  FWidth = FHeight = FStride = 0;
  if (image != nullptr && !image->isNull()) {
    FWidth = image->width();
    FHeight = image->height();
    if (DirectFormat(*image)) {
      FBits = reinterpret_cast<std::uint32_t*>(image->bits());
      FStride = static_cast<std::int32_t>(image->bytesPerLine() / 4);
    }
  }
  UpdateBounds();
}

void Canvas::SetTarget(QPaintDevice* device) {
  End();
  FImage = nullptr;
  FDevice = device;
  FBits = nullptr;
  FStride = 0;
  FWidth = device != nullptr ? device->width() : 0;
  FHeight = device != nullptr ? device->height() : 0;
  UpdateBounds();
}

void Canvas::UpdateBounds() {
  FLeft = bClip ? std::max(FClip.Left, 0) : 0;
  FTop = bClip ? std::max(FClip.Top, 0) : 0;
  FRight = bClip ? std::min(FClip.Right, FWidth) : FWidth;
  FBottom = bClip ? std::min(FClip.Bottom, FHeight) : FHeight;
}

void Canvas::ApplyClip() {
  if (!FPainter) return;
  if (bClip)
    FPainter->setClipRect(QRect(FClip.Left, FClip.Top, std::max(0, FClip.Right - FClip.Left),
                                std::max(0, FClip.Bottom - FClip.Top)));
  else
    FPainter->setClipping(false);
}

void Canvas::SetClip(const TRect& r) {
  Flush(); // what was gathered belongs to the drawing before
  bClip = true;
  FClip = r;
  UpdateBounds();
  ApplyClip();
}

void Canvas::ClearClip() {
  Flush();
  bClip = false;
  UpdateBounds();
  ApplyClip();
}

void Canvas::End() {
  Flush();
  if (FPainter) {
    FPainter->end();
    FPainter.reset();
  }
}

std::int32_t Canvas::Width() const {
  return FWidth;
}
std::int32_t Canvas::Height() const {
  return FHeight;
}

bool Canvas::Direct() const {
  return bDirect && FBits != nullptr;
}

QPainter* Canvas::Painter() {
  BeginPainter();
  return FPainter.get();
}

void Canvas::BeginPainter() {
  Flush(); // whoever paints next comes after what is gathered
  if (FPainter || FDevice == nullptr) return;
  if (FImage != nullptr && FImage->isNull()) return;
  FPainter = std::make_unique<QPainter>(FDevice);
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  FPainter->setRenderHint(QPainter::TextAntialiasing, false);
  if (bClip) ApplyClip();
}

void Canvas::ApplyPen() {
  QPen pen(ToQColor(Pen.Color));
  pen.setStyle(ToQt(Pen.Style));
  if (Pen.Width <= 1) {
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
  } else {
    pen.setWidth(Pen.Width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  FPainter->setPen(pen);
}

void Canvas::ApplyBrush() {
  FPainter->setBrush(QBrush(ToQColor(Brush.Color), ToQt(Brush.Style)));
}

void Canvas::ApplyFont() {
  QFont font = Font.Name.empty() ? QFont() : QFont(QString::fromStdString(Font.Name));
  const int px = static_cast<int>(Round(Font.Size * Font.PixelsPerInch / 72.0));
  font.setPixelSize(std::max(1, px));
  font.setBold((Font.Style & fsBold) != 0);
  font.setItalic((Font.Style & fsItalic) != 0);
  font.setUnderline((Font.Style & fsUnderline) != 0);
  font.setStrikeOut((Font.Style & fsStrikeOut) != 0);
  font.setStyleStrategy(QFont::NoAntialias);
  FPainter->setFont(font);
}

void Canvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear) return;
  if (Direct() && Brush.Style == bsSolid) {
    DirectFill(r, ColorToRgb(Brush.Color));
    return;
  }
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  BeginPainter();
  if (!FPainter) return;
  FPainter->fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top),
                     QBrush(ToQColor(Brush.Color), ToQt(Brush.Style)));
}

void Canvas::DirectFill(const TRect& r, std::uint32_t rgb) {
  Flush();
  const std::int32_t l = std::max(r.Left, FLeft), t = std::max(r.Top, FTop);
  const std::int32_t rr = std::min(r.Right, FRight), b = std::min(r.Bottom, FBottom);
  if (rr <= l || b <= t) return;
  std::uint32_t* const bits = FBits;
  const std::ptrdiff_t stride = FStride;
  for (std::int32_t y = t; y < b; ++y)
    std::fill_n(bits + y * stride + l, rr - l, rgb);
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y) {
  PenPos = {x, y};
}

void Canvas::LineTo(std::int32_t x, std::int32_t y) {
  Line(PenPos.X, PenPos.Y, x, y);
  PenPos = {x, y};
}

namespace {

// The pixels of every short 1-pixel line from (0, 0) as DirectLine writes them. A line whose
// ends are inside the bounds is not clipped, and its walk depends on the ends' difference only,
// so the same pattern serves wherever it starts: a curve of many short segments (a phase
// portrait's 250 000) is then written without a division or a bounds test per segment.
constexpr int kPatternReach = 24;
constexpr int kPatternSide = 2 * kPatternReach + 1;

struct TLinePatterns {
  std::vector<std::uint32_t> aStart; // per (dx, dy): first offset, then the end of the last
  std::vector<std::int8_t> aDx, aDy;
  std::vector<bool> aUsable; // every pixel within the ends' box (else drawn the long way)
  static std::size_t Index(int dx, int dy) {
    return std::size_t((dy + kPatternReach) * kPatternSide + (dx + kPatternReach));
  }
};

// The patterns' pixels as offsets in an image of the given stride, each pattern padded with its
// first pixel to whole groups of kGroup (a pixel written twice is the same pixel), so that it is
// written in a few groups of straight stores. Per pattern, its first offset << 8 | its groups,
// 0 for none (nothing to draw, or drawn the long way). Kept for the last few strides drawn on.
constexpr std::size_t kGroup = 4;
struct TPatternOffsets {
  std::ptrdiff_t nStride = 0;
  std::vector<std::int32_t> aOffset;
  std::vector<std::uint32_t> aEntry;
};

const TPatternOffsets& PatternOffsets(const TLinePatterns& pat, std::ptrdiff_t stride) {
  thread_local TPatternOffsets cache[2];
  thread_local std::size_t nNext = 0;
  for (const TPatternOffsets& e : cache)
    if (e.nStride == stride) return e;
  TPatternOffsets& e = cache[nNext];
  nNext = (nNext + 1) % std::size(cache);
  e.nStride = stride;
  e.aOffset.clear();
  e.aEntry.clear();
  for (std::size_t k = 0; k + 1 < pat.aStart.size(); ++k) {
    const std::size_t first = e.aOffset.size(), n = pat.aStart[k + 1] - pat.aStart[k];
    const std::size_t groups = pat.aUsable[k] ? (n + kGroup - 1) / kGroup : 0;
    e.aEntry.push_back(std::uint32_t(first << 8 | groups));
    if (groups == 0) continue;
    for (std::size_t j = pat.aStart[k]; j < pat.aStart[k + 1]; ++j)
      e.aOffset.push_back(std::int32_t(pat.aDy[j] * stride + pat.aDx[j]));
    for (std::size_t j = n; j < groups * kGroup; ++j)
      e.aOffset.push_back(e.aOffset[first]);
  }
  return e;
}

const TLinePatterns& LinePatterns() {
  static const TLinePatterns patterns = [] {
    TLinePatterns t;
    const int size = kPatternSide + 2, o = kPatternReach + 1;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    Canvas c(&img);
    c.Pen.Color = clBlack;
    t.aStart.reserve(std::size_t(kPatternSide) * kPatternSide + 1);
    t.aUsable.assign(std::size_t(kPatternSide) * kPatternSide, true);
    for (int dy = -kPatternReach; dy <= kPatternReach; ++dy)
      for (int dx = -kPatternReach; dx <= kPatternReach; ++dx) {
        t.aStart.push_back(std::uint32_t(t.aDx.size()));
        c.MoveTo(o, o);
        c.LineTo(o + dx, o + dy);
        for (int y = 0; y < size; ++y) {
          auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
          for (int x = 0; x < size; ++x) {
            if (row[x] == 0xFFFFFFFFu) continue;
            row[x] = 0xFFFFFFFFu;
            const int px = x - o, py = y - o;
            if (px < std::min(0, dx) || px > std::max(0, dx) || py < std::min(0, dy) ||
                py > std::max(0, dy))
              t.aUsable[TLinePatterns::Index(dx, dy)] = false;
            t.aDx.push_back(std::int8_t(px));
            t.aDy.push_back(std::int8_t(py));
          }
        }
      }
    t.aStart.push_back(std::uint32_t(t.aDx.size()));
    return t;
  }();
  return patterns;
}

// DirectLine's walk for a slanted line whose ends are both inside the bounds, with nothing to
// test per pixel: its pixels then all lie within the ends' box (the walk starts and stops on
// them), hence inside too, and the one pixel a backward line leaves out, its end, can only be
// the first the walk visits.
void InsideLine(std::uint32_t* bits, std::ptrdiff_t stride, std::int32_t X1, std::int32_t Y1,
                std::int32_t X2, std::int32_t Y2, std::uint32_t rgb) {
  const std::int32_t adx = std::abs(X2 - X1), ady = std::abs(Y2 - Y1);
  if (adx < ady) {
    const bool forward = Y1 < Y2;
    const TMajorWalk w = MajorWalk(Y1 * 64, X1 * 64, Y2 * 64, X2 * 64, !forward);
    if (w.nFirst == w.nLast) return;
    int x = w.nMinor, y = w.nFirst;
    const int xinc = w.nStep, ys = w.nLast;
    std::uint32_t* row = bits + y * stride;
    if (!forward && (x >> 16) == X2) { // the end, which a line leaves out
      x += xinc;
      row += stride;
      ++y;
    }
    for (; y < ys; ++y, row += stride, x += xinc)
      row[x >> 16] = rgb;
  } else {
    const bool forward = X1 < X2;
    const TMajorWalk w = MajorWalk(X1 * 64, Y1 * 64, X2 * 64, Y2 * 64, !forward);
    if (w.nFirst == w.nLast) return;
    int y = w.nMinor, x = w.nFirst;
    const int yinc = w.nStep, xs = w.nLast;
    if (!forward && (y >> 16) == Y2) {
      y += yinc;
      ++x;
    }
    for (; x < xs; ++x, y += yinc)
      bits[(y >> 16) * stride + x] = rgb;
  }
}

} // namespace

void Canvas::Polyline(std::span<const TPoint> points) {
  // Each segment on its own, as consecutive LineTo: every segment leaves out
  // its end point, the last point of the polyline included.
  if (points.size() >= 2 && Direct() && Pen.Width <= 1 &&
      (Pen.Style == psSolid || Pen.Style == psInsideFrame)) {
    // Straight into the image, the colour resolved once.
    const std::uint32_t rgb = ColorToRgb(Pen.Color);
    const TLinePatterns& pat = LinePatterns();
    std::uint32_t* const bits = FBits;
    const std::ptrdiff_t stride = FStride;
    const TPatternOffsets& po = PatternOffsets(pat, stride);
    const std::int32_t* const offsets = po.aOffset.data();
    const std::uint32_t* const entries = po.aEntry.data();
    const std::int32_t L = FLeft, T = FTop, R = FRight, B = FBottom;
    if (bBatching) Adopt(rgb);
    auto in = [=](TPoint p) {
      return std::uint32_t(p.X - L) < std::uint32_t(R - L) &&
             std::uint32_t(p.Y - T) < std::uint32_t(B - T);
    };
    TPoint a = points[0];
    bool aIn = R > L && B > T && in(a);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const TPoint b = points[i];
      const bool bBoth = aIn && in(b); // both ends inside the bounds
      if (bBoth) {
        const std::int32_t dx = b.X - a.X, dy = b.Y - a.Y;
        if (std::uint32_t(dx + kPatternReach) <= 2 * kPatternReach &&
            std::uint32_t(dy + kPatternReach) <= 2 * kPatternReach) {
          const std::uint32_t e = entries[TLinePatterns::Index(dx, dy)];
          if ((e & 0xFF) != 0) {
            std::uint32_t* const p = bits + a.Y * stride + a.X;
            const std::int32_t* o = offsets + (e >> 8);
            for (std::uint32_t g = e & 0xFF; g != 0; --g, o += kGroup)
              for (std::size_t j = 0; j < kGroup; ++j)
                p[o[j]] = rgb;
          } else if (dx != 0 || dy != 0) {
            DirectLine(a.X, a.Y, b.X, b.Y, rgb);
          }
        } else if (dx != 0 && dy != 0) {
          InsideLine(bits, stride, a.X, a.Y, b.X, b.Y, rgb);
        } else {
          DirectLine(a.X, a.Y, b.X, b.Y, rgb);
        }
        a = b;
        continue;
      }
      if (a.X != b.X || a.Y != b.Y) DirectLine(a.X, a.Y, b.X, b.Y, rgb);
      a = b;
      aIn = in(b);
    }
    PenPos = points.back();
    return;
  }
  for (std::size_t i = 1; i < points.size(); ++i)
    Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
  if (!points.empty()) PenPos = points.back();
}

void Canvas::VerticalRuns(std::span<const TVerticalRun> runs) {
  if (!(Direct() && Pen.Width <= 1 && (Pen.Style == psSolid || Pen.Style == psInsideFrame))) {
    for (const TVerticalRun& r : runs) {
      MoveTo(r.X, r.Top);
      LineTo(r.X, r.Bottom);
    }
    return;
  }
  const std::uint32_t rgb = ColorToRgb(Pen.Color);
  if (bBatching) {
    Adopt(rgb);
    for (const TVerticalRun& r : runs)
      Gather(r);
  } else {
    WriteRuns(runs, rgb);
  }
  if (!runs.empty()) PenPos = {runs.back().X, runs.back().Bottom};
}

void Canvas::Gather(const TVerticalRun& r) {
  if (r.Top >= r.Bottom) return;
  // A curve's column and the ends of the links on either side of it mostly
  // cover the same rows: joined, each pixel is written once.
  const std::size_t n = FPending.size();
  for (std::size_t k = n; k > 0 && k + 2 > n; --k) {
    TVerticalRun& p = FPending[k - 1];
    if (p.X == r.X && r.Top <= p.Bottom && p.Top <= r.Bottom) {
      p.Top = std::min(p.Top, r.Top);
      p.Bottom = std::max(p.Bottom, r.Bottom);
      return;
    }
  }
  FPending.push_back(r);
}

void Canvas::Flush() {
  if (FPending.empty()) return;
  WriteRuns(FPending, FPendingRgb);
  FPending.clear();
}

void Canvas::WriteRuns(std::span<const TVerticalRun> runs, std::uint32_t rgb) {
  std::uint32_t* const bits = FBits;
  const std::ptrdiff_t stride = FStride;
  const std::int32_t L = FLeft, T = FTop, W = FRight, H = FBottom;
  // Every pixel of a run is on its own cache line, which the runs of the next
  // few columns write too. A tall run evicts those lines before they come
  // back, so neighbouring runs (one colour: the order is free) are written
  // together a band of rows at a time, each line then fetched once a band.
  constexpr std::int32_t kGroupColumns = 16; // pixels of one 64-byte line
  constexpr std::size_t kGroupRuns = 64;
  constexpr std::int32_t kBandRows = 64;
  for (std::size_t i = 0; i < runs.size();) {
    const std::int32_t group = runs[i].X / kGroupColumns;
    std::size_t j = i;
    std::int32_t lo = H, hi = 0;
    for (; j < runs.size() && j - i < kGroupRuns && runs[j].X / kGroupColumns == group; ++j) {
      if (runs[j].X < L || runs[j].X >= W) continue;
      lo = std::min(lo, std::max(runs[j].Top, T));
      hi = std::max(hi, std::min(runs[j].Bottom, H));
    }
    for (std::int32_t y0 = lo; y0 < hi; y0 += kBandRows) {
      const std::int32_t y1 = std::min(hi, y0 + kBandRows);
      for (std::size_t k = i; k < j; ++k) {
        const TVerticalRun& r = runs[k];
        if (r.X < L || r.X >= W) continue;
        const std::int32_t a = std::max(r.Top, y0), b = std::min(r.Bottom, y1);
        std::uint32_t* p = bits + a * stride + r.X;
        for (std::int32_t y = a; y < b; ++y, p += stride)
          *p = rgb;
      }
    }
    i = j;
  }
}

void Canvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (Pen.Style == psClear) return;
  if (x1 == x2 && y1 == y2) return;
  if (Direct() && Pen.Width <= 1 && (Pen.Style == psSolid || Pen.Style == psInsideFrame)) {
    DirectLine(x1, y1, x2, y2, ColorToRgb(Pen.Color));
    return;
  }
  PainterLine(x1, y1, x2, y2);
}

// The pixels of a 1-pixel line, computed exactly as QPainter's raster engine
// does for an aliased cosmetic pen (26.6 end points, 16.16 stepping, the
// engine's clipping), so that both paths agree pixel for pixel. The engine
// walks from the smaller end along the major axis and leaves out the larger
// end (flat cap); when the line runs the other way, the walk covers both ends
// (square cap) and the end point is skipped here.
void Canvas::DirectLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                        std::uint32_t rgb) {
  const bool yMajor =
      std::abs(static_cast<long long>(X2) - X1) < std::abs(static_cast<long long>(Y2) - Y1);
  const bool forward = yMajor ? Y1 < Y2 : X1 < X2;

  // Fast exact cases: vertical and horizontal lines inside the image.
  // Locals, so that the pixel stores cannot be taken to change them.
  std::uint32_t* const bits = FBits;
  const std::ptrdiff_t stride = FStride;
  // The line's own clipping is the image's, as the engine's; the writes keep to the bounds.
  const std::int32_t W = FWidth, H = FHeight;
  const std::int32_t BL = FLeft, BT = FTop, BR = FRight, BB = FBottom;
  const bool batch = bBatching;
  if (batch) Adopt(rgb);
  if (X1 == X2 && X1 >= BL && X1 < BR) {
    std::int32_t a = forward ? Y1 : Y2 + 1, b = forward ? Y2 : Y1 + 1; // rows [a, b)
    if (batch) {
      Gather({X1, a, b});
      return;
    }
    a = std::max(a, BT);
    b = std::min(b, BB);
    std::uint32_t* p = bits + a * stride + X1;
    for (std::int32_t y = a; y < b; ++y, p += stride)
      *p = rgb;
    return;
  }
  if (Y1 == Y2 && Y1 >= BT && Y1 < BB) {
    std::int32_t a = forward ? X1 : X2 + 1, b = forward ? X2 : X1 + 1;
    a = std::max(a, BL);
    b = std::min(b, BR);
    if (b > a) std::fill_n(bits + Y1 * stride + a, b - a, rgb);
    return;
  }
  if (X1 == X2 || Y1 == Y2) return; // axis-aligned and outside

  double rx1 = X1, ry1 = Y1, rx2 = X2, ry2 = Y2;
  const double xmin = -1, xmax = W + 1, ymin = -1, ymax = H + 1;
  if (rx1 < xmin) {
    if (rx2 <= xmin) return;
    ry1 += (ry2 - ry1) / (rx2 - rx1) * (xmin - rx1);
    rx1 = xmin;
  } else if (rx1 > xmax) {
    if (rx2 >= xmax) return;
    ry1 += (ry2 - ry1) / (rx2 - rx1) * (xmax - rx1);
    rx1 = xmax;
  }
  if (rx2 < xmin) {
    ry2 += (ry2 - ry1) / (rx2 - rx1) * (xmin - rx2);
    rx2 = xmin;
  } else if (rx2 > xmax) {
    ry2 += (ry2 - ry1) / (rx2 - rx1) * (xmax - rx2);
    rx2 = xmax;
  }
  if (ry1 < ymin) {
    if (ry2 <= ymin) return;
    rx1 += (rx2 - rx1) / (ry2 - ry1) * (ymin - ry1);
    ry1 = ymin;
  } else if (ry1 > ymax) {
    if (ry2 >= ymax) return;
    rx1 += (rx2 - rx1) / (ry2 - ry1) * (ymax - ry1);
    ry1 = ymax;
  }
  if (ry2 < ymin) {
    rx2 += (rx2 - rx1) / (ry2 - ry1) * (ymin - ry2);
    ry2 = ymin;
  } else if (ry2 > ymax) {
    rx2 += (rx2 - rx1) / (ry2 - ry1) * (ymax - ry2);
    ry2 = ymax;
  }
  int x1 = To26Dot6(rx1), y1 = To26Dot6(ry1), x2 = To26Dot6(rx2), y2 = To26Dot6(ry2);
  // The skipped end point, in the walk's coordinates.
  const std::int32_t skipX = X2, skipY = Y2;
  const bool skip = !forward;

  auto plot = [=](int px, int py) {
    if (px < BL || py < BT || px >= BR || py >= BB) return;
    if (skip && px == skipX && py == skipY) return;
    bits[py * stride + px] = rgb;
  };

  if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
    const TMajorWalk w = MajorWalk(y1, x1, y2, x2, !forward);
    int x = w.nMinor, y = w.nFirst;
    const int xinc = w.nStep, ys = w.nLast;
    if (y != ys) {
      if (batch) {
        // One pixel a row, at column (x + k * xinc) >> 16 on row y + k: the
        // rows of each column are found by division, not walked, and gathered
        // as vertical runs (rows outside the image are cut when written).
        const std::int64_t x0 = x, inc = xinc;
        const std::int64_t count = ys - y;
        for (std::int64_t k = 0; k < count;) {
          const std::int64_t col = (x0 + k * inc) >> 16;
          std::int64_t end = count; // the first k on another column
          if (inc > 0)
            end = std::min(count, (((col + 1) << 16) - x0 + inc - 1) / inc);
          else if (inc < 0)
            end = std::min(count, (x0 - (col << 16)) / -inc + 1);
          if (col >= BL && col < BR) {
            const auto c = static_cast<std::int32_t>(col);
            const auto a = static_cast<std::int32_t>(y + k), b = static_cast<std::int32_t>(y + end);
            if (skip && c == skipX && a <= skipY && skipY < b) {
              if (a < skipY) Gather({c, a, skipY});
              if (skipY + 1 < b) Gather({c, skipY + 1, b});
            } else {
              Gather({c, a, b});
            }
          }
          k = end;
        }
        return;
      }
      do {
        plot(x >> 16, y);
        x += xinc;
      } while (++y < ys);
    }
  } else {
    if (x1 == x2) return;
    const TMajorWalk w = MajorWalk(x1, y1, x2, y2, !forward);
    int y = w.nMinor, x = w.nFirst;
    const int yinc = w.nStep, xs = w.nLast;
    if (x != xs) {
      do {
        plot(x, y >> 16);
        y += yinc;
      } while (++x < xs);
    }
  }
}

void Canvas::PainterLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  BeginPainter();
  if (!FPainter) return;
  ApplyPen();
  if (Pen.Width > 1) {
    FPainter->drawLine(x1, y1, x2, y2);
    return;
  }
  // The engine leaves out the larger end along the major axis: right for a
  // line drawn forward, so a flat cap. Drawn backward, a square cap covers
  // both ends and the end pixel is put back as it was.
  const bool yMajor =
      std::abs(static_cast<long long>(x2) - x1) < std::abs(static_cast<long long>(y2) - y1);
  const bool forward = yMajor ? y1 < y2 : x1 < x2;
  if (forward || FImage == nullptr) {
    FPainter->drawLine(x1, y1, x2, y2);
    return;
  }
  const bool inside = x2 >= 0 && y2 >= 0 && x2 < FWidth && y2 < FHeight;
  const QRgb kept = inside ? FImage->pixel(x2, y2) : 0;
  QPen pen = FPainter->pen();
  pen.setCapStyle(Qt::SquareCap);
  FPainter->setPen(pen);
  FPainter->drawLine(x1, y1, x2, y2);
  if (inside) {
    FPainter->setPen(Qt::NoPen);
    FPainter->fillRect(QRect(x2, y2, 1, 1), QColor::fromRgb(kept));
  }
}

void Canvas::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  BeginPainter();
  if (!FPainter) return;
  ApplyPen();
  ApplyBrush();
  std::vector<QPoint> pts;
  pts.reserve(points.size());
  for (const TPoint& p : points)
    pts.emplace_back(p.X, p.Y);
  FPainter->drawPolygon(pts.data(), static_cast<int>(pts.size()));
}

void Canvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t l = std::min(x1, x2), r = std::max(x1, x2);
  const std::int32_t t = std::min(y1, y2), b = std::max(y1, y2);
  if (r <= l || b <= t) return;
  BeginPainter();
  if (!FPainter) return;
  if (Pen.Style == psClear) {
    FillRect({l, t, r, b});
    return;
  }
  ApplyPen();
  ApplyBrush();
  FPainter->drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

void Canvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t l = std::min(x1, x2), r = std::max(x1, x2);
  const std::int32_t t = std::min(y1, y2), b = std::max(y1, y2);
  if (r <= l || b <= t) return;
  BeginPainter();
  if (!FPainter) return;
  ApplyPen();
  ApplyBrush();
  FPainter->drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

void Canvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
  if (Direct() && bBatching) {
    Adopt(ColorToRgb(color));
    Gather({x, y, y + 1});
    return;
  }
  if (Direct()) {
    if (x >= FLeft && y >= FTop && x < FRight && y < FBottom)
      FBits[static_cast<std::ptrdiff_t>(y) * FStride + x] = ColorToRgb(color);
    return;
  }
  BeginPainter();
  if (!FPainter) return;
  FPainter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

TColor Canvas::GetPixel(std::int32_t x, std::int32_t y) {
  Flush();
  if (FImage == nullptr || x < 0 || y < 0 || x >= FWidth || y >= FHeight) return clBlack;
  return RgbToColor(FImage->pixel(x, y));
}

void Canvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
  BeginPainter();
  if (!FPainter) return;
  ApplyFont();
  const QString s = QString::fromStdString(text);
  const QFontMetrics fm(FPainter->font(), FDevice);
  // An opaque brush fills the text's box first, as the platform canvas does.
  if (Brush.Style == bsSolid)
    FPainter->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(Brush.Color));
  FPainter->setPen(ToQColor(Font.Color));
  FPainter->drawText(x, y + fm.ascent(), s);
}

std::int32_t Canvas::TextWidth(const std::string& text) {
  BeginPainter();
  if (!FPainter) return 0;
  ApplyFont();
  return QFontMetrics(FPainter->font(), FDevice).horizontalAdvance(QString::fromStdString(text));
}

std::int32_t Canvas::TextHeight(const std::string& text) {
  (void)text;
  BeginPainter();
  if (!FPainter) return 0;
  ApplyFont();
  return QFontMetrics(FPainter->font(), FDevice).height();
}

void Canvas::Draw(std::int32_t x, std::int32_t y, const QImage& image) {
  Flush();
  if (Direct() && image.format() == FImage->format() && !bPrinter) {
    const std::int32_t l = std::max(x, FLeft), t = std::max(y, FTop);
    const std::int32_t r = std::min(x + image.width(), FRight);
    const std::int32_t b = std::min(y + image.height(), FBottom);
    for (std::int32_t row = t; row < b; ++row) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(row - y));
      std::memcpy(FBits + static_cast<std::ptrdiff_t>(row) * FStride + l, src + (l - x),
                  static_cast<std::size_t>(std::max(0, r - l)) * 4);
    }
    return;
  }
  BeginPainter();
  if (!FPainter) return;
  FPainter->drawImage(x, y, image);
}
