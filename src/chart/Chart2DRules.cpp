// PLACEHOLDER: the grid and the axis rules are drawn by the rules and grid
// unit, which replaces this file.
#include "chart/Chart2D.h"

void TChart2D::DrawGrid() {}
void TChart2D::DrawXRules() {}
void TChart2D::DrawYRules() {}
void TChart2D::DrawY2Rules() {}
