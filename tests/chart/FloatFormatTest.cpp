/*
 * Tests FloatToStrF, which writes a long double in the general, exponent, fixed, number or
 * currency form under a precision and a digit count. It also tests CurrencyFormatsFromSamples,
 * which reads the currency pattern numbers out of sample strings. Output depends on process-wide
 * format settings, so the fixture resets them before and after each test. Tests that need other
 * separators or currency layouts install a TFormatSettings of their own. Most checks are rows of
 * value, form, precision, digits and expected text, run through CheckTable.
 */
#include "chart/FloatFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Every test starts from the defaults and leaves them so for the other test files.
class FloatFormatTest : public ::testing::Test {
protected:
  // The settings are global, so a test that changes them must not leak into the next; TearDown
  // runs even after a failed assertion.
  void SetUp() override { SetFormatSettings(TFormatSettings{}); }
  void TearDown() override { SetFormatSettings(TFormatSettings{}); }
};

// One row: the inputs of FloatToStrF and the exact text it must return.
struct TCase {
  long double Value;
  TFloatFormat Format;
  int Precision;
  int Digits;
  const char* Expected;
};

// Checks every row and carries on after a mismatch; the message names the row's inputs, with the
// value streamed as a double.
void CheckTable(const std::initializer_list<TCase>& cases) {
  for (const TCase& c : cases)
    EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Expected)
        << "value " << static_cast<double>(c.Value) << " format " << int(c.Format) << " precision "
        << c.Precision << " digits " << c.Digits;
}

TEST_F(FloatFormatTest, DocumentedExamples) {
  CheckTable({
      {2.75, ffFixed, 2, 2, "2.80"},      // the precision limits the digits, then padding
      {12345, ffFixed, 4, 2, "1.235E04"}, // five integer digits exceed precision 4
      {100, ffFixed, 4, 3, "100.000"},
      {0.5, ffGeneral, 4, 0, "0.5"},
      {-300, ffGeneral, 3, 0, "-300"},
      {1000, ffGeneral, 3, 1, "1E3"},
      {1.5e-4, ffGeneral, 4, 0, "0.00015"},
      {1.5e-5, ffGeneral, 4, 0, "1.5E-5"},
      {0, ffGeneral, 4, 0, "0"},
      {0, ffFixed, 4, 2, "0.00"},
      {-0.4, ffFixed, 4, 0, "0"},     // rounded to nothing: no minus sign
      {2.75, ffGeneral, 1, 0, "2.8"}, // precision 1 behaves as 2
  });
  // Precisions above 18 give the same text as 18; for a double, those 18 digits show the binary
  // value of one third rather than repeating threes.
  const long double third = 1.0L / 3.0L;
  EXPECT_EQ(FloatToStrF(third, ffGeneral, 20, 0), FloatToStrF(third, ffGeneral, 18, 0));
  EXPECT_EQ(FloatToStrF(1.0 / 3.0, ffGeneral, 20, 0), "0.333333333333333315");
}

TEST_F(FloatFormatTest, CommaSeparator) {
  // The comma replaces the point in every form, including in front of the exponent.
  SetDecimalSeparator(",");
  CheckTable({
      {2.5, ffGeneral, 4, 0, "2,5"},
      {-0.125, ffFixed, 4, 3, "-0,125"},
      {1.5e-5, ffGeneral, 4, 0, "1,5E-5"},
      {1234.5, ffExponent, 4, 2, "1,235E+03"},
  });
  // The change can be read back through GetFormatSettings until TearDown resets it.
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",");
}

// Only the last kept digit is rounded, and a tie goes away from zero for both signs; whether a
// value is a tie depends on its binary value.
TEST_F(FloatFormatTest, LastKeptDigitRoundsHalfAwayFromZero) {
  CheckTable({
      {2.5, ffFixed, 18, 0, "3"},
      {-2.5, ffFixed, 18, 0, "-3"},
      {0.125, ffFixed, 4, 2, "0.13"}, // exact in binary: a true half
      {-0.125, ffFixed, 4, 2, "-0.13"},
      {1.45, ffFixed, 4, 1, "1.4"}, // the double lies just below 1.45
      {12345, ffGeneral, 4, 0, "1.235E4"},
      {9.96, ffFixed, 4, 1, "10.0"},   // carry into a new integer digit
      {99999, ffGeneral, 4, 0, "1E5"}, // carry that pushes E past the precision
      {0.006, ffFixed, 4, 2, "0.01"},  // the cut falls before the first digit
      {0.004, ffFixed, 4, 2, "0.00"},
      {-0.004, ffFixed, 4, 2, "0.00"},
      {-0.00005, ffFixed, 4, 4, "-0.0001"},
      {3.14159, ffGeneral, 4, 0, "3.142"},
  });
}

// Digits set the places after the point, held to 0 ... 18; values too large for the fixed form
// switch to E notation, and values too small round to zeros.
TEST_F(FloatFormatTest, ZeroPaddingAndNotationLimits) {
  CheckTable({
      {0.05, ffFixed, 4, 3, "0.050"},
      {1.5e-4, ffFixed, 4, 6, "0.000150"},
      {1200, ffGeneral, 4, 0, "1200"},     // integer digits padded with zeros
      {1234, ffGeneral, 4, 0, "1234"},     // E equal to the precision stays fixed
      {0.0001, ffGeneral, 4, 0, "0.0001"}, // E = -3 stays fixed
      {0.00001, ffGeneral, 4, 0, "1E-5"},
      {0.5, ffFixed, 4, 25, "0.500000000000000000"}, // digits clamped to 18
      {123.456, ffFixed, 4, -2, "123"},
      {1e300, ffFixed, 4, 2, "1E300"},
      {1e-300, ffFixed, 4, 2, "0.00"},
      {1e4000L, ffGeneral, 4, 0, "1E4000"}, // beyond the 64-bit range
  });
}

// For ffGeneral the digit count is the least number of exponent digits, counting as 0 above 4;
// ffExponent writes a signed exponent and precision significant mantissa digits.
TEST_F(FloatFormatTest, ExponentDigits) {
  CheckTable({
      {1.5e-5, ffGeneral, 4, 3, "1.5E-005"},
      {1.5e-5, ffGeneral, 4, 5, "1.5E-5"}, // more than 4 counts as 0
      {1.5e5, ffGeneral, 4, 4, "1.5E0005"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {0.00012, ffExponent, 3, 0, "1.20E-4"},
      {-1, ffExponent, 2, 1, "-1.0E+0"},
      {7, ffExponent, 5, 7, "7.0000E+0"},
      {0, ffExponent, 4, 2, "0.000E+00"},
  });
}

TEST_F(FloatFormatTest, NotANumberAndInfinityInEveryKind) {
  // Not-a-number is written without a sign even when negated, while infinity keeps its sign.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency}) {
    EXPECT_EQ(FloatToStrF(nan, f, 4, 2), "NAN");
    EXPECT_EQ(FloatToStrF(-nan, f, 4, 2), "NAN");
    EXPECT_EQ(FloatToStrF(inf, f, 4, 2), "INF");
    EXPECT_EQ(FloatToStrF(-inf, f, 4, 2), "-INF");
  }
}

TEST_F(FloatFormatTest, NegativeZeroHasNoSign) {
  CheckTable({
      {-0.0L, ffGeneral, 4, 0, "0"},
      {-0.0L, ffFixed, 4, 2, "0.00"},
      {-0.0L, ffNumber, 4, 1, "0.0"},
      {-0.0L, ffExponent, 3, 2, "0.00E+00"},
      {-0.0L, ffCurrency, 4, 2, "$0.00"},
  });
}

TEST_F(FloatFormatTest, NumberGroupsThousands) {
  CheckTable({
      {1234567.891, ffNumber, 10, 2, "1,234,567.89"},
      {123, ffNumber, 4, 2, "123.00"},
      {-1234.5, ffNumber, 6, 1, "-1,234.5"},
      {100000, ffNumber, 6, 0, "100,000"},
      {0.5, ffNumber, 4, 2, "0.50"},
  });
  // An empty thousand separator turns grouping off; a separator of several bytes is inserted
  // whole.
  TFormatSettings s;
  s.ThousandSeparator = "";
  SetFormatSettings(s);
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 10, 2), "1234567.89");
  s.ThousandSeparator = "\u202f"; // several bytes of UTF-8
  s.DecimalSeparator = ",";
  SetFormatSettings(s);
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 10, 2), "1\u202f234\u202f567,89");
}

TEST_F(FloatFormatTest, CurrencyPatterns) {
  CheckTable({
      {1234.5, ffCurrency, 6, 2, "$1,234.50"},
      {-1234.5, ffCurrency, 6, 2, "($1,234.50)"},
      {-0.001, ffCurrency, 4, 2, "$0.00"}, // rounds to zero: the positive pattern
  });
  // CurrencyFormat 3 puts the symbol after a space, and NegCurrFormat 8 puts the minus in front of
  // that layout.
  TFormatSettings s;
  s.DecimalSeparator = ",";
  s.ThousandSeparator = " ";
  s.CurrencyString = "\u20ac";
  s.CurrencyFormat = 3;
  s.NegCurrFormat = 8;
  SetFormatSettings(s);
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 6, 2), "1 234,50 \u20ac");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 6, 2), "-1 234,50 \u20ac");
  // The expected text of -1 for each of the 16 negative patterns, indexed by NegCurrFormat.
  const char* negative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                            "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
  // The positive layouts for CurrencyFormat 0 ... 3.
  const char* positive[] = {"$1", "1$", "$ 1", "1 $"};
  for (int i = 0; i < 16; ++i) {
    // Each pattern starts again from the defaults, so only the two pattern numbers differ.
    s = TFormatSettings{};
    s.NegCurrFormat = i;
    s.CurrencyFormat = i % 4;
    SetFormatSettings(s);
    EXPECT_EQ(FloatToStrF(-1, ffCurrency, 4, 0), negative[i]) << "pattern " << i;
    EXPECT_EQ(FloatToStrF(1, ffCurrency, 4, 0), positive[i % 4]) << "pattern " << i % 4;
  }
  // Too large for the fixed layout: written in the general form, without the symbol.
  SetFormatSettings(TFormatSettings{});
  EXPECT_EQ(FloatToStrF(123456, ffCurrency, 4, 2), "1.235E05");
}

} // namespace

namespace {

// Each row gives a positive and a negative sample of 1 in some regional layout, the symbol, and
// the pattern numbers the samples must yield; some samples use spacing and marks beyond plain
// ASCII.
TEST(CurrencyFormatsTest, ReadFromRegionalSamples) {
  const struct {
    const char* Positive;
    const char* Negative;
    const char* Symbol;
    int Format, NegFormat;
  } cases[] = {
      {"$1.00", "-$1.00", "$", 0, 1},
      {"$1.00", "($1.00)", "$", 0, 0},
      {"1,00\u00a0\u20ac", "-1,00\u00a0\u20ac", "\u20ac", 3, 8},
      {"\u20ac\u00a01,00", "\u20ac\u00a0-1,00", "\u20ac", 2, 12},
      {"CHF\u00a01.00", "CHF-1.00", "CHF", 2, 2},
      {"1,00\u00a0kr", "\u22121,00\u00a0kr", "kr", 3, 8},
      {"1.234,56\u00a0\u20ac", "-1.234,56\u00a0\u20ac", "\u20ac", 3, 8},
      {"\u200f1.00\u00a0\u20aa", "\u200f-1.00\u00a0\u20aa", "\u20aa", 3, 8},
  };
  for (const auto& c : cases) {
    // Both outputs start at -1, so a call that writes nothing cannot pass.
    int f = -1, neg = -1;
    ASSERT_TRUE(CurrencyFormatsFromSamples(c.Positive, c.Negative, c.Symbol, f, neg)) << c.Positive;
    EXPECT_EQ(f, c.Format) << c.Positive;
    EXPECT_EQ(neg, c.NegFormat) << c.Negative;
  }
}

TEST(CurrencyFormatsTest, UnknownLayoutLeavesTheNumbers) {
  // The outputs start at 7 and 9, so the test can see that a failed call leaves both untouched.
  int f = 7, neg = 9;
  // Text left over after the symbol, a sample without the symbol and an empty symbol all fail.
  EXPECT_FALSE(CurrencyFormatsFromSamples("1.00 USD extra", "-1.00", "USD", f, neg));
  EXPECT_FALSE(CurrencyFormatsFromSamples("1.00", "-1.00", "$", f, neg)); // no symbol
  EXPECT_FALSE(CurrencyFormatsFromSamples("$1.00", "-$1.00", "", f, neg));
  EXPECT_EQ(f, 7);
  EXPECT_EQ(neg, 9);
}

} // namespace
