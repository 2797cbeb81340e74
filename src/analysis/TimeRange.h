#pragma once
// The range of a series an analysis is asked for, by its times.

#include "analysis/Series.h"

// The samples of S whose time lies in [dFrom, dTo] seconds (a NaN bound is
// open). Returns an empty message on success, otherwise why the range selects
// nothing (outside the run, reversed, not a number).
TMessage SelectTimeRange(const TSeries& S, double dFrom, double dTo, TSeries& Out);
