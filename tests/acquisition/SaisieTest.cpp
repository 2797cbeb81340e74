/*
 * Checks the decimal parser StrToDecimal and its helpers. The parser takes an optional sign,
 * digits and at most one separator, comma or point. It returns 0 on success, -103 for more than
 * one separator, and -102 for a foreign character or for text over 255 bytes. It always overwrites
 * the value, with 0 on failure, and it throws when the integer part goes beyond int32. The helpers
 * count separators, test for ASCII digits, and split text at its separator.
 */
#include "acquisition/Saisie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "acquisition/Errors.h"

namespace {

struct TParseCase {
  std::string szText;
  int32_t nCode;
  double dValue;
};

void PrintTo(const TParseCase& c, std::ostream* os) {
  *os << '"' << c.szText << '"';
}

class StrToDecimalTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(StrToDecimalTest, GivesCodeAndValue) {
  const TParseCase& c = GetParam();
  double dValue = 12345; // must be overwritten in every case
  EXPECT_EQ(StrToDecimal(c.szText, dValue), c.nCode);
  EXPECT_EQ(dValue, c.dValue);
  // Failure paths and "-0" must both yield +0, not -0.
  EXPECT_FALSE(std::signbit(dValue)) << "negative zero";
}

// A lone sign or separator counts as zero with success. The 255-byte case, 246 zeros followed by
// nine ones, passes, while 256 bytes are refused even though all of them are digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToDecimalTest,
    ::testing::Values(
        TParseCase{"12", 0, 12}, TParseCase{"+12", 0, 12}, TParseCase{"2,5", 0, 2.5},
        TParseCase{"2.5", 0, 2.5}, TParseCase{",5", 0, 0.5}, TParseCase{"5,", 0, 5},
        TParseCase{"7", 0, 7}, TParseCase{"0", 0, 0}, TParseCase{"30", 0, 30},
        TParseCase{"0.1", 0, 0.1}, TParseCase{"00012", 0, 12},
        // nine fraction digits: the ninth is dropped, so 9 does not round up
        TParseCase{"1.123456789", 0, 1 + 12345678 / 1e8},
        TParseCase{"0,999999999", 0, 99999999 / 1e8}, TParseCase{"2147483647", 0, 2147483647.0},
        TParseCase{"2147483647.99999999", 0, 2147483647 + 99999999 / 1e8},
        TParseCase{"1.2.3", -103, 0}, TParseCase{"1,2.", -103, 0}, TParseCase{"1e3", -102, 0},
        TParseCase{"5 s", -102, 0}, TParseCase{" 5", -102, 0}, TParseCase{"x", -102, 0},
        TParseCase{"", 0, 0}, TParseCase{"-", 0, 0}, TParseCase{"+", 0, 0}, TParseCase{".", 0, 0},
        TParseCase{",", 0, 0}, TParseCase{"-.", 0, 0}, TParseCase{"-0", 0, 0},
        TParseCase{"+-5", -102, 0}, TParseCase{"--5", -102, 0}, TParseCase{"1.-5", -102, 0},
        TParseCase{"\xC2\xB2", -102, 0},   // a superscript two is no digit
        TParseCase{"1,\xD9\xA3", -102, 0}, // nor an Arabic-Indic three
        TParseCase{std::string(255, '1').replace(0, 246, 246, '0'), 0, 111111111},
        TParseCase{std::string(256, '0'), -102, 0}));

TEST(StrToDecimal, NegativeValues) {
  double d = 0;
  EXPECT_EQ(StrToDecimal("-12", d), 0);
  EXPECT_EQ(d, -12);
  EXPECT_EQ(StrToDecimal("-2,5", d), 0);
  EXPECT_EQ(d, -2.5);
  EXPECT_EQ(StrToDecimal("-,5", d), 0);
  EXPECT_EQ(d, -0.5);
}

// The limit is on the integer part's value, not its length: leading zeros don't count, so
// 2147483648 behind nineteen zeros still raises, and so does -2147483648. The value is zeroed
// before the throw.
TEST(StrToDecimal, IntegerPartBeyond32BitsRaisesNamingTheText) {
  for (const std::string sz :
       {"2147483648", "-2147483648", "99999999999999999999,5", "00000000000000000002147483648"}) {
    double d = 7;
    try {
      StrToDecimal(sz, d);
      ADD_FAILURE() << sz << " did not raise";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(sz), std::string::npos) << e.what();
      EXPECT_EQ(d, 0) << sz;
    }
  }
  static_assert(std::is_base_of_v<std::runtime_error, EConvertError>);
}

// Found by fuzzing: NUL bytes in the text cut the error message short, so it
// no longer showed the text.
TEST(StrToDecimal, ErrorMessageShowsTheWholeTextEvenWithNulBytes) {
  std::ifstream file(std::string(VORLINEX_FIXTURES) + "/saisie/overflow-with-nul-bytes.txt",
                     std::ios::binary);
  // The fixture is read in binary so that the NUL bytes stay in the 31-byte text.
  const std::string szText{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(szText.size(), 31u);
  ASSERT_NE(szText.find('\0'), std::string::npos);
  double d = 7;
  try {
    StrToDecimal(szText, d);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("'2144836721444,4836482147483??47'"), std::string::npos)
        << e.what();
  }
}

// CountSeparators counts commas and points alike. SplitDecimal only splits: it checks no
// characters ("a,b" passes), puts "0" in an empty part and keeps eight fraction digits.
TEST(SaisieHelpers, IsDigitStringCountSeparatorsSplitDecimal) {
  EXPECT_TRUE(IsDigitString("0123456789"));
  EXPECT_FALSE(IsDigitString(""));
  EXPECT_FALSE(IsDigitString("12a"));
  EXPECT_FALSE(IsDigitString("\xEF\xBC\x91")); // a full-width one
  EXPECT_EQ(CountSeparators("1,2.3,"), 3);
  EXPECT_EQ(CountSeparators("123"), 0);

  struct {
    const char* szText;
    const char* szInteger;
    const char* szFraction;
  } cases[] = {{"12.5", "12", "5"},
               {",5", "0", "5"},
               {"5,", "5", "0"},
               {".", "0", "0"},
               {"1.123456789", "1", "12345678"},
               {"a,b", "a", "b"}};
  for (const auto& c : cases) {
    // Both outputs start as junk to show that every call replaces them.
    std::string szI = "junk", szF = "junk";
    EXPECT_EQ(SplitDecimal(c.szText, szI, szF), 0);
    EXPECT_EQ(szI, c.szInteger) << c.szText;
    EXPECT_EQ(szF, c.szFraction) << c.szText;
  }
}

} // namespace
