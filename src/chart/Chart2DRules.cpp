// The chart's axis rules and grid, drawn onto MyCanvas from the settings of TRules and TGrid.
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "chart/Grid.h"
#include "chart/Rules.h"

#include <cmath>

namespace {

// Ends are computed in 64 bits and clamped to the pixel range, so far-off coordinates cannot wrap
// when narrowed.
void Tick(Canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  c.MoveTo(ClampPixel(x1), ClampPixel(y1));
  c.LineTo(ClampPixel(x2), ClampPixel(y2));
}

} // namespace

// Draws the axis line, then secondary ticks, then principal ticks with their numbers, then the
// unit. Both steps are stored in TRules for the grid and later calls.
void TChart2D::DrawXRules() {
  Canvas& c = *MyCanvas;
  TRules& R = *MyRules;
  const TZoom& Z = *MyZoom;
  const TAppearance& A = *MyAppearance;
  const double ratio = MySignal->RatioX;
  const bool bPaper = OnPaper();
  const bool bLog = MyAxisXMode == LOGARITMIC;
  const std::int64_t B = static_cast<std::int64_t>(A.WorkOrigin.Y) + A.WorkHeight;
  const std::int64_t nLeft = A.WorkOrigin.X;
  const std::int64_t nRight = nLeft + A.WorkWidth;

  // The principal step comes from the visible width, the line count, the axis mode and the
  // previous step.
  const double P = PrincipalStep(Z.Width, R.nNbXPLine, MyAxisXMode, R.Principal.Step.X);
  // Secondary step: principal step split into nNbXSLine parts, e.g. 10 / 5 = 2.
  const double S = P / R.nNbXSLine;
  R.Principal.Step.X = P;
  R.Second.Step.X = S;
  const TGraduations principal = MakeGraduations(Z.OffsetX, Z.Width, P, true);
  const TGraduations second = MakeGraduations(Z.OffsetX, Z.Width, S, false);
  // Column of a value: one pixel right of the left edge plus the truncated distance times the
  // ratio. OffsetX 0, ratio 2 and v = 10 give nLeft + 21.
  auto xOf = [&](double v) { return nLeft + 1 + Trunc((v - Z.OffsetX) * ratio); };
  // Both edges of the work area count as inside.
  auto inRange = [&](std::int64_t x) { return x >= nLeft && x <= nRight; };
  c.Font.Size = R.Text.HSize;

  c.Pen.Color = R.Axis.Color;
  // On paper the axis pen is three times its setting.
  c.Pen.Width = bPaper ? 3 * R.Axis.Thickness : R.Axis.Thickness;
  c.Pen.Style = R.Axis.Style;
  Tick(c, nLeft, B, nRight, B);

  c.Pen.Color = R.Second.Color;
  c.Pen.Width = R.Second.Thickness;
  c.Pen.Style = psSolid;
  // On paper tick lengths are fixed in centimetres; on screen they come from the settings.
  const std::int64_t nSecondLength = bPaper ? CmToPixelsY(0.15) : R.Second.Height;
  if (bLog) {
    // On a log axis the secondary ticks come from DecadeWalk, starting at the first secondary
    // graduation's column and going right; on a linear axis each is checked against the edges.
    if (second.Count > 0)
      for (std::int32_t x :
           DecadeWalk(xOf(second.First), S, ratio, +1, nRight, nLeft, nRight, true))
        Tick(c, x, B, x, B + nSecondLength);
  } else {
    for (std::int64_t k = 0; k < second.Count; ++k) {
      const std::int64_t x = xOf(second.Value(k));
      if (inRange(x)) Tick(c, x, B, x, B + nSecondLength);
    }
  }

  c.Pen.Color = R.Principal.Color;
  c.Pen.Width = bPaper ? 3 * R.Principal.Thickness : R.Principal.Thickness;
  const std::int64_t nPrincipalLength = bPaper ? CmToPixelsY(0.3) : R.Principal.Height;
  std::vector<long double> numbers;
  std::vector<std::int64_t> numberX;
  for (std::int64_t k = 0; k < principal.Count; ++k) {
    const std::int64_t x = xOf(principal.Value(k));
    if (inRange(x)) Tick(c, x, B, x, B + nPrincipalLength);
    // The label uses HStep × k steps from First, apart from the tick: with First 0, P 10 and HStep
    // 2, k = 1 labels 20. A label whose column is outside is dropped.
    const double v = principal.First + static_cast<double>(R.Text.HStep * k) * P;
    const std::int64_t xl = xOf(v);
    if (!inRange(xl)) continue;
    // On a log axis the value is an exponent, so v = 2 prints 100, always in fixed format.
    numbers.push_back(bLog ? std::pow(10.0L, v) : static_cast<long double>(v));
    numberX.push_back(xl);
  }
  const std::vector<std::string> texts =
      GraduationTexts(numbers, bLog ? ffFixed : R.XFloatFormat, 4, R.XDigits);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    // Centred on its column, one text height below the axis.
    c.TextOut(ClampPixel(numberX[i] - c.TextWidth(t) / 2), ClampPixel(B + c.TextHeight(t)), t);
  }

  c.Font.Style = fsBold;
  if (bPaper) c.Font.Color = clBlack;
  const std::string unit = R.HDUnitText() + " (" + R.HUnitText() + ")";
  // Bold unit text, 2.5 text heights below the axis; black on paper.
  const std::int64_t nUnitY = B + Round(2.5 * c.TextHeight(R.HUnitText()));
  c.TextOut(A.XOrigin + A.WorkWidth / 2 - R.Text.HUnitWidth / 2, ClampPixel(nUnitY), unit);
  c.Font.Style = 0;
}

void TChart2D::DrawYRules() {
  Canvas& c = *MyCanvas;
  TRules& R = *MyRules;
  const TZoom& Z = *MyZoom;
  const TAppearance& A = *MyAppearance;
  const double ratio = MySignal->RatioY;
  const bool bPaper = OnPaper();
  const bool bLog = MyAxisYMode == LOGARITMIC;
  const std::int64_t nTop = A.WorkOrigin.Y;
  const std::int64_t B = nTop + A.WorkHeight;
  // Axis column one pixel left of the work area.
  const std::int64_t nAxis = static_cast<std::int64_t>(A.WorkOrigin.X) - 1;

  // Unlike the X axis, one more line is asked for, and the secondary step divides by nNbYSLine +
  // 1.
  const double P = PrincipalStep(Z.Height, R.nNbYPLine + 1, MyAxisYMode, R.Principal.Step.Y);
  const double S = P / (R.nNbYSLine + 1);
  R.Principal.Step.Y = P;
  R.Second.Step.Y = S;
  const TGraduations principal = MakeGraduations(Z.OffsetY, Z.Height, P, false);
  const TGraduations second = MakeGraduations(Z.OffsetY, Z.Height, S, false);
  // Pixels grow downward, so the distance is taken up from B − 1: B = 400, OffsetY 0, ratio 3 and
  // v = 10 give 369.
  auto yOf = [&](double v) { return B - 1 - Trunc((v - Z.OffsetY) * ratio); };
  auto inRange = [&](std::int64_t y) { return y >= nTop && y <= B; };
  c.Font.Size = R.Text.VSize;

  c.Pen.Color = R.Second.Color;
  c.Pen.Width = R.Second.Thickness;
  c.Pen.Style = psSolid;
  const std::int64_t nSecondLength = bPaper ? CmToPixelsX(0.15) : R.Second.Width;
  if (bLog) {
    if (second.Count > 0) {
      // The walk starts at the first secondary graduation's row and goes up toward nTop.
      const std::int64_t nStart = B - 2 + Trunc((Z.OffsetY - second.First) * ratio);
      for (std::int32_t y : DecadeWalk(nStart, S, ratio, -1, nTop, nTop, B, false))
        Tick(c, nAxis, y, nAxis - nSecondLength, y);
    }
  } else {
    for (std::int64_t k = 0; k < second.Count; ++k) {
      const std::int64_t y = yOf(second.Value(k));
      if (inRange(y)) Tick(c, nAxis, y, nAxis - nSecondLength, y);
    }
  }

  c.Pen.Color = R.Principal.Color;
  c.Pen.Width = bPaper ? 3 * R.Principal.Thickness : R.Principal.Thickness;
  const std::int64_t nPrincipalLength = bPaper ? CmToPixelsX(0.3) : R.Principal.Width;
  std::vector<long double> numbers;
  std::vector<std::int64_t> numberD;
  for (std::int64_t k = 0; k < principal.Count; ++k) {
    const std::int64_t y = yOf(principal.Value(k));
    // A principal tick outside the area drops its label too, unlike on the X axis.
    if (!inRange(y)) continue;
    Tick(c, nAxis, y, nAxis - nPrincipalLength, y);
    const double v = principal.First + static_cast<double>(R.Text.VStep * k) * P;
    numbers.push_back(bLog ? std::pow(10.0L, v) : static_cast<long double>(v));
    // Label rows are kept as distances above the bottom and centred on the height of "1".
    numberD.push_back(Trunc((v - Z.OffsetY) * ratio));
  }
  const std::vector<std::string> texts =
      GraduationTexts(numbers, bLog ? ffFixed : R.YFloatFormat, 3, R.YDigits);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    // Right-aligned to the tick's outer end with a 2-pixel gap.
    c.TextOut(ClampPixel(nAxis - c.TextWidth(t) - nPrincipalLength - 2),
              ClampPixel(B - 2 - numberD[i] - c.TextHeight("1") / 2), t);
  }

  // The axis line is drawn after the ticks, over their inner ends.
  c.Pen.Color = R.Axis.Color;
  c.Pen.Width = bPaper ? 3 * R.Axis.Thickness : R.Axis.Thickness;
  c.Pen.Style = R.Axis.Style;
  Tick(c, nAxis, nTop, nAxis, B);

  c.Font.Style = fsBold;
  c.Font.Color = clBlack;
  const std::string& unit = R.VUnitText();
  // The unit sits above the work area by VUnitHeight plus its own height.
  c.TextOut(ClampPixel(nAxis - c.TextWidth(unit) / 3),
            ClampPixel(nTop - R.Text.VUnitHeight - c.TextHeight(unit)), unit);
  c.Font.Style = 0;
}

void TChart2D::DrawY2Rules() {
  Canvas& c = *MyCanvas;
  TRules& R = *MyRules;
  const TZoom& Z = *MyZoom;
  const TAppearance& A = *MyAppearance;
  const double ratio = MySignal->RatioY2;
  const bool bPaper = OnPaper();
  const bool bLog = MyAxisYMode == LOGARITMIC;
  // Right axis at the work area's right edge, its top one pixel below the work area's.
  const std::int64_t nAxis = static_cast<std::int64_t>(A.WorkOrigin.X) + A.WorkWidth;
  const std::int64_t T = static_cast<std::int64_t>(A.WorkOrigin.Y) + 1;
  const std::int64_t B = static_cast<std::int64_t>(A.WorkOrigin.Y) + A.WorkHeight;

  // The step follows the left axis's visible height, not Height2.
  const double P = PrincipalStep(Z.Height, R.nNbYPLine, MyAxisYMode, R.Principal.Step.Y);
  R.Principal.Step.Y = P;
  c.Font.Size = R.Text.VSize;
  // With a zero ratio no axis, tick or label is drawn, but the principal step and font size are
  // already set.
  if (ratio == 0) return;

  // Divides by nNbYbSLine itself, not by one more as on the left axis.
  const double S = P / R.nNbYbSLine;
  R.Second.Step.Y = S;
  const TGraduations principal = MakeGraduations(Z.OffsetY2, Z.Height2, P, false);
  const TGraduations second = MakeGraduations(Z.OffsetY2, Z.Height2, S, false);
  auto yOf = [&](double v) { return B - 1 - Trunc((v - Z.OffsetY2) * ratio); };
  // Rows down to one pixel below the bottom still count.
  auto inRange = [&](std::int64_t y) { return y >= T && y <= B + 1; };

  c.Pen.Color = R.Axis.Color;
  c.Pen.Width = bPaper ? 3 * R.Axis.Thickness : R.Axis.Thickness;
  c.Pen.Style = R.Axis.Style;
  Tick(c, nAxis, T, nAxis, T + A.WorkHeight);

  c.Pen.Color = R.Second.Color;
  c.Pen.Width = R.Second.Thickness;
  c.Pen.Style = psSolid;
  const std::int64_t nSecondEnd = nAxis + R.Second.Width + 1;
  if (bLog) {
    if (second.Count > 0) {
      const std::int64_t nStart = B - 1 + Trunc((Z.OffsetY2 - second.First) * ratio);
      for (std::int32_t y : DecadeWalk(nStart, S, ratio, -1, T, T, B + 1, false))
        Tick(c, nAxis, y, nSecondEnd, y);
    }
  } else {
    for (std::int64_t k = 0; k < second.Count; ++k) {
      const std::int64_t y = yOf(second.Value(k));
      if (inRange(y)) Tick(c, nAxis, y, nSecondEnd, y);
    }
  }

  c.Pen.Color = R.Principal.Color;
  c.Pen.Width = bPaper ? 3 * R.Principal.Thickness : R.Principal.Thickness;
  // Principal ticks start two pixels right of the axis; labels begin at their ends.
  const std::int64_t nTickStart = nAxis + 2;
  const std::int64_t nTickEnd = nTickStart + R.Principal.Width;
  std::vector<long double> numbers;
  std::vector<std::int64_t> numberD;
  for (std::int64_t k = 0; k < principal.Count; ++k) {
    const std::int64_t y = yOf(principal.Value(k));
    if (!inRange(y)) continue;
    Tick(c, nTickStart, y, nTickEnd, y);
    const double v = principal.First + static_cast<double>(R.Text.VStep * k) * P;
    numbers.push_back(bLog ? std::pow(10.0L, v) : static_cast<long double>(v));
    numberD.push_back(Trunc((v - Z.OffsetY2) * ratio));
  }
  // Labels are always fixed format with the second axis's digits, whatever the Y format setting.
  const std::vector<std::string> texts = GraduationTexts(numbers, ffFixed, 10, R.YbDigits);
  for (std::size_t i = 0; i < texts.size(); ++i)
    c.TextOut(ClampPixel(nTickEnd), ClampPixel(B - numberD[i] - c.TextHeight("1") / 2), texts[i]);

  c.Font.Style = fsBold;
  const std::vector<TColor>& colors = MySignal->Color;
  // The unit takes the second signal colour when there is one, and the font colour goes back to
  // black after.
  c.Font.Color = colors.size() > 1 ? colors[1] : clBlack;
  const std::string& unit = R.VbUnitText();
  c.TextOut(ClampPixel(nAxis - c.TextWidth(unit) / 2),
            ClampPixel(T - R.Text.VUnitHeight - c.TextHeight(unit)), unit);
  c.Font.Color = clBlack;
  c.Font.Style = 0;
}

void TChart2D::DrawGrid() {
  const TGrid& G = *MyGrid;
  // An inactive grid draws nothing and leaves the stored steps as they were.
  if (!G.bActive) return;
  Canvas& c = *MyCanvas;
  const TAppearance& A = *MyAppearance;
  const TZoom& Z = *MyZoom;
  const bool bPaper = OnPaper();
  c.Pen.Style = G.psPenStyle;
  // On paper the grid is black with a pen three times its thickness.
  c.Pen.Color = bPaper ? clBlack : G.clPenColor;
  c.Brush.Style = bsClear;
  c.Brush.Color = clWhite;
  c.Pen.Width = bPaper ? 3 * G.nThickness : G.nThickness;

  const TGridLines columns = GridColumns(Z.OffsetX, Z.Width, MySignal->RatioX, G.nXLines,
                                         MyAxisXMode, A.WorkOrigin.X, A.WorkWidth);
  // Column lines span the work area's full height; rows span its full width.
  for (std::int32_t x : columns.Positions)
    Tick(c, x, A.WorkOrigin.Y, x, static_cast<std::int64_t>(A.WorkOrigin.Y) + A.WorkHeight);
  // The step is stored only when GridColumns computed one; rows follow the same rule.
  if (columns.bComputed) MyGrid->fStepX = columns.Step;

  const TGridLines rows = GridRows(Z.OffsetY, Z.Height, MySignal->RatioY, G.nYLines, MyAxisYMode,
                                   A.WorkOrigin.Y, A.WorkHeight);
  for (std::int32_t y : rows.Positions)
    Tick(c, A.WorkOrigin.X, y, static_cast<std::int64_t>(A.WorkOrigin.X) + A.WorkWidth, y);
  if (rows.bComputed) MyGrid->fStepY = rows.Step;
}
