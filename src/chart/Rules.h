// Axis rules of the chart: their settings (TRules) and the number work behind the graduations.
// Plain C++; the chart's DrawXRules, DrawYRules and DrawY2Rules draw from these.
#pragma once

#include "chart/ChartTypes.h"
#include "chart/FloatFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class TChart2D;

// Brings a raw graduation step to 1, 2, 5 or 10 times a power of ten, in place. Zero, negative
// and steps under 1e-10 become 1e-10.
void RoundStep(double& Step);

// Principal step of an axis: RoundStep(Extent / nDivisor) on a linear axis; on a logarithmic
// axis one decade when the visible extent spans at least one, else Previous.
double PrincipalStep(double Extent, int nDivisor, CHART2D_TAxisMode Mode, double Previous);

// No axis is wide enough to show this many graduations or grid lines apart; asking for more
// means the counts or the zoom window are out of their useful range, and drawing them all
// would only stall the render.
constexpr double kMaxGraduations = 100000;

// Graduations k = 0 ... Count - 1 at First + k * Step. First is Offset truncated toward zero to a
// whole number of steps; Count is Round or Trunc(Extent / Step) + 2.
struct TGraduations {
  double First = 0;
  double Step = 0;
  std::int64_t Count = 0; // 0: nothing to draw
  double Value(std::int64_t k) const { return First + static_cast<double>(k) * Step; }
};

// A step that is not a positive finite number, quotients Offset / Step and Extent / Step
// outside the 64-bit range, or more graduations than any axis can show apart (above 100000)
// give no graduations at all.
TGraduations MakeGraduations(double Offset, double Extent, double Step, bool bRoundCount);

// Secondary ticks of a logarithmic axis: the positions, in whole pixels, of the ticks at
// log10(2) ... log10(9) of each decade, walking from nStart by nDirection (+1 rightward, -1
// upward) until the position passes nFarEnd. Only positions within [nLo, nHi] are kept; the
// horizontal axis skips the tick that lands on the next decade and the one after it.
// S * 10 is the width of one decade in axis units and Ratio the pixels per unit. A decade under
// one pixel cannot advance: the walk then stops after one decade, which has drawn every
// position the endless walk would have.
std::vector<std::int32_t> DecadeWalk(std::int64_t nStart, double S, double Ratio, int nDirection,
                                     std::int64_t nFarEnd, std::int64_t nLo, std::int64_t nHi,
                                     bool bHorizontal);

// Texts of an axis's numbered graduations, in order: FloatToStrF(v, Format, Precision, Digits)
// for each value. Where two neighbours of different value would read the same, every text of the
// axis gets more significant digits (then, for the fixed-point kinds, more decimals), up to 18,
// until no two neighbours read the same; where none collide the texts are the plain ones.
std::vector<std::string> GraduationTexts(const std::vector<long double>& Values,
                                         TFloatFormat Format, int Precision, int Digits);

struct TStep {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TStep&, const TStep&) = default;
};

struct TAxis {
  std::int32_t Thickness = 1;
  TPenStyle Style = psSolid;
  TColor Color = clBlack;
  friend bool operator==(const TAxis&, const TAxis&) = default;
};

struct TPrincipal {
  std::int32_t Thickness = 1;
  TColor Color = clRed;
  std::int32_t Height = 6; // tick length on the horizontal axis
  std::int32_t Width = 6;  // tick length on the vertical axes
  TStep Step{10.0, 20.0};
  friend bool operator==(const TPrincipal&, const TPrincipal&) = default;
};

struct TSecond {
  std::int32_t Thickness = 1;
  TColor Color = clBlue;
  std::int32_t Height = 3;
  std::int32_t Width = 3;
  TStep Step{2.0, 4.0};
  friend bool operator==(const TSecond&, const TSecond&) = default;
};

struct TText {
  std::int32_t HStep = 1; // label index multipliers
  std::int32_t VStep = 1;
  std::int32_t HSize = 5; // font sizes in points
  std::int32_t VSize = 5;
  std::int32_t HUnitWidth = 1;
  std::int32_t VUnitHeight = 10; // gap between the work area and the vertical unit texts
  std::uint8_t HPosition = 0;
  std::uint8_t VPosition = 0;
  std::uint8_t VbPosition = 0;
  friend bool operator==(const TText&, const TText&) = default;
};

// Everything of the rules the drawing reads. A field added here takes part in the live
// refresh's comparison (chart/RedrawCache.h) by itself.
struct TRulesSettings {
  TAxis Axis;
  TPrincipal Principal;
  TSecond Second;
  TText Text;
  std::int32_t nNbXPLine = 4;
  std::int32_t nNbYPLine = 4;
  std::int32_t nNbXSLine = 4;
  std::int32_t nNbYSLine = 4;
  std::int32_t nNbYbPLine = 4; // not read by the drawing
  std::int32_t nNbYbSLine = 4;
  std::int32_t XDigits = 2;
  std::int32_t YDigits = 2;
  TFloatFormat XFloatFormat = ffGeneral;
  TFloatFormat YFloatFormat = ffGeneral;
  std::int32_t YbDigits = 2;
  bool bVisible = true;
  friend bool operator==(const TRulesSettings&, const TRulesSettings&) = default;

protected:
  std::string FHUnitText = "Unités X";
  std::string FHDUnitText;
  std::string FVUnitText = "Unités Y";
  std::string FVbUnitText = "Unités Yb";
};

class TRules : public TRulesSettings {
public:
  explicit TRules(TChart2D* AOwner) : FOwner(AOwner) {}

  const std::string& HUnitText() const { return FHUnitText; }
  void SetHUnitText(const std::string& Value) { FHUnitText = Value; }
  const std::string& HDUnitText() const { return FHDUnitText; }
  void SetHDUnitText(const std::string& Value) { FHDUnitText = Value; }
  const std::string& VUnitText() const { return FVUnitText; }
  void SetVUnitText(const std::string& Value) { FVUnitText = Value; }
  const std::string& VbUnitText() const { return FVbUnitText; }
  void SetVbUnitText(const std::string& Value) { FVbUnitText = Value; }
  bool Visible() const { return bVisible; }
  void SetVisible(bool Value) { bVisible = Value; }
  TColor AxisColor() const { return Axis.Color; }
  void SetAxisColor(TColor Value) { Axis.Color = Value; }
  TColor PrincipalColor() const { return Principal.Color; }
  void SetPrincipalColor(TColor Value) { Principal.Color = Value; }
  TColor SecondColor() const { return Second.Color; }
  void SetSecondColor(TColor Value) { Second.Color = Value; }
  std::int32_t DigitsX() const { return XDigits; }
  void SetDigitsX(std::int32_t Value) { XDigits = Value; }
  std::int32_t DigitsY() const { return YDigits; }
  void SetDigitsY(std::int32_t Value) { YDigits = Value; }
  TFloatFormat FloatFormatX() const { return XFloatFormat; }
  void SetFloatFormatX(TFloatFormat Value) { XFloatFormat = Value; }
  TFloatFormat FloatFormatY() const { return YFloatFormat; }
  void SetFloatFormatY(TFloatFormat Value) { YFloatFormat = Value; }
  std::int32_t XPLine() const { return nNbXPLine; }
  void SetXPLine(std::int32_t Value) { nNbXPLine = Value; }
  std::int32_t YPLine() const { return nNbYPLine; }
  void SetYPLine(std::int32_t Value) { nNbYPLine = Value; }

  TChart2D* Owner() const { return FOwner; }

private:
  TChart2D* FOwner;
};
