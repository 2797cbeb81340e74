#pragma once
// Ranks of a set of values (quantiles, the median) without sorting them all.

#include <cstddef>
#include <span>

// The ks[q]-th smallest of the values (counted from 0) into out[q], exactly,
// without sorting them all; NaN for no values. The values must be finite.
void OrderStatistics(std::span<const double> v, std::span<const std::size_t> ks,
                     std::span<double> out);
// The middle value, or the mean of the two middle ones; NaN for none.
double Median(std::span<const double> v);
