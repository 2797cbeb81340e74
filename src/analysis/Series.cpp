#include "analysis/Series.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

TMessage BadTimeStep(double dTimeStep) {
  return TMessage(QT_TRANSLATE_NOOP("Analysis", "the time step %1 s is not a positive number"))
      .Number(dTimeStep);
}

} // namespace

TMessage SelectTimeRange(const TSeries& S, double dFrom, double dTo, TSeries& Out) {
  Out = S;
  Out.Values = {};
  if (std::isinf(dFrom) && dFrom < 0) dFrom = NO_VALUE;
  if (std::isinf(dTo) && dTo > 0) dTo = NO_VALUE;
  if (std::isinf(dFrom) || std::isinf(dTo))
    return TMessage(QT_TRANSLATE_NOOP("Analysis", "the time range is not finite"));
  if (S.Values.empty()) return TMessage(QT_TRANSLATE_NOOP("Analysis", "the run has no samples"));
  if (!(S.dTimeStep > 0) || !std::isfinite(S.dTimeStep)) return BadTimeStep(S.dTimeStep);
  if (!std::isnan(dFrom) && !std::isnan(dTo) && dTo < dFrom)
    return TMessage(QT_TRANSLATE_NOOP("Analysis", "the range ends (%1 s) before it starts (%2 s)"))
        .Number(dTo)
        .Number(dFrom);
  // A little slack, so that a bound typed as a sample's time selects it
  // whatever the rounding of the decimal.
  const double dSlack = 1e-6 * S.dTimeStep;
  double dFirst = 0, dLast = double(S.Size() - 1);
  if (!std::isnan(dFrom))
    dFirst = std::max(dFirst, std::ceil((dFrom - S.dStartTime - dSlack) / S.dTimeStep));
  if (!std::isnan(dTo))
    dLast = std::min(dLast, std::floor((dTo - S.dStartTime + dSlack) / S.dTimeStep));
  if (dFirst > dLast)
    return TMessage(QT_TRANSLATE_NOOP("Analysis", "the range %1 to %2 s holds no sample of %3"))
        .Number(std::isnan(dFrom) ? S.dStartTime : dFrom)
        .Number(std::isnan(dTo) ? S.EndTime() : dTo)
        .Arg(TMessage(QT_TRANSLATE_NOOP("Analysis", "the run (%1 to %2 s)"))
                 .Number(S.dStartTime)
                 .Number(S.EndTime()));
  const auto first = std::size_t(dFirst), last = std::size_t(dLast);
  Out.Values = S.Values.subspan(first, last - first + 1);
  Out.dStartTime = S.Time(first);
  return {};
}

TMessage CheckSeries(const TSeries& S, std::size_t nMinimum, bool bNeedVariation) {
  if (!(S.dTimeStep > 0) || !std::isfinite(S.dTimeStep)) return BadTimeStep(S.dTimeStep);
  if (S.Size() < nMinimum)
    return TMessage(S.Size() == 1
                        ? QT_TRANSLATE_NOOP("Analysis",
                                            "the range holds %1 sample, fewer than the %2 needed")
                        : QT_TRANSLATE_NOOP("Analysis",
                                            "the range holds %1 samples, fewer than the %2 needed"))
        .Arg(S.Size())
        .Arg(nMinimum);
  for (std::size_t i = 0; i < S.Size(); ++i)
    if (!std::isfinite(S.Values[i]))
      return TMessage(std::isnan(S.Values[i])
                          ? QT_TRANSLATE_NOOP("Analysis", "sample %1 (t = %2 s) is not a number")
                          : QT_TRANSLATE_NOOP("Analysis", "sample %1 (t = %2 s) is infinite"))
          .Arg(i)
          .Number(S.Time(i));
  if (bNeedVariation && !S.Values.empty()) {
    const double d0 = S.Values[0];
    if (std::all_of(S.Values.begin(), S.Values.end(), [&](double v) { return v == d0; }))
      return TMessage(QT_TRANSLATE_NOOP("Analysis", "the angle is constant (%1) over the range"))
          .Number(d0);
  }
  return {};
}

std::span<double> ScratchBuffer(int nSlot, std::size_t n) {
  thread_local std::array<std::vector<double>, 8> buffers;
  std::vector<double>& b = buffers.at(std::size_t(nSlot));
  if (b.size() < n) b.resize(n);
  return {b.data(), n};
}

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

double NoiseLevel(const TSeries& S) {
  const std::size_t n = S.Size();
  if (n < 3) return 0;
  const std::span<double> d2 = ScratchBuffer(0, n - 2);
  const double* y = S.Values.data();
  for (std::size_t i = 1; i + 1 < n; ++i)
    d2[i - 1] = std::abs(y[i + 1] - 2 * y[i] + y[i - 1]);
  return 1.4826 * Median(d2) / std::sqrt(6.0);
}
