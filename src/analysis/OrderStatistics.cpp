#include "analysis/OrderStatistics.h"

#include "analysis/Result.h"

#include <algorithm>
#include <vector>

void OrderStatistics(std::span<const double> v, std::span<const std::size_t> ks,
                     std::span<double> out) {
  const std::size_t n = v.size();
  if (n == 0) {
    std::fill(out.begin(), out.end(), NO_VALUE);
    return;
  }
  const auto [pLo, pHi] = std::minmax_element(v.begin(), v.end());
  const double lo = *pLo, hi = *pHi;
  if (!(hi > lo)) {
    std::fill(out.begin(), out.end(), lo);
    return;
  }
  // Fewer values than buckets (the last few intervals of a period, say): a
  // selection on a copy costs less than setting up the buckets.
  constexpr std::size_t BUCKETS = 4096;
  if (n < BUCKETS) {
    thread_local std::vector<double> few;
    few.assign(v.begin(), v.end());
    for (std::size_t q = 0; q < ks.size(); ++q) {
      const auto kth = few.begin() + std::ptrdiff_t(std::min(ks[q], n - 1));
      std::nth_element(few.begin(), kth, few.end());
      out[q] = *kth;
    }
    return;
  }
  // Buckets of equal width between the extremes: a count of each and the
  // range of its values. A rank whose bucket holds one value only (always,
  // for samples rounded to counts finer than the buckets) is known from the
  // counts; for the others, only the values in that bucket are selected.
  const double scale = double(BUCKETS) / (hi - lo);
  auto bucket = [&](double x) {
    return std::min(BUCKETS - 1, static_cast<std::size_t>((x - lo) * scale));
  };
  thread_local std::vector<std::size_t> first;
  thread_local std::vector<double> bucketLo, bucketHi;
  first.assign(BUCKETS + 1, 0);
  bucketLo.assign(BUCKETS, hi);
  bucketHi.assign(BUCKETS, lo);
  for (double x : v) {
    const std::size_t b = bucket(x);
    ++first[b + 1];
    bucketLo[b] = std::min(bucketLo[b], x);
    bucketHi[b] = std::max(bucketHi[b], x);
  }
  for (std::size_t b = 1; b <= BUCKETS; ++b)
    first[b] += first[b - 1];
  thread_local std::vector<double> values;
  for (std::size_t q = 0; q < ks.size(); ++q) {
    const std::size_t k = std::min(ks[q], n - 1);
    const std::size_t b =
        std::size_t(std::upper_bound(first.begin(), first.end(), k) - first.begin()) - 1;
    if (bucketLo[b] == bucketHi[b]) {
      out[q] = bucketLo[b];
      continue;
    }
    values.clear();
    for (double x : v)
      if (bucket(x) == b) values.push_back(x);
    const auto kth = values.begin() + std::ptrdiff_t(k - first[b]);
    std::nth_element(values.begin(), kth, values.end());
    out[q] = *kth;
  }
}

double Median(std::span<const double> v) {
  const std::size_t n = v.size();
  if (n == 0) return NO_VALUE;
  if (n % 2) {
    double m;
    const std::size_t k = n / 2;
    OrderStatistics(v, {&k, 1}, {&m, 1});
    return m;
  }
  const std::size_t ks[2] = {n / 2 - 1, n / 2};
  double m[2];
  OrderStatistics(v, ks, m);
  return 0.5 * (m[0] + m[1]);
}
