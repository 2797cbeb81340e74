#pragma once
// Data types shared by the chart and its parts: colours, points, rectangles,
// pen and brush styles, point markers, pixel columns, and the chart's rounding
// rules. Plain C++: no Qt here, so the chart's data parts stay Qt-free.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// 0x00BBGGRR: red in the low byte. Negative values name system colours
// (0x80000000 | index), resolved against the application palette when drawn.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackgroundSys = SystemColor(1);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);

constexpr bool IsSystemColor(TColor c) {
  return c < 0;
}
constexpr int SystemColorIndex(TColor c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int GetRValue(TColor c) {
  return c & 0xFF;
}
constexpr int GetGValue(TColor c) {
  return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c) {
  return (c >> 16) & 0xFF;
}
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};
constexpr TPoint Point(std::int32_t x, std::int32_t y) {
  return TPoint{x, y};
}

// Half-open: the right column and the bottom row are outside.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};
constexpr TRect Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return TRect{l, t, r, b};
}

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// Font styles combine as bits.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// Point markers of a curve.
enum TPointForm { AUCUN, CERCLE, CARRE, TRIANGLE, CROIX };
enum TLinkMode { LINKED, NOT_LINKED };

struct TColorLambda {
  TColor Color = 0;
  double Lambda = 0;
  friend bool operator==(const TColorLambda&, const TColorLambda&) = default;
};

enum CHART2D_TDrawMode { CHART2D_NORMAL, CHART2D_SPECTRAL, CHART2D_VISUAL };
enum CHART2D_TAxisMode { LINEAR, LOGARITMIC };

struct CHART2D_TPoints {
  double X = 0;
  double Y = 0;
  friend bool operator==(const CHART2D_TPoints&, const CHART2D_TPoints&) = default;
};

// One pixel column of a curve: the samples that fall on pixel x `Abscisse`.
struct CHART2D_TColumn {
  std::int32_t Min = 0; // smallest pixel row (highest value)
  std::int32_t Max = 0; // largest pixel row (lowest value)
  std::int32_t Average = 0;
  std::int32_t IndiceMin = 0;
  std::int32_t IndiceMax = 0;
  std::int32_t IndiceAverage = 0;
  std::int32_t Abscisse = 0;
  friend bool operator==(const CHART2D_TColumn&, const CHART2D_TColumn&) = default;
};

struct CHART2D_TCurVal {
  double Value = 0;
  double SubValue = 0;
};

// Screen layout kept while printing.
struct CHART2D_TSave {
  std::int32_t nOriginX = 0;
  std::int32_t nOriginY = 0;
  std::int32_t nWorkWidth = 0;
  std::int32_t nWorkHeight = 0;
  std::int32_t nRulesSecondHeight = 0;
  std::int32_t nRulesSecondWidth = 0;
  std::int32_t nRulesPrincipalHeight = 0;
  std::int32_t nRulesPrincipalWidth = 0;
  std::vector<std::int32_t> CurPos;
  std::vector<CHART2D_TCurVal> CurVal;
  std::int32_t PointArea = 0;
};

// Raised for a bad curve number or sample index.
class ERangeError : public std::range_error {
public:
  ERangeError() : std::range_error("TChart2D error") {}
  explicit ERangeError(const std::string& message) : std::range_error(message) {}
};

// The chart's arithmetic: Trunc toward zero, Round to nearest with halves to
// the even neighbour. Both saturate instead of overflowing (NaN gives 0), so a
// value far outside the window only lands far outside the work area.
inline std::int64_t Trunc(double v) {
  constexpr double lim = 4611686018427387904.0; // 2^62
  if (v >= lim) return static_cast<std::int64_t>(lim);
  if (v <= -lim) return -static_cast<std::int64_t>(lim);
  if (v != v) return 0;
  return static_cast<std::int64_t>(v);
}
inline std::int64_t Round(double v) {
  constexpr double lim = 4611686018427387904.0;
  if (v >= lim) return static_cast<std::int64_t>(lim);
  if (v <= -lim) return -static_cast<std::int64_t>(lim);
  if (v != v) return 0;
  return std::llrint(v); // default rounding mode: halves to even
}

// A pixel coordinate from a 64-bit offset, kept inside 32 bits.
inline std::int32_t ClampPixel(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min() / 2;
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max() / 2;
  return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}
