#include "analysis/Statistics.h"
#include "analysis/OrderStatistics.h"
#include "analysis/TimeRange.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(Statistics, HandWorkedRange) {
  const std::vector<double> v = {1, 2, 4, 7};
  const TStatistics st = ComputeStatistics(SeriesOf(v, 0.5));
  ASSERT_TRUE(st) << st.Reason;
  EXPECT_EQ(st.N, 4u);
  EXPECT_DOUBLE_EQ(st.Mean.dValue, 3.5);
  EXPECT_DOUBLE_EQ(st.dStdDev, std::sqrt(7.0));
  EXPECT_DOUBLE_EQ(st.Mean.dUncertainty, std::sqrt(7.0) / 2);
  EXPECT_EQ(st.dMinimum, 1);
  EXPECT_EQ(st.dMaximum, 7);
  EXPECT_DOUBLE_EQ(st.dIntegral, 0.5 * (1.5 + 3 + 5.5));
  // Line 0.5 + 4 t; residuals +-0.5, so s^2 = 1/2 over Sxx = 1.25.
  EXPECT_DOUBLE_EQ(st.Slope.dValue, 4);
  EXPECT_NEAR(st.Slope.dUncertainty, std::sqrt(0.4), 1e-12);
  EXPECT_NEAR(st.Intercept.dValue, 0.5, 1e-12);
  // u(a) = sqrt(s^2 (1/N + mean t^2 / Sxx)) = sqrt(0.5 (1/4 + 0.75^2 / 1.25)).
  EXPECT_NEAR(st.Intercept.dUncertainty, std::sqrt(0.35), 1e-12);
  EXPECT_FALSE(st.szMethod.empty());
}

TEST(Statistics, LateRangeKeepsItsDigits) {
  // A slope 0.25 deg/s far into a run: times are counted from the range start.
  std::vector<double> v;
  for (int i = 0; i < 1000; ++i)
    v.push_back(100 + 0.25 * i * 0.01);
  TSeries s = SeriesOf(v);
  s.dStartTime = 2400;
  const TStatistics st = ComputeStatistics(s);
  ASSERT_TRUE(st);
  EXPECT_NEAR(st.Slope.dValue, 0.25, 1e-9);
  EXPECT_NEAR(st.Intercept.dValue, 100, 1e-9);
}

TEST(Statistics, SmallAndBadRanges) {
  const std::vector<double> two = {1, 3};
  const TStatistics st2 = ComputeStatistics(SeriesOf(two));
  ASSERT_TRUE(st2);
  EXPECT_EQ(st2.Mean.dValue, 2);
  EXPECT_FALSE(st2.Slope.Known());
  EXPECT_FALSE(st2.Slope.WhyNot.Empty());

  const std::vector<double> flat(50, 12.5);
  const TStatistics stFlat = ComputeStatistics(SeriesOf(flat));
  ASSERT_TRUE(stFlat);
  EXPECT_EQ(stFlat.dStdDev, 0);
  EXPECT_EQ(stFlat.Slope.dValue, 0);

  const std::vector<double> withNaN = {1, 2, NAN, 4};
  const TStatistics stNaN = ComputeStatistics(SeriesOf(withNaN));
  EXPECT_FALSE(stNaN);
  EXPECT_NE(stNaN.Reason.Str().find("sample 2"), std::string::npos) << stNaN.Reason;
  EXPECT_FALSE(ComputeStatistics(SeriesOf({})));
}

TEST(Series, TimeRangeSelectsTheSamplesInside) {
  std::vector<double> v(101);
  for (int i = 0; i <= 100; ++i)
    v[std::size_t(i)] = i;
  const TSeries s = SeriesOf(v, 0.1); // 0 to 10 s
  struct TCase {
    double from, to;
    double first, last; // expected values, NaN = nothing selected
    const char* reason;
  } cases[] = {
      {2, 3, 20, 30, ""},
      {NO_VALUE, 0.5, 0, 5, ""},
      {9.55, NO_VALUE, 96, 100, ""},
      {-5, 50, 0, 100, ""},
      {0.3, 0.3, 3, 3, ""}, // bounds typed as a sample's time
      {0.24, 0.36, 3, 3, ""},
      {11, 12, NO_VALUE, NO_VALUE, "no sample"},
      {-3, -1, NO_VALUE, NO_VALUE, "no sample"},
      {5, 4, NO_VALUE, NO_VALUE, "before it starts"},
      {INFINITY, 4, NO_VALUE, NO_VALUE, "not finite"},
  };
  for (const TCase& c : cases) {
    TSeries out;
    const std::string why = SelectTimeRange(s, c.from, c.to, out).Str();
    if (std::isnan(c.first)) {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.from << " " << why;
      EXPECT_EQ(out.Size(), 0u);
    } else {
      ASSERT_EQ(why, "") << c.from;
      EXPECT_EQ(out.Values.front(), c.first) << c.from;
      EXPECT_EQ(out.Values.back(), c.last) << c.from;
      EXPECT_NEAR(out.dStartTime, c.first * 0.1, 1e-12);
    }
  }
}

TEST(Series, OrderStatisticsEqualTheSortedValues) {
  // Samples rounded to counts (many ties, one value per bucket), values that
  // share a bucket, a few far outliers that squeeze the rest into one bucket,
  // each more than the 4096 buckets; then fewer values than buckets (a plain
  // selection): a few close values, negative values, and a single value.
  std::mt19937 rng(7);
  std::normal_distribution<double> g(0.0, 10.0);
  std::vector<std::vector<double>> cases;
  std::vector<double> counts(5001), close(6000), outliers(5000), few(15);
  for (double& v : counts)
    v = std::round(g(rng) / ANGLE_QUANTUM_DEG) * ANGLE_QUANTUM_DEG;
  for (double& v : close)
    v = g(rng);
  for (double& v : outliers)
    v = 1e-3 * g(rng);
  outliers[10] = 1e9;
  outliers[20] = -1e9;
  for (double& v : few)
    v = g(rng);
  cases = {counts, close, outliers, few, {-3, -1, -2, -1}, {42}};
  for (const std::vector<double>& v : cases) {
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = v.size();
    const std::vector<std::size_t> ks = {0, n / 50, n / 2, n - 1 - n / 3, n - 1, n / 2};
    std::vector<double> out(ks.size());
    OrderStatistics(v, ks, out);
    for (std::size_t q = 0; q < ks.size(); ++q)
      EXPECT_EQ(out[q], sorted[ks[q]]) << "n " << n << " rank " << ks[q];
    const double median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    EXPECT_EQ(Median(v), median) << "n " << n;
  }
  EXPECT_TRUE(std::isnan(Median(std::vector<double>{})));
}
