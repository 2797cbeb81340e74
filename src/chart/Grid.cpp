/*
 * Finds the pixel positions of a chart grid's vertical and horizontal lines from an axis offset,
 * extent and pixels-per-unit ratio. LineSet picks the step and the first line, a whole number of
 * steps from the origin. A linear step is the extent over the wanted count, passed through
 * RoundStep; a logarithmic step is one decade. GridColumns and GridRows then try span + 2 lines
 * from there and keep those that land where the header allows.
 */
#include "chart/Grid.h"

#include "chart/Rules.h"

#include <cmath>

namespace {

// The grid's first line and count, or nothing when the window or the line count is out of
// the range where lines can be told apart (a zero or negative extent, no interval wanted,
// quotients beyond the 64-bit range).
struct TLineSet {
  bool bValid = false;
  double Step = 0;
  double First = 0;
  std::int64_t Count = 0;
};

bool Usable(double q) {
  return std::isfinite(q) && std::fabs(q) <= kMaxGraduations;
}

TLineSet LineSet(double Offset, double Extent, std::int32_t nLines, CHART2D_TAxisMode Mode) {
  TLineSet s;
  if (!(Extent > 0) || (Mode == LINEAR && nLines < 1)) return s;
  s.Step = 1; // one decade on a logarithmic axis
  if (Mode == LINEAR) {
    s.Step = Extent / nLines;
    RoundStep(s.Step);
  }
  const double first = Offset / s.Step;
  // The quotient must stay far inside the 64-bit range before Trunc makes it an integer; larger
  // offsets give no grid.
  if (!std::isfinite(first) || std::fabs(first) >= 4611686018427387904.0) return s;
  s.First = static_cast<double>(Trunc(first)) * s.Step;
  s.bValid = true;
  return s;
}

} // namespace

TGridLines GridColumns(double OffsetX, double Width, double RatioX, std::int32_t nLines,
                       CHART2D_TAxisMode Mode, std::int32_t nLeft, std::int32_t nWorkWidth) {
  TGridLines lines;
  if (RatioX == 0) return lines;
  const TLineSet s = LineSet(OffsetX, Width, nLines, Mode);
  if (!s.bValid) return lines;
  const std::int64_t nEnd = static_cast<std::int64_t>(nLeft) + nWorkWidth;
  const double span =
      Mode == LINEAR ? std::nearbyint(Width / s.Step) : std::trunc(nEnd / (s.Step * RatioX));
  if (!Usable(span)) return lines;
  lines.bComputed = true;
  lines.Step = s.Step;
  const std::int64_t n = static_cast<std::int64_t>(span) + 2;
  const std::int64_t nShift = Mode == LINEAR ? 1 : 0;
  for (std::int64_t r = 0; r < n; ++r) {
    const std::int64_t i =
        Trunc((s.First + static_cast<double>(r) * s.Step - OffsetX) * RatioX) + nShift;
    if (i >= 0 && i < nEnd) lines.Positions.push_back(static_cast<std::int32_t>(nLeft + i));
  }
  return lines;
}

TGridLines GridRows(double OffsetY, double Height, double RatioY, std::int32_t nLines,
                    CHART2D_TAxisMode Mode, std::int32_t nTop, std::int32_t nWorkHeight) {
  TGridLines lines;
  if (RatioY == 0) return lines;
  const TLineSet s = LineSet(OffsetY, Height, nLines, Mode);
  if (!s.bValid) return lines;
  const double span = std::trunc((2.0 * nTop + nWorkHeight) / (s.Step * RatioY));
  if (!Usable(span)) return lines;
  lines.bComputed = true;
  lines.Step = s.Step;
  const std::int64_t nBottomRow = static_cast<std::int64_t>(nTop) + nWorkHeight - 1;
  const std::int64_t n = static_cast<std::int64_t>(span) + 2;
  for (std::int64_t r = 0; r < n; ++r) {
    const std::int64_t f = Trunc((s.First + static_cast<double>(r) * s.Step - OffsetY) * RatioY);
    // A linear axis draws only lines above the bottom row (f > 0). A logarithmic axis also keeps
    // lines below it, every f but 0, with ClampPixel bounding the row.
    const bool bDrawn = Mode == LINEAR ? f > 0 : f != 0;
    if (bDrawn) lines.Positions.push_back(ClampPixel(nBottomRow - f));
  }
  return lines;
}
