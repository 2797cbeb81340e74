/*
 * Tests user-defined quantities, where each entry has a name, a unit and a formula over the two
 * angles, time, their rates and named constants. EvaluateQuantities turns a set into one column
 * and one error per entry, in entry order. Columns are compared with the same formula computed
 * here, and edge samples of derivatives and divisions by zero must come out as NaN. Refused
 * formulas must report a position counted from 1, the offending name, and a text that contains
 * that name. CheckName and the ready-made entries are checked against the names and constants
 * already in the set.
 */
#include "analysis/Quantities.h"

#include "analysis/Derivative.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Moves both lists into a new set. The order of aQuantities is the order of the columns and errors
// that EvaluateQuantities returns.
TQuantitySet SetOf(std::vector<TQuantityDef> q, std::vector<TConstantDef> c = {}) {
  TQuantitySet s;
  s.aQuantities = std::move(q);
  s.aConstants = std::move(c);
  return s;
}

} // namespace

TEST(Quantities, ColumnMatchesTheFormulaComputedHere) {
  TSwing w(500);
  TQuantityColumns cols;
  // The expected value below computes t as i * 0.01, so this check holds only while TSwing's step
  // is 0.01 s.
  cols.SetSamples(w.a1, w.a2, w.dt);
  const TQuantitySet set =
      SetOf({{"x", "m", "L*sin(theta1*pi/180)"}, {"y", "", "x^2 + theta2*t - 3"}}, {{"L", 0.85, "m"}});
  const TQuantityValues v = EvaluateQuantities(set, cols);
  ASSERT_FALSE(v.aErrors[0]) << v.aErrors[0].szText;
  ASSERT_FALSE(v.aErrors[1]) << v.aErrors[1].szText;
  ASSERT_EQ(v.aColumns[0].size(), 500u);
  for (std::size_t i = 0; i < 500; ++i) {
    const double x = 0.85 * std::sin(w.a1[i] * M_PI / 180);
    EXPECT_NEAR(v.aColumns[0][i], x, 1e-12) << i;
    EXPECT_NEAR(v.aColumns[1][i], x * x + w.a2[i] * (double(i) * 0.01) - 3, 1e-9) << i;
  }
}

TEST(Quantities, RatesAreTheAnalysisDerivativeWithItsEdgesEmpty) {
  TSwing w(800);
  TQuantityColumns cols;
  cols.SetSamples(w.a1, w.a2, w.dt);
  // rad(omega1) turns the angle rate from degrees into radians. The reference below comes from
  // Differentiate on the same series, so the column must use that derivative.
  const TQuantityValues v =
      EvaluateQuantities(SetOf({{"Ek", "J", "0.5*I*rad(omega1)^2"}, {"a2", "", "alpha2"}},
                               {{"I", 0.05, "kg.m2"}}),
                         cols);
  ASSERT_FALSE(v.aErrors[0]);
  TSeries s;
  s.Values = w.a1;
  s.dTimeStep = w.dt;
  const TDerivativeResult d = Differentiate(s);
  ASSERT_TRUE(d);
  for (std::size_t i = 0; i < 800; ++i) {
    // At samples where the derivative has no value, the column must be NaN rather than an
    // extrapolated number.
    if (d.IsEdge(i)) {
      EXPECT_TRUE(std::isnan(v.aColumns[0][i])) << i;
      continue;
    }
    const double om = d.aVelocity[i] * M_PI / 180;
    EXPECT_NEAR(v.aColumns[0][i], 0.5 * 0.05 * om * om, 1e-12) << i;
  }
  // Angle 2 is a straight line: no acceleration away from the edges.
  EXPECT_NEAR(v.aColumns[1][400], 0.0, 1e-6);
}

TEST(Quantities, DivisionByZeroLeavesEmptyCells) {
  // theta1 is 0 at samples 0 and 2, so 1/theta1 must be an empty cell there rather than infinity,
  // without the formula counting as an error. At sample 3 the value is 1/-2 = -0.5.
  const std::vector<double> a1 = {0, 1, 0, -2}, a2 = {0, 0, 0, 0};
  TQuantityColumns cols;
  cols.SetSamples(a1, a2, 0.5);
  const TQuantityValues v =
      EvaluateQuantities(SetOf({{"q", "", "1/theta1"}, {"r", "", "theta2/theta1"}}), cols);
  ASSERT_FALSE(v.aErrors[0]);
  EXPECT_TRUE(std::isnan(v.aColumns[0][0]));
  EXPECT_DOUBLE_EQ(v.aColumns[0][1], 1.0);
  EXPECT_TRUE(std::isnan(v.aColumns[0][2]));
  EXPECT_DOUBLE_EQ(v.aColumns[0][3], -0.5);
  EXPECT_TRUE(std::isnan(v.aColumns[1][0])); // 0/0
  EXPECT_DOUBLE_EQ(v.aColumns[1][1], 0.0);
}

TEST(Quantities, RefusedFormulasSayWhereAndWhat) {
  struct TCase {
    const char* szFormula;
    int nPosition;   // from 1; 0: no place given
    const char* szName;
  } cases[] = {
      {"2*thetaa1+1", 3, "thetaa1"},  // unknown name, at its first letter
      {"theta1 + L", 10, "L"},        // a constant not defined
      {"sin(theta1", 0, ""},          // missing parenthesis
      {"theta1 = 3", 8, "="},         // would write into the samples
      {"3 +* 2", 4, "*"},             // two operators
      {"", 0, ""},                    // empty
      {"later*2", 1, "later"},        // a quantity defined after this one
  };
  for (const TCase& c : cases) {
    // Each formula is placed before "later", so that referring to "later" counts as a forward
    // reference and is refused.
    TQuantitySet set = SetOf({{"q", "", c.szFormula}, {"later", "", "1"}});
    const TFormulaError e = CheckQuantity(set, 0);
    ASSERT_TRUE(e) << c.szFormula;
    EXPECT_FALSE(e.szText.empty());
    // A case with nPosition 0 checks only the name and the text.
    if (c.nPosition) {
      EXPECT_EQ(e.nPosition, c.nPosition) << c.szFormula << ": " << e.szText;
    }
    EXPECT_EQ(e.szName, c.szName) << c.szFormula << ": " << e.szText;
    if (*c.szName) {
      EXPECT_NE(e.szText.find(c.szName), std::string::npos) << e.szText;
    }
  }
  // Through the evaluation: the entry is left empty, its error given, the others computed, and
  // one that uses it fails with its name.
  const std::vector<double> a = {1, 2, 3};
  TQuantityColumns cols;
  cols.SetSamples(a, a, 0.01);
  // "bad" fails to parse and "uses" depends on it, so the failure passes on and names "bad".
  // "good" is still computed, giving 3 * 2 = 6 at sample 2.
  const TQuantityValues v = EvaluateQuantities(
      SetOf({{"bad", "", "1+"}, {"good", "", "theta1*2"}, {"uses", "", "bad+1"}}), cols);
  EXPECT_TRUE(v.aErrors[0]);
  EXPECT_TRUE(v.aColumns[0].empty());
  EXPECT_FALSE(v.aErrors[1]);
  EXPECT_DOUBLE_EQ(v.aColumns[1][2], 6.0);
  ASSERT_TRUE(v.aErrors[2]);
  EXPECT_EQ(v.aErrors[2].szName, "bad");
}

TEST(Quantities, NamesAreIdentifiersNotTaken) {
  const TQuantitySet set = SetOf({{"Ek", "J", "1"}}, {{"L", 1, "m"}});
  // CheckName returns a true error only when a name is refused. Reserved words, sample names and
  // names already taken are all refused.
  EXPECT_FALSE(CheckName(set, "Ep"));
  EXPECT_FALSE(CheckName(set, "_x2"));
  for (const char* bad : {"", "2x", "a b", "x-y", "Ek", "L", "theta1", "t", "sin", "pi", "_pi"})
    EXPECT_TRUE(CheckName(set, bad)) << bad;
  // Renaming an entry to its own name is no conflict.
  EXPECT_FALSE(CheckName(set, "Ek", 0));
  // With no quantity exempted (-1) and constant 0 exempted, keeping a constant's own name is no
  // conflict either.
  EXPECT_FALSE(CheckName(set, "L", -1, 0));
}

TEST(Quantities, ReadyEntriesEvaluateAndBringTheirConstants) {
  TQuantitySet set;
  set.aConstants.push_back({"L", 0.31, "m"}); // the user's own length is kept
  // Ready entries bring the constants they need. A constant with the same name that is already
  // present keeps its user value, 0.31.
  for (const TReadyQuantity& r : ReadyQuantities()) AddReadyQuantity(set, r);
  ASSERT_EQ(set.aQuantities.size(), ReadyQuantities().size());
  EXPECT_EQ(set.aConstants[0].dValue, 0.31);
  // Added twice: the second gets a name of its own.
  AddReadyQuantity(set, ReadyQuantities()[0]);
  EXPECT_EQ(set.aQuantities.back().szName, "theta1_rad_2");

  TSwing w(600);
  TQuantityColumns cols;
  cols.SetSamples(w.a1, w.a2, w.dt);
  const TQuantityValues v = EvaluateQuantities(set, cols);
  for (std::size_t k = 0; k < set.aQuantities.size(); ++k)
    ASSERT_FALSE(v.aErrors[k]) << set.aQuantities[k].szName << ": " << v.aErrors[k].szText;
  const std::size_t i = 300;
  // The expected columns follow the order of ReadyQuantities: 0 is the angle in radians, 1 is L
  // times it, 3 is the potential term with 0.2 and 9.81, and 4 is column 2 plus column 3.
  const double th = w.a1[i] * M_PI / 180;
  EXPECT_NEAR(v.aColumns[0][i], th, 1e-12);
  EXPECT_NEAR(v.aColumns[1][i], 0.31 * th, 1e-12);
  const double ep = 0.2 * 9.81 * 0.31 * (1 - std::cos(th));
  EXPECT_NEAR(v.aColumns[3][i], ep, 1e-12);
  EXPECT_NEAR(v.aColumns[4][i], v.aColumns[2][i] + ep, 1e-12);
}
