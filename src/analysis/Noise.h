#pragma once
// The noise of a series: the scatter of its samples about a smooth curve.

#include "analysis/Series.h"

// The scatter of the samples about a smooth curve, from their third
// differences (which a motion slow against the sampling leaves near zero, its
// curvature included): their root mean square, over those within five times a
// robust scale of them, scaled to the standard deviation of one sample. The
// root mean square and not the median: samples rounded to counts have third
// differences of whole counts, whose median is 0 or one count whatever the
// noise below a count. 0 below 4 samples.
double NoiseLevel(const TSeries& S);
