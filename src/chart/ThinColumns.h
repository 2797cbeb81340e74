// A curve reduced to screen columns, drawn 1 px thin the way the chart draws the curves behind
// the run and on the second axis: each column's segment (a pixel when it is one row), joined to
// the next valid column from its middle. The pen is the caller's.
#pragma once

#include "chart/Canvas.h"
#include "chart/ChartTypes.h"

#include <cstdint>
#include <span>
#include <vector>

// dx, dy shift the drawing; only segments that reach rows top ... bottom are drawn. runs is
// scratch space, kept by the caller so that repeated draws do not allocate.
void DrawThinColumns(Canvas& c, std::span<const CHART2D_TColumn> columns, TColor color,
                     std::int32_t dx, std::int32_t dy, std::int32_t top, std::int32_t bottom,
                     std::vector<TVerticalRun>& runs);
