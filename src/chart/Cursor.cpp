// PLACEHOLDER until the cursor unit lands: cursors store what they are given
// and draw nothing.
#include "chart/Cursor.h"

#include "chart/Chart2D.h"

TUCursor::TUCursor(TChart2D* AOwner) : FOwner(AOwner) {}

void TUCursor::SetPosition(std::int32_t p) {
  MyPosition = p;
}
void TUCursor::SetValue(double x) {
  MyValue = x;
}
void TUCursor::SetSubValue(double x) {
  if (MyOrientation == HORIZONTAL) MySubValue = x;
}

void TChart2D::SetCursorNumber(std::int32_t n) {
  UpdateScale();
  MyCursorNumber = n < 4 ? 4 : n;
  aCursor.clear();
  for (std::int32_t i = 0; i < MyCursorNumber; ++i)
    aCursor.push_back(std::make_unique<TUCursor>(this));
}

void TChart2D::RefreshCursors() {}
void TChart2D::DrawCursors(Canvas&) {}
void TChart2D::RestoreCursPos() {
  if (!bOverview && !OnPaper()) MyAppearance->SizeWorkArea(width(), height());
  UpdateScale();
}
