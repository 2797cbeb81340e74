#pragma once
// The noise of a series: the scatter of its samples about a smooth curve.

#include "analysis/Series.h"

// The scatter of the samples about a smooth curve, from their second
// differences (which a slow motion leaves near zero): their median absolute
// value scaled to the standard deviation of one sample. 0 below 3 samples.
double NoiseLevel(const TSeries& S);
