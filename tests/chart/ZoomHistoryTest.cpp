#include "chart/ZoomHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TView V(double x) {
  return {x, 10, -360, 720, 0, 100};
}

} // namespace

TEST(ZoomHistoryTest, BackAndForwardWalkTheViewsExactly) {
  TZoomHistory h;
  EXPECT_FALSE(h.CanBack());
  EXPECT_EQ(h.Back(V(7)), V(7)) << "nothing behind: the current view stays";
  // The user goes 1 -> 2 -> 3 (each change keeps the view it leaves).
  h.Push(V(1));
  h.Push(V(2));
  EXPECT_EQ(h.Back(V(3)), V(2));
  EXPECT_EQ(h.Back(V(2)), V(1));
  EXPECT_FALSE(h.CanBack());
  EXPECT_EQ(h.Forward(V(1)), V(2));
  EXPECT_EQ(h.Forward(V(2)), V(3));
  EXPECT_FALSE(h.CanForward());
  // A new view from the middle drops what lay ahead.
  EXPECT_EQ(h.Back(V(3)), V(2));
  h.Push(V(2));
  EXPECT_FALSE(h.CanForward());
  EXPECT_EQ(h.Back(V(4)), V(2)) << "the same view pushed twice is kept once";
  EXPECT_EQ(h.Back(V(2)), V(1));
}

TEST(ZoomHistoryTest, KeepsAtMostItsLimit) {
  TZoomHistory h;
  for (int i = 0; i < int(TZoomHistory::nMaxViews) + 20; ++i)
    h.Push(V(i));
  int n = 0;
  TView v = V(-1);
  while (h.CanBack()) {
    v = h.Back(v);
    ++n;
  }
  EXPECT_EQ(n, int(TZoomHistory::nMaxViews));
  EXPECT_EQ(v, V(20)) << "the oldest views go first";
}

TEST(ZoomHistoryTest, FitSpanAddsTheMarginOnEachSide) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {-30, 12, nan, 30, 5};
  const TExtent e = ExtentOf(values, 5);
  ASSERT_TRUE(e.bValid);
  EXPECT_EQ(e.Min, -30);
  EXPECT_EQ(e.Max, 30);
  const TSpan s = FitSpan(e, 0.05, 1);
  EXPECT_DOUBLE_EQ(s.Offset, -33);
  EXPECT_DOUBLE_EQ(s.Span, 66);
  // The data fill 60 / 66 of the span: more than 80 %.
  EXPECT_GT(60 / s.Span, 0.9);

  // A flat curve is shown at the smallest span, centred on its value.
  const double flat[] = {4, 4, 4};
  const TSpan f = FitSpan(ExtentOf(flat, 3), 0.05, 1);
  EXPECT_DOUBLE_EQ(f.Offset, 3.5);
  EXPECT_DOUBLE_EQ(f.Span, 1);
  // No finite value at all.
  const double none[] = {nan, std::numeric_limits<double>::infinity()};
  EXPECT_FALSE(ExtentOf(none, 2).bValid);
}

TEST(ZoomHistoryTest, WheelZoomKeepsTheValueUnderThePointer) {
  struct {
    double offset, span, about, factor, wantOffset, wantSpan;
  } cases[] = {
      {0, 10, 5, 0.5, 2.5, 5},     // about the middle
      {0, 10, 0, 0.8, 0, 8},       // about the left edge
      {2, 4, 6, 1.25, 1, 5},       // zoom out about the right edge
      {0, 0.002, 0, 0.1, 0, 0.002} // below the smallest span: refused
  };
  for (const auto& c : cases) {
    const TSpan s = ZoomAbout(c.offset, c.span, c.about, c.factor, 0.001);
    EXPECT_DOUBLE_EQ(s.Offset, c.wantOffset) << c.offset << " " << c.span << " " << c.factor;
    EXPECT_DOUBLE_EQ(s.Span, c.wantSpan);
  }
}
