/*
 * Checks the CSV text built from the chart's two curves. It has one row per point except the last
 * and a fixed header. Optional derived, zeroed, computed and unwrapped columns are added after the
 * plain ones in a set order. A note explains how the extra columns were made.
 */
#include "files/ExportCsv.h"

#include "ChartFixture.h"

#include <cmath>
#include <numbers>
#include <sstream>

using CsvTest = ChartTest;

TEST_F(CsvTest, RowsAreEveryPointButTheLast) {
  const double angle1[] = {0, 0.17578125, -0.3515625, 359.82421875, 0};
  const double angle2[] = {-0.0, 1e-7, 12.5, -7, 0};
  SetCurves(
      5, 0.01, [&](int i) { return angle1[i]; }, [&](int i) { return angle2[i]; });
  // -0.0 prints as 0 and 1e-7 as 1e-07; the fifth point gives no row.
  EXPECT_EQ(CsvExportBytes(*chart), "index,time_s,angle1_deg,angle2_deg\n"
                                    "0,0,0,0\n"
                                    "1,0.01,0.17578125,1e-07\n"
                                    "2,0.02,-0.3515625,12.5\n"
                                    "3,0.03,359.82421875,-7\n");
  SetCurves(
      1, 0.01, [](int) { return 1.0; }, [](int) { return 2.0; });
  // With a single point there is no row at all, only the header.
  EXPECT_EQ(CsvExportBytes(*chart), "index,time_s,angle1_deg,angle2_deg\n");
}

TEST_F(CsvTest, DerivedColumnsOfAParabolaAndItsEdges) {
  // Angle 1 = 3 t^2 (omega 6 t, alpha 6), angle 2 = -2 t (omega -2, alpha 0),
  // a window of 5 samples of order 2 reproduces both exactly.
  const int n = 12;
  SetCurves(
      n + 1, 0.5, [](int i) { return 3 * (i * 0.5) * (i * 0.5); },
      [](int i) { return -2 * (i * 0.5); });
  TCsvOptions o;
  o.bDerived = true;
  o.Derivative.nWindow = 5;
  o.Derivative.nOrder = 2;
  std::string note;
  std::istringstream csv(CsvExportBytes(*chart, o, &note));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "index,time_s,angle1_deg,angle2_deg,omega1_deg_s,alpha1_deg_s2,omega2_deg_s,"
                  "alpha2_deg_s2");
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(std::getline(csv, line));
    const double t = i * 0.5;
    // A window of 5 leaves 2 samples on each edge without a full neighbourhood, so rows 0, 1, 10
    // and 11 end in four empty derived cells.
    if (i < 2 || i >= n - 2) {
      EXPECT_EQ(line.substr(line.size() - 4), ",,,,") << line;
      continue;
    }
    int idx;
    double tt, a1, a2, w1, al1, w2, al2;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &idx, &tt, &a1, &a2, &w1,
                          &al1, &w2, &al2),
              8)
        << line;
    EXPECT_NEAR(w1, 6 * t, 1e-6) << line;
    EXPECT_NEAR(al1, 6, 1e-6) << line;
    EXPECT_NEAR(w2, -2, 1e-6) << line;
    EXPECT_NEAR(al2, 0, 1e-6) << line;
  }
  EXPECT_FALSE(std::getline(csv, line));
  EXPECT_NE(note.find("angle 1: Savitzky-Golay, polynomial of order 2, window of 5 samples"),
            std::string::npos)
      << note;
  EXPECT_NE(note.find("angle 2: "), std::string::npos);
}

TEST_F(CsvTest, DerivedColumnsOfATooShortRunStayEmpty) {
  SetCurves(
      3, 0.01, [](int i) { return i; }, [](int i) { return i; });
  TCsvOptions o;
  o.bDerived = true;
  std::string note;
  EXPECT_EQ(CsvExportBytes(*chart, o, &note),
            "index,time_s,angle1_deg,angle2_deg,omega1_deg_s,alpha1_deg_s2,omega2_deg_s,"
            "alpha2_deg_s2\n0,0,0,0,,,,\n1,0.01,1,1,,,,\n");
  EXPECT_NE(note.find("angle 1: no derivative: "), std::string::npos) << note;
}

TEST_F(CsvTest, UnwrappedColumnsComeLastAndOnlyWhenAsked) {
  // Angle 1 turns forward by 40 counts a sample: 2000, 2040, 2080 - 2048, 72.
  const double angle1[] = {351.5625, 358.59375, 5.625, 12.65625, 0};
  const double angle2[] = {-3, -2, -1, 0, 0};
  SetCurves(
      5, 0.01, [&](int i) { return angle1[i]; }, [&](int i) { return angle2[i]; });
  const std::string plain = "index,time_s,angle1_deg,angle2_deg\n"
                            "0,0,351.5625,-3\n"
                            "1,0.01,358.59375,-2\n"
                            "2,0.02,5.625,-1\n"
                            "3,0.03,12.65625,0\n";
  EXPECT_EQ(CsvExportBytes(*chart), plain);
  TCsvOptions o;
  o.bUnwrapped = true;
  std::string note;
  // Between rows 1 and 2 the angle drops from 358.59375 to 5.625, almost a whole turn, so 360 is
  // added from there on: 5.625 + 360 = 365.625.
  EXPECT_EQ(CsvExportBytes(*chart, o, &note),
            "index,time_s,angle1_deg,angle2_deg,angle1_unwrapped_deg,angle2_unwrapped_deg\n"
            "0,0,351.5625,-3,351.5625,-3\n"
            "1,0.01,358.59375,-2,358.59375,-2\n"
            "2,0.02,5.625,-1,365.625,-1\n"
            "3,0.03,12.65625,0,372.65625,0\n");
  EXPECT_EQ(note, "angle 1 unwrapped: 1 turn restored where the angle jumped by a turn between "
                  "two samples (exact)\nangle 2 unwrapped: no turn to restore\n");
  o.bDerived = true;
  o.Derivative.nWindow = 3;
  o.Derivative.nOrder = 2;
  std::istringstream csv(CsvExportBytes(*chart, o));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "index,time_s,angle1_deg,angle2_deg,omega1_deg_s,alpha1_deg_s2,omega2_deg_s,"
                  "alpha2_deg_s2,angle1_unwrapped_deg,angle2_unwrapped_deg");
  // The velocity across the turn is the steady 40 counts a sample, no spike.
  std::getline(csv, line);
  std::getline(csv, line);
  int idx;
  double t, a1, a2, w1, al1, w2, al2, u1, u2;
  ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &idx, &t, &a1, &a2,
                        &w1, &al1, &w2, &al2, &u1, &u2),
            10)
      << line;
  // With a window of 3 the velocity at row 1 is (365.625 - 351.5625) / 0.02 = 703.125 deg/s. It is
  // taken across the unwrapped angle, while the unwrapped columns still come after the derived
  // ones.
  EXPECT_EQ(line.substr(0, 28), "1,0.01,358.59375,-2,703.125,") << line;
  EXPECT_NEAR(al1, 0, 1e-6) << line;
  // Angle 2 rises 1 deg every 0.01 s, which gives exactly 100 deg/s.
  EXPECT_EQ(w2, 100) << line;
  EXPECT_NEAR(al2, 0, 1e-6) << line;
  EXPECT_EQ(u1, 358.59375) << line;
  EXPECT_EQ(u2, -2) << line;
}

TEST_F(CsvTest, QuantitiesAndZeroedAnglesAfterTheOthers) {
  SetCurves(
      4, 0.01, [](int i) { return 10 + i; }, [](int i) { return -i; });
  TCsvOptions o;
  o.bDerived = true;
  // Angle 1 is zeroed at 10.5, so row 0 shows 10 - 10.5 = -0.5 and the header names the zero. Then
  // x = L*theta1 = 2 * -0.5 = -1, which uses the zeroed angle.
  o.Zero[0] = {TZeroRule::zrHere, 10.5};
  o.Quantities.aConstants = {{"L", 2, "m"}};
  // 1/theta2 divides by zero on the first row: an empty cell.
  o.Quantities.aQuantities = {{"x", "m", "L*theta1"}, {"inv", "1/deg", "1/theta2"}};
  // Four points make three rows, and the derived cells stay empty here. On row 1, 1/theta2 is 1/-1
  // = -1; the '/' of a unit becomes '_' in a column name, as in inv_1_deg.
  EXPECT_EQ(CsvExportBytes(*chart, o),
            "index,time_s,angle1_deg_zero_at_10.5,angle2_deg,omega1_deg_s,alpha1_deg_s2,"
            "omega2_deg_s,alpha2_deg_s2,x_m,inv_1_deg\n"
            "0,0,-0.5,0,,,,,-1,\n"
            "1,0.01,0.5,-1,,,,,1,-1\n"
            "2,0.02,1.5,-2,,,,,3,-0.5\n");
  EXPECT_EQ(CsvColumnName("g", "m/s2"), "g_m_s2");
}
