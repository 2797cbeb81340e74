#include "chart/ScaleChain.h"

#include "chart/MinMaxPyramid.h"
#include "chart/Signal.h"
#include "chart/Zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Work area 701 x 301 at (40, 25); zoom X 0 ... 7, Y -360 ... 360.
TScaleMap Map701x301() {
  TScaleMap m;
  m.WorkX = 40;
  m.WorkY = 25;
  m.WorkHeight = 301;
  m.OffsetX = 0;
  m.RatioX = (701 - 1) / 7.0;
  m.OffsetY = -360;
  m.RatioY = (301 - 1) / 720.0;
  return m;
}

TEST(Mapping, PixelColumnsTruncateTowardZero) {
  const TScaleMap m = Map701x301();
  ASSERT_EQ(m.RatioX, 100);
  struct Case {
    double x;
    std::int32_t px;
  };
  const Case cases[] = {
      {0, 40},           {std::nextafter(4.0, 0.0), 40 + 399}, {4, 40 + 400}, {7, 40 + 700},
      {-0.007, 40}, // product -0.7: truncated toward zero, onto the left edge
      {-0.011, 39}, // product -1.1
      {7.011, 40 + 701},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.PixelX(c.x), c.px) << c.x;
}

TEST(Mapping, PixelRowsRoundHalvesToEven) {
  TScaleMap m = Map701x301();
  struct Case {
    double y;
    std::int32_t row;
  };
  const Case cases[] = {
      {-360, 25 + 300},
      {360, 25},
      {0, 25 + 150},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.PixelY(c.y), c.row) << c.y;
  // Products of exactly 150.5 and 151.5.
  m.OffsetY = 0;
  m.RatioY = 1;
  EXPECT_EQ(m.PixelY(150.5), 25 + 300 - 150);
  EXPECT_EQ(m.PixelY(151.5), 25 + 300 - 152);
  EXPECT_EQ(m.PixelY(-0.5), 25 + 300);
  EXPECT_EQ(m.PixelY(-1.5), 25 + 300 + 2);
}

TEST(Mapping, ValuesOfPixels) {
  const TScaleMap m = Map701x301();
  EXPECT_EQ(m.ValueX(40), 0);
  EXPECT_EQ(m.ValueX(740), 7);
  EXPECT_EQ(m.ValueY(325), -360);
  EXPECT_EQ(m.ValueY(25), 360);
  EXPECT_EQ(m.ValueY(175), 0);
}

TEST(Mapping, FarValuesSaturateInsteadOfWrapping) {
  const TScaleMap m = Map701x301();
  EXPECT_GT(m.PixelX(1e300), 1 << 29);
  EXPECT_LT(m.PixelX(-1e300), -(1 << 29));
  EXPECT_LT(m.PixelY(1e300), -(1 << 29));
  EXPECT_GT(m.PixelY(-std::numeric_limits<double>::infinity()), 1 << 29);
}

TEST(VisibleRange, Cases) {
  std::vector<double> x(2048);
  for (int i = 0; i < 2048; ++i)
    x[i] = i;
  struct Case {
    double start, end;
    std::int32_t imin, imax;
  };
  const Case cases[] = {
      {0, 2047, 0, 2047},  // full view
      {-5, 3000, 0, 2047}, // wider than the samples
      {10, 20, 9, 20},     // one sample before, first at or beyond the right edge
      {10.5, 19.5, 10, 20}, {3000, 3010, 2046, 2047}, // starts after the last sample
      {-20, -10, 0, 0},                               // ends before the first sample
  };
  for (const Case& c : cases) {
    const TVisibleRange r = FindVisibleRangeOf(x.data(), 2048, c.start, c.end);
    EXPECT_EQ(r.IndiceMin, c.imin) << c.start;
    EXPECT_EQ(r.IndiceMax, c.imax) << c.start;
    EXPECT_TRUE(r.bMonotone);
  }
  // A run's unwritten trailing point (X 0) after the last sample.
  std::vector<double> run = {0, 1, 2, 3, 0};
  const TVisibleRange r = FindVisibleRangeOf(run.data(), 5, 0, 3);
  EXPECT_EQ(r.IndiceMin, 0);
  EXPECT_EQ(r.IndiceMax, 3);
  EXPECT_TRUE(r.bMonotone);
  EXPECT_FALSE(FindVisibleRangeOf(run.data(), 5, 0, 10).bMonotone);
}

TEST(Columns, FullViewOf2048SamplesOver701Pixels) {
  std::vector<double> x(2048), y(2048, 0);
  for (int i = 0; i < 2048; ++i)
    x[i] = i;
  TScaleMap m = Map701x301();
  m.RatioX = 700 / 2047.0;
  std::vector<CHART2D_TColumn> cols;
  BuildColumnsBySample(x.data(), y.data(), 0, 2047, m, cols);
  ASSERT_EQ(cols.size(), 701u);
  std::int32_t next = 0;
  for (std::size_t k = 0; k < cols.size(); ++k) {
    const CHART2D_TColumn& c = cols[k];
    EXPECT_EQ(c.Abscisse, 40 + static_cast<std::int32_t>(k));
    EXPECT_EQ(c.IndiceMin, next);
    const int n = c.IndiceMax - c.IndiceMin + 1;
    EXPECT_TRUE(n >= 1 && n <= 3) << k << ": " << n;
    EXPECT_EQ(c.Min, 175);
    EXPECT_EQ(c.Max, 175);
    next = c.IndiceMax + 1;
  }
  EXPECT_EQ(next, 2048);
  std::vector<CHART2D_TColumn> fast;
  BuildColumnsByColumn(x.data(), y.data(), 0, 2047, m, fast);
  EXPECT_EQ(fast, cols);
}

TEST(Columns, ExtremesAndWorkAreaEdges) {
  const TScaleMap m = Map701x301();
  // Two samples on one pixel x; one alone; then samples above and below.
  const std::vector<double> x = {0, 0.001, 1, 2, 3, 3.001, 4};
  const std::vector<double> y = {0, 72, 0, 1000, -1000, -2000, 0};
  for (bool fast : {false, true}) {
    std::vector<CHART2D_TColumn> cols;
    (fast ? BuildColumnsByColumn : BuildColumnsBySample)(x.data(), y.data(), 0, 6, m, cols);
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].Min, 175 - 30);
    EXPECT_EQ(cols[0].Max, 175);
    EXPECT_EQ(cols[0].Average, 160);
    EXPECT_EQ(cols[0].IndiceMin, 0);
    EXPECT_EQ(cols[0].IndiceMax, 1);
    EXPECT_EQ(cols[1].Min, 175);
    EXPECT_EQ(cols[1].Max, 175);
    // Entirely above the work area: the column reaches down to the top row.
    EXPECT_LT(cols[2].Min, 25);
    EXPECT_EQ(cols[2].Max, 25);
    // Entirely below: it reaches up to the row under the work area.
    EXPECT_EQ(cols[3].Min, 25 + 301);
    EXPECT_GT(cols[3].Max, 326);
    EXPECT_EQ(cols[3].IndiceMin, 4);
    EXPECT_EQ(cols[3].IndiceMax, 5);
    EXPECT_EQ(cols[3].IndiceAverage, 4);
    EXPECT_EQ(cols[4].Abscisse, 440);
  }
}

// The boundary search must give exactly the columns of the sample-by-sample
// reduction, on any non-decreasing X.
TEST(Columns, BoundarySearchMatchesSampleBySample) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 5000);
    std::vector<double> x(n), y(n);
    double t = u(rng) * 10 - 5;
    const double step = u(rng) * (trial % 3 == 0 ? 0.001 : 0.05);
    for (int i = 0; i < n; ++i) {
      x[i] = t;
      t += (rng() % 4 == 0) ? 0 : step * u(rng) * 2;
      y[i] = (u(rng) - 0.5) * (trial % 5 == 0 ? 1e6 : 900);
      if (rng() % 97 == 0) y[i] = std::numeric_limits<double>::quiet_NaN();
      if (rng() % 499 == 0) y[i] = (rng() % 2 ? 1 : -1) * std::numeric_limits<double>::infinity();
    }
    TScaleMap m = Map701x301();
    m.OffsetX = x[0] + u(rng) * (x[n - 1] - x[0]) * 0.3;
    const double width = (x[n - 1] - x[0]) * (0.1 + u(rng));
    m.RatioX = (trial % 11 == 0 ? -1.0 : 700.0) / (width > 0 ? width : 1);
    m.RatioY = (trial % 13 == 0 ? -1.0 : 300.0) / 720;
    const TVisibleRange r = FindVisibleRangeOf(x.data(), n, m.OffsetX, m.OffsetX + width);
    ASSERT_TRUE(r.bMonotone);
    std::vector<CHART2D_TColumn> a, b;
    BuildColumnsBySample(x.data(), y.data(), r.IndiceMin, r.IndiceMax, m, a);
    BuildColumnsByColumn(x.data(), y.data(), r.IndiceMin, r.IndiceMax, m, b);
    ASSERT_EQ(a, b) << "trial " << trial;
  }
}

// The same columns again when the extremes of long columns come from the
// store's min/max pyramid, while the store changes under it between redraws:
// appends one at a time and in bursts, writes in the middle through the setter
// and through the arrays, runs of NaN, infinities, shrinks, and windows from
// the full view down to a few samples; and in windows that stay put from one
// step to the next, the columns kept from the last step below the lowest
// change. The ordered prefix, found again from the lowest write only, must
// match a scan from the start.
TEST(Columns, ExtremesPyramidMatchesSampleBySample) {
  std::mt19937 rng(16);
  std::uniform_real_distribution<double> u(0, 1);
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Noise, or a slow walk whose extremes sit at the ends of columns and
  // blocks as a rotation's do; many samples share a row either way.
  bool smooth = false;
  double walk = 0;
  auto value = [&] {
    const unsigned r = rng() % 200;
    if (r < 4) return nan;
    if (r == 4) return rng() % 2 ? inf : -inf;
    if (smooth) {
      walk = std::clamp(walk + static_cast<double>(rng() % 5) * 0.25 - 0.5, -720.0, 720.0);
      return walk;
    }
    return std::round((u(rng) - 0.5) * 1440 * 4) / 4;
  };
  TZoom zoom{nullptr};
  TSignal s{nullptr, &zoom};
  zoom.AttachSignal(&s);
  s.SetNbCrv(1);
  s.SetNbPts(1);
  double t = 0;
  int longest = 0;
  const TSampleRow& xr = s.XData[0]; // read through const rows: a read is not a write
  const TSampleRow& yr = s.YData[0];
  // k samples appended: mode 0 a resize for each, written; 1 one resize for
  // all, half of the values written; 2 the same, no value written (0).
  auto append = [&](int k, unsigned mode, auto& next) {
    const int n = s.NbPts();
    if (mode != 0) s.SetNbPts(n + k);
    for (int j = 0; j < k; ++j) {
      if (mode == 0) s.SetNbPts(n + j + 1);
      t += rng() % 4 == 0 ? 0 : 0.01;
      s.XData[0][n + j] = t;
      if (mode == 0 || (mode == 1 && rng() % 2)) s.SetYData(0, n + j, next());
    }
  };
  // The whole run on 700 pixels, and a window of a few seconds near its start.
  struct TKept {
    TScaleMap Map;
    double Width;
    bool bValid = false;
    std::int32_t IndiceMin = 0, IndiceMax = 0;
    std::vector<CHART2D_TColumn> Columns;
  };
  std::vector<TKept> kept(2);
  kept[0].Map = Map701x301();
  kept[0].Width = 400;
  kept[0].Map.RatioX = 700 / kept[0].Width;
  kept[1].Map = Map701x301();
  kept[1].Map.OffsetX = 3;
  kept[1].Width = 4;
  kept[1].Map.RatioX = 700 / kept[1].Width;
  for (int step = 0; step < 300; ++step) {
    const int n = s.NbPts();
    if (step % 10 == 0) smooth = rng() % 2;
    switch (rng() % 6) {
    case 0:
    case 1: { // appends: a resize per sample, or one for all with some or no values written
      const int k =
          rng() % 2 ? 1 + static_cast<int>(rng() % 20) : 1 + static_cast<int>(rng() % 6000);
      const unsigned mode = rng() % 3;
      append(k, mode, value);
      break;
    }
    case 2: // scattered writes in the middle
      for (int j = 1 + static_cast<int>(rng() % 50); j > 0; --j) {
        const int i = static_cast<int>(rng() % static_cast<unsigned>(n));
        if (rng() % 2)
          s.SetYData(0, i, value());
        else
          s.YData[0][i] = value();
      }
      break;
    case 3: { // a run of NaN or of one value across several blocks
      const int first = static_cast<int>(rng() % static_cast<unsigned>(n));
      const int last = std::min(n - 1, first + static_cast<int>(rng() % 300));
      const double v = rng() % 2 ? nan : value();
      for (int i = first; i <= last; ++i)
        s.YData[0][i] = v;
      break;
    }
    case 4: // shrink, some of the samples cut off written just before; sometimes grown back
      for (int i = n - 1; i >= 0 && i >= n - 100; i -= 7)
        s.YData[0][i] = 1e6;
      if (n > 1) s.SetNbPts(n - static_cast<int>(rng() % static_cast<unsigned>(n / 20 + 1)));
      t = xr[static_cast<std::size_t>(s.NbPts() - 1)];
      if (rng() % 2) append(1 + static_cast<int>(rng() % 200), 2, value);
      break;
    default: { // X out of order for a moment, then put back
      const int i = static_cast<int>(rng() % static_cast<unsigned>(n));
      const double kept = xr[static_cast<std::size_t>(i)];
      s.XData[0][i] = rng() % 2 ? nan : kept - 1;
      ASSERT_EQ(xr.OrderedPrefix(), MonotonePrefix(xr.data(), n));
      s.XData[0][i] = kept;
      break;
    }
    }
    const int n2 = s.NbPts();
    longest = std::max(longest, n2);
    ASSERT_EQ(xr.OrderedPrefix(), MonotonePrefix(xr.data(), n2)) << "step " << step;
    // Windows that stay put while the samples change, as during a run: the
    // columns of the last step kept below the lowest change, the rest found.
    const std::size_t changed = std::min(xr.TakeLowestChange(), yr.TakeLowestChange());
    for (TKept& k : kept) {
      const TVisibleRange r =
          FindVisibleRangeOf(xr.data(), n2, k.Map.OffsetX, k.Map.OffsetX + k.Width);
      ASSERT_TRUE(r.bMonotone);
      std::vector<CHART2D_TColumn> a;
      BuildColumnsBySample(xr.data(), yr.data(), r.IndiceMin, r.IndiceMax, k.Map, a);
      if (k.bValid && r.IndiceMin == k.IndiceMin)
        UpdateColumnsFromPyramid(xr.data(), yr.data(), r.IndiceMin, r.IndiceMax, k.Map, k.Columns,
                                 yr.Extremes(), k.IndiceMax, static_cast<std::int64_t>(changed));
      else
        BuildColumnsFromPyramid(xr.data(), yr.data(), r.IndiceMin, r.IndiceMax, k.Map, k.Columns,
                                yr.Extremes());
      ASSERT_EQ(a, k.Columns) << "step " << step << ", fixed window at " << k.Map.OffsetX;
      k.bValid = true;
      k.IndiceMin = r.IndiceMin;
      k.IndiceMax = r.IndiceMax;
    }
    const double span = xr[static_cast<std::size_t>(n2 - 1)] - xr[0];
    for (int w = 0; w < 3; ++w) {
      TScaleMap m = Map701x301();
      const double fraction[] = {1, 0.3, 0.002, u(rng)};
      const double width = std::max(span * fraction[rng() % 4], 0.01);
      m.OffsetX = xr[0] + u(rng) * (span - width);
      const double pixels[] = {700, 60, 3};
      m.RatioX = pixels[rng() % 3] / width;
      m.RatioY = (rng() % 7 == 0 ? -300.0 : 300.0) / 720;
      const TVisibleRange r =
          FindVisibleRangeOf(xr.data(), n2, m.OffsetX, m.OffsetX + width, xr.OrderedPrefix());
      ASSERT_TRUE(r.bMonotone);
      std::vector<CHART2D_TColumn> a, b;
      BuildColumnsBySample(xr.data(), yr.data(), r.IndiceMin, r.IndiceMax, m, a);
      BuildColumnsFromPyramid(xr.data(), yr.data(), r.IndiceMin, r.IndiceMax, m, b, yr.Extremes());
      ASSERT_EQ(a, b) << "step " << step << ", window " << w;
    }
    // The pyramid gives values on the rows of any range's extremes, on a map
    // as coarse as the windows' and on one fine enough to tell every value
    // apart (quarters at 60 rows a unit).
    const TMinMaxPyramid& p = yr.Extremes();
    for (int q = 0; q < 20; ++q) {
      const std::int64_t first = rng() % static_cast<unsigned>(n2);
      const std::int64_t last =
          std::min<std::int64_t>(n2 - 1, first + rng() % (q % 2 ? 100 : 100000));
      double mx, mn, mx2, mn2;
      ValueExtremes(yr.data() + first, last - first + 1, mx2, mn2);
      TScaleMap m = Map701x301();
      m.RatioY = (q % 3 == 0 ? -1 : 1) * (q % 4 < 2 ? 60 : 300.0 / 720);
      p.ExtremesOnRows(yr.data(), first, last, m, mx, mn);
      ASSERT_EQ(mn <= mx, mn2 <= mx2) << first << ".." << last;
      if (mn2 <= mx2) {
        const auto rows = std::minmax({m.PixelY(mx), m.PixelY(mn)});
        ASSERT_EQ(rows, std::minmax({m.PixelY(mx2), m.PixelY(mn2)})) << first << ".." << last;
      }
    }
  }
  EXPECT_GT(longest, 50000); // long enough for several levels
}

// The pyramid costs at most an eighth of the samples' own memory, grown one
// sample at a time as a run grows it, resized at once, and shrunk.
TEST(Columns, ExtremesPyramidCostsAnEighthOfTheSamples) {
  TSampleRow y;
  y.Resize(1);
  y.Extremes();
  for (std::size_t n = 2; n <= 300000; ++n) {
    y.Resize(n);
    y[n - 1] = static_cast<double>(n % 7);
    if (n % 20 == 0) y.Extremes();
    if (n % 30011 == 0) {
      EXPECT_LE(y.Extremes().MemoryBytes() * 8, n * sizeof(double)) << n;
    }
  }
  for (std::size_t n : {2000000, 100000, 250004}) {
    y.Resize(n);
    EXPECT_LE(y.Extremes().MemoryBytes() * 8, n * sizeof(double)) << n;
  }
}

} // namespace
