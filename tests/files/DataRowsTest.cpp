#include "files/DataRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(DataRows, HeaderUnitsSeparatorAndEmptyCells) {
  const std::vector<double> t = {0, 0.01, 0.02}, a = {12.5, -0.25, 3};
  const std::vector<double> q = {1.5, NAN, INFINITY}; // a division by zero leaves the cell empty
  const std::vector<TDataColumn> cols = {
      {ColumnHeader("t", "s"), t}, {ColumnHeader("Angle 1", "deg"), a}, {ColumnHeader("k", ""), q}};
  EXPECT_EQ(TabSeparatedRows(cols, 0, 3, ","),
            "t (s)\tAngle 1 (deg)\tk\n0\t12,5\t1,5\n0,01\t-0,25\t\n0,02\t3\t\n");
  // A part of the rows; a column shorter than the rows gives empty cells.
  const std::vector<double> shortCol = {7};
  EXPECT_EQ(TabSeparatedRows({{"t (s)", t}, {"x", shortCol}}, 1, 3, "."),
            "t (s)\tx\n0.01\t\n0.02\t\n");
}
