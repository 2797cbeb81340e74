// The chart's side of the measurement cursors: their array, the re-derivation
// of their values before each render, their drawing on the overlay image and
// the OnCursorMove notification.
#include "chart/Chart2D.h"
#include "chart/Cursor.h"

// Copies the pixel work area, the zoom window on both Y axes, the signal's three ratios and the
// two logarithmic flags into one value, read at the moment of the call.
TCursorFrame CursorFrameOf(const TChart2D& chart) {
  const TAppearance& a = *chart.Appearance();
  const TZoom& z = *chart.Zoom();
  const TSignal& s = *chart.Signal();
  TCursorFrame f;
  f.nOriginX = a.WorkOrigin.X;
  f.nOriginY = a.WorkOrigin.Y;
  f.nWorkWidth = a.WorkWidth;
  f.nWorkHeight = a.WorkHeight;
  f.dOffsetX = z.OffsetX;
  f.dOffsetY = z.OffsetY;
  f.dOffsetY2 = z.OffsetY2;
  f.dWidth = z.Width;
  f.dHeight = z.Height;
  f.dHeight2 = z.Height2;
  f.dRatioX = s.RatioX;
  f.dRatioY = s.RatioY;
  f.dRatioY2 = s.RatioY2;
  f.bLogX = chart.AxisXMode() == LOGARITMIC;
  f.bLogY = chart.AxisYMode() == LOGARITMIC;
  return f;
}

void TChart2D::SetCursorNumber(std::int32_t n) {
  UpdateScale();
  // Fewer than four is raised to four: n = 2 still makes four cursors.
  MyCursorNumber = n < 4 ? 4 : n;
  // Every slot gets a new cursor: earlier cursors and their settings are gone.
  aCursor.clear();
  aCursor.reserve(MyCursorNumber);
  for (std::int32_t i = 0; i < MyCursorNumber; ++i)
    aCursor.push_back(std::make_unique<TUCursor>(this));
}

// Setting each cursor at its own position makes it derive its value again from the current scale.
// The handler fires once per active cursor, so three active cursors give three notifications.
void TChart2D::RefreshCursors() {
  for (const auto& c : aCursor) {
    c->SetPosition(c->Position());
    if (c->Active() && FOnCursorMove) FOnCursorMove(this);
  }
}

void TChart2D::DrawCursors(Canvas& aCanvas) {
  const TAppearance& a = *MyAppearance;
  // Bounded by both the count and the array, since a handler may leave fewer cursors than
  // MyCursorNumber.
  for (std::int32_t i = 0; i < MyCursorNumber && i < static_cast<std::int32_t>(aCursor.size());
       ++i) {
    if (!aCursor[i]->Active()) continue;
    aCanvas.Pen.Style = aCursor[i]->Style();
    aCanvas.Pen.Width = aCursor[i]->Thickness();
    // On screen the handler runs before each active cursor is drawn; printing never calls it.
    if (!aCanvas.IsPrinter() && FOnCursorMove) {
      FOnCursorMove(this);
      if (i >= static_cast<std::int32_t>(aCursor.size())) break; // the handler renumbered them
    }
    // Taken only after the handler, which may have replaced the cursors in the array.
    const TUCursor& c = *aCursor[i];
    aCanvas.Pen.Color = c.Color();
    aCanvas.Brush.Style = bsClear;
    aCanvas.Brush.Color = clWhite;
    TPoint line[2];
    // A vertical cursor spans the work area's full height at its X; a horizontal one spans its
    // full width at its Y.
    if (c.Orientation() == VERTICAL)
      line[0] = {c.Position(), a.WorkOrigin.Y},
      line[1] = {c.Position(), a.WorkOrigin.Y + a.WorkHeight};
    else
      line[0] = {a.WorkOrigin.X, c.Position()},
      line[1] = {a.WorkOrigin.X + a.WorkWidth, c.Position()};
    aCanvas.Polyline(line);
  }
}

void TChart2D::RestoreCursPos() {
  // Outside the overview and off paper, the work area is sized to the bitmap again before the
  // scale follows it.
  if (!bOverview && !OnPaper()) MyAppearance->SizeWorkArea(BitmapWidth(), BitmapHeight());
  UpdateScale();
}
