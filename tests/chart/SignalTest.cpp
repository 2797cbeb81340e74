/*
 * Unit tests for TSignal, a chart's per-curve sample store, and TZoom, its view window. The Store
 * helper links the two both ways: the signal gets the zoom's address when built, then the zoom is
 * attached to the signal. As a result, the signal's span and offset setters update the zoom, and
 * the zoom's store and restore read the signal's full view. The tests cover defaults, resizing by
 * points and by curves, the active-curve list, range errors, the copies taken at each resize, and
 * the ordered prefix of X data.
 */
#include "chart/Signal.h"
#include "chart/Zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// zoom is declared before signal, so it is built first and its address is valid when the signal is
// constructed.
struct Store {
  TZoom zoom{nullptr};
  TSignal signal{nullptr, &zoom};
  Store() { zoom.AttachSignal(&signal); }
};

TEST(Signal, CreationValues) {
  Store s;
  const TSignal& g = s.signal;
  EXPECT_EQ(g.NbPts(), 2048);
  EXPECT_EQ(g.NbCrv(), 2);
  // The default width is NbPts - 1, so 2048 points at unit spacing span 0 to 2047.
  EXPECT_EQ(g.Width(), 2047);
  EXPECT_EQ(g.Height(), 100);
  EXPECT_EQ(g.Height2(), 100);
  EXPECT_EQ(g.OffsetX(), 0);
  EXPECT_EQ(g.Link(), LINKED);
  EXPECT_EQ(g.PointArea, 4);
  EXPECT_EQ(g.GetActiveCurvesNumber(), 1);
  EXPECT_TRUE(g.GetCurveState(0));
  EXPECT_FALSE(g.GetCurveState(1));
  ASSERT_EQ(g.XData.size(), 2u);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(g.XData[c].size(), 2048u);
    EXPECT_EQ(g.YData[c].size(), 2048u);
    for (double v : g.XData[c])
      ASSERT_EQ(v, 0);
    for (double v : g.YData[c])
      ASSERT_EQ(v, 0);
    EXPECT_EQ(g.Thickness[c], 1);
    EXPECT_EQ(g.Color[c], 0);
    EXPECT_EQ(g.PointForm[c], AUCUN);
  }
}

TEST(Signal, ResizeKeepsSurvivingSamplesAndZeroesNewOnes) {
  Store s;
  TSignal& g = s.signal;
  for (int i = 0; i < 2048; ++i) {
    g.SetXData(0, i, i);
    g.SetYData(1, i, -i);
  }
  // Growing keeps indices 0 to 2047 and zero-fills the 2048 new samples of every curve.
  g.SetNbPts(4096);
  ASSERT_EQ(g.XData[0].size(), 4096u);
  for (int i = 0; i < 4096; ++i) {
    ASSERT_EQ(g.XData[0][i], i < 2048 ? i : 0) << i;
    ASSERT_EQ(g.YData[1][i], i < 2048 ? -i : 0) << i;
  }
  // Shrinking to 10 keeps indices 0 to 9, so index 9 still holds -9.
  g.SetNbPts(10);
  ASSERT_EQ(g.YData[1].size(), 10u);
  EXPECT_EQ(g.YData[1][9], -9);
  g.SetNbPts(20);
  EXPECT_EQ(g.YData[1][15], 0); // shrunk away, then grown again: zero
}

TEST(Signal, NewCurvesAndAttributes) {
  Store s;
  TSignal& g = s.signal;
  g.Color[1] = 150;
  g.Thickness[0] = 0; // raised to 1 at the next resize
  g.Thickness[1] = 3;
  g.PointForm[1] = CROIX;
  // The first two curves keep their colour, thickness and point form, except that thickness 0
  // becomes 1. The new third curve gets colour 0, thickness 1 and AUCUN.
  g.SetNbCrv(3);
  EXPECT_EQ(g.Color, (std::vector<TColor>{0, 150, 0}));
  EXPECT_EQ(g.Thickness, (std::vector<std::int32_t>{1, 3, 1}));
  EXPECT_EQ(g.PointForm, (std::vector<TPointForm>{AUCUN, CROIX, AUCUN}));
  EXPECT_EQ(g.XData[2].size(), 2048u);
  // Shrinking to one curve cuts Color to one entry, yet aCrvActive still holds two: curve 0
  // followed by -1.
  g.SetNbCrv(1);
  EXPECT_EQ(g.Color.size(), 1u);
  EXPECT_EQ(g.aCrvActive, (std::vector<std::int32_t>{0, -1}));
}

TEST(Signal, ActiveCurveList) {
  Store s;
  TSignal& g = s.signal;
  g.SetNbCrv(4);
  struct Step {
    int curve;
    bool state;
    std::vector<std::int32_t> list;
  };
  // Activating a curve appends it to the end of the list. Deactivating removes it and keeps the
  // order of the rest. Repeating a state changes nothing: for example, {1, 3} plus curve 0 becomes
  // {1, 3, 0}.
  const Step steps[] = {
      {1, true, {0, 1}},    {0, false, {1}},       {1, true, {1}},     {3, true, {1, 3}},
      {0, true, {1, 3, 0}}, {2, false, {1, 3, 0}}, {3, false, {1, 0}}, {2, true, {1, 0, 2}},
      {1, false, {0, 2}},   {0, false, {2}},       {2, false, {}},
  };
  for (const Step& st : steps) {
    g.SetCurveState(st.curve, st.state);
    EXPECT_EQ(g.ActiveCurves(), st.list) << st.curve << " " << st.state;
    EXPECT_EQ(g.GetActiveCurvesNumber(), static_cast<int>(st.list.size()));
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(g.GetCurveState(c), std::find(st.list.begin(), st.list.end(), c) != st.list.end());
  }
}

TEST(Signal, AnyResizeLeavesOnlyCurveZeroActive) {
  Store s;
  TSignal& g = s.signal;
  g.SetCurveState(1, true);
  g.SetCurveState(0, false);
  // Every SetNbCrv call, even one with the current count, and every SetNbPts call resets the list
  // to curve 0 alone.
  g.SetNbCrv(2); // same value
  EXPECT_EQ(g.ActiveCurves(), (std::vector<std::int32_t>{0}));
  g.SetCurveState(1, true);
  g.SetNbPts(100);
  EXPECT_EQ(g.ActiveCurves(), (std::vector<std::int32_t>{0}));
}

TEST(Signal, OutOfRangeWritesRaiseAndChangeNothing) {
  Store s;
  TSignal& g = s.signal;
  struct Case {
    int curve, index;
  };
  // Curve 2 equals NbCrv and index 2048 equals NbPts, so both are one past the end; the other
  // cases are negative or beyond both limits.
  const Case bad[] = {{2, 0}, {0, 2048}, {0, -1}, {-2, 0}, {5, 5000}};
  for (const Case& c : bad) {
    for (bool x : {true, false}) {
      try {
        if (x)
          g.SetXData(c.curve, c.index, 7);
        else
          g.SetYData(c.curve, c.index, 7);
        ADD_FAILURE() << "no error for " << c.curve << ", " << c.index;
      } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TChart2D error");
      }
    }
  }
  // No rejected write leaves any value behind, in X or in Y.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 2048; ++i)
      ASSERT_TRUE(g.XData[c][i] == 0 && g.YData[c][i] == 0);

  // -1 names the first active curve; with none active it is out of range.
  g.SetCurveState(1, true);
  g.SetCurveState(0, false);
  // Curve 1 is the only active curve here, so -1 resolves to it.
  g.SetYData(-1, 5, 3.5);
  EXPECT_EQ(g.YData[1][5], 3.5);
  g.SetCurveState(1, false);
  EXPECT_THROW(g.SetYData(-1, 5, 1), ERangeError);
  EXPECT_EQ(g.YData[1][5], 3.5);
}

TEST(Signal, BadCountsAndCurveNumbersAreRefused) {
  Store s;
  TSignal& g = s.signal;
  g.SetYData(0, 3, 9);
  // A refused count leaves both counts and the stored samples unchanged.
  EXPECT_THROW(g.SetNbPts(0), ERangeError);
  EXPECT_THROW(g.SetNbCrv(-1), ERangeError);
  EXPECT_EQ(g.NbPts(), 2048);
  EXPECT_EQ(g.NbCrv(), 2);
  EXPECT_EQ(g.YData[0][3], 9);
  EXPECT_THROW(g.SetCurveState(2, true), ERangeError);
  EXPECT_THROW(g.SetCurveState(-1, true), ERangeError);
  EXPECT_EQ(g.ActiveCurves(), (std::vector<std::int32_t>{0}));
  // An out-of-range curve number raises in SetCurveState, but GetCurveState just answers false.
  EXPECT_FALSE(g.GetCurveState(7));
}

TEST(Signal, SpanAndOffsetSettersKeepTheZoomWindowInStep) {
  Store s;
  TSignal& g = s.signal;
  TZoom& z = s.zoom;
  // Each setter also copies its value into the zoom; the span setters also record it in Original*.
  g.SetWidth(20);
  g.SetHeight(720);
  g.SetHeight2(50);
  g.SetOffsetX(1);
  g.SetOffsetY(-360);
  g.SetOffsetY2(-5);
  EXPECT_EQ(z.Width, 20);
  EXPECT_EQ(z.Height, 720);
  EXPECT_EQ(z.Height2, 50);
  EXPECT_EQ(z.OffsetX, 1);
  EXPECT_EQ(z.OffsetY, -360);
  EXPECT_EQ(z.OffsetY2, -5);
  EXPECT_EQ(g.OriginalWidth, 20);
  EXPECT_EQ(g.OriginalHeight, 720);
  EXPECT_EQ(g.OriginalHeight2, 50);

  // A span of 0 is ignored for Width and Height, stored for Height2.
  g.SetWidth(0);
  g.SetHeight(0);
  g.SetHeight2(0);
  EXPECT_EQ(g.Width(), 20);
  EXPECT_EQ(z.Width, 20);
  EXPECT_EQ(g.Height(), 720);
  EXPECT_EQ(z.Height, 720);
  EXPECT_EQ(g.Height2(), 0);
  EXPECT_EQ(z.Height2, 0);

  // Setting a span while zoomed replaces only that span.
  z.OffsetX = 5;
  z.Width = 2;
  g.SetWidth(30);
  EXPECT_EQ(z.Width, 30);
  // Only the span is replaced, so the zoomed offset of 5 survives.
  EXPECT_EQ(z.OffsetX, 5);
}

TEST(Signal, SnapshotHoldsTheSamplesOfTheLastResize) {
  Store s;
  TSignal& g = s.signal;
  g.SetNbPts(5);
  for (int i = 0; i < 5; ++i)
    g.SetXData(0, i, i + 1);
  // XCopy returns the snapshot taken at the last resize, so values written after SetNbPts(5) are
  // not in it yet.
  EXPECT_EQ(g.XCopy(0), (std::vector<double>(5, 0))); // written after the resize
  g.SetNbPts(6);
  EXPECT_EQ(g.XCopy(0), (std::vector<double>{1, 2, 3, 4, 5, 0}));
  g.SetXData(0, 2, 30);
  g.XData[0][2] = 31; // direct writes count too
  g.XData[0][5] = 6;
  g.YData[1][0] = 9;
  EXPECT_EQ(g.XCopy(0), (std::vector<double>{1, 2, 3, 4, 5, 0}));
  // SnapshotAt reads the snapshot, so index 2 gives 3 rather than the 31 now stored.
  EXPECT_EQ(g.XData[0].SnapshotAt(2), 3);
  EXPECT_EQ(g.XData[0].SnapshotAt(3), 4);
  EXPECT_EQ(g.YCopy(1), (std::vector<double>(6, 0)));
  // SetNbCrv also takes a new snapshot, and now the direct writes of 31 and 6 show.
  g.SetNbCrv(2);
  EXPECT_EQ(g.XCopy(0), (std::vector<double>{1, 2, 31, 4, 5, 6}));
  EXPECT_EQ(g.YCopy(1)[0], 9);
}

// A run grows the store by one point per sample and writes it: the snapshot
// must stay that of the last resize all along.
TEST(Signal, SnapshotFollowsGrowthOnePointAtATime) {
  Store s;
  TSignal& g = s.signal;
  g.SetNbPts(1);
  for (int i = 0; i < 300; ++i) {
    g.XData[0][i] = i * 0.01;
    g.SetYData(0, i, i % 7);
    // This resize takes a snapshot that includes sample i, plus a new zeroed slot at i + 1.
    g.SetNbPts(i + 2);
    const std::vector<double> x = g.XCopy(0), y = g.YCopy(0);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(i + 2));
    ASSERT_EQ(x[i], i * 0.01);
    ASSERT_EQ(y[i], i % 7);
    ASSERT_EQ(x[i + 1], 0);
    g.SetYData(0, i, -1); // after the resize: not in the snapshot
    ASSERT_EQ(g.YCopy(0)[i], i % 7);
    g.SetYData(0, i, i % 7);
  }
}

TEST(Zoom, CreationValues) {
  TZoom z(nullptr);
  EXPECT_EQ(z.Width, 10);
  EXPECT_EQ(z.Height, 10);
  EXPECT_EQ(z.Height2, 10);
  EXPECT_EQ(z.OffsetX, 0);
  EXPECT_EQ(z.OffsetY, 0);
  EXPECT_EQ(z.OffsetY2, 0);
  EXPECT_EQ(z.ZXMax(), 0.001);
  EXPECT_EQ(z.ZYMax(), 0.001);
  EXPECT_EQ(z.ZY2Max(), 0.001);
  EXPECT_EQ(z.BrushColor(), 0xEEEEEE);
  EXPECT_EQ(z.BrushStyle(), bsDiagCross);
  EXPECT_EQ(z.BorderColor(), clRed);
  EXPECT_EQ(z.BorderStyle(), psDot);
  EXPECT_FALSE(z.Active());
  EXPECT_EQ(z.RectZoom, (TRect{0, 0, 0, 0}));
}

// StoreZoom records the zoom 2 to 4 as a fraction of the full view 0 to 10, which is 20 % to 40 %.
// After the width becomes 20, RestoreZoom applies the same fractions, giving 4 to 8.
TEST(Zoom, StoreAndRestoreKeepTheRelativePlace) {
  Store s;
  s.signal.SetOffsetX(0);
  s.signal.SetWidth(10);
  s.zoom.OffsetX = 2;
  s.zoom.Width = 2;
  s.zoom.StoreZoom();
  s.signal.SetWidth(20); // the full view becomes 0 ... 20
  s.zoom.RestoreZoom();
  EXPECT_DOUBLE_EQ(s.zoom.OffsetX, 4);
  EXPECT_DOUBLE_EQ(s.zoom.OffsetX + s.zoom.Width, 8);
}

} // namespace

namespace {

// OrderedPrefix counts the leading values that never decrease. Both SetXData and direct indexed
// writes update it.
TEST(Signal, OrderedPrefixFollowsEveryWrite) {
  Store s;
  TSignal& g = s.signal;
  g.SetNbPts(5);
  for (int i = 0; i < 5; ++i)
    g.XData[0][i] = i;
  EXPECT_EQ(g.XData[0].OrderedPrefix(), 5);
  g.SetXData(0, 3, 1); // now 0 1 2 1 4
  // The values are 0 1 2 1 4, and the 1 at index 3 drops below 2, so only three values stay
  // ordered.
  EXPECT_EQ(g.XData[0].OrderedPrefix(), 3);
  g.XData[0][3] = 3;
  EXPECT_EQ(g.XData[0].OrderedPrefix(), 5);
  // The zero appended by the resize is below 4, so the prefix stays at 5.
  g.SetNbPts(6); // trailing 0
  EXPECT_EQ(g.XData[0].OrderedPrefix(), 5);
}

} // namespace
