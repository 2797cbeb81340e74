/*
 * Checks the text helpers behind the exports: FormatFixed writes a double with a fixed number of
 * decimals and a given separator, ToWindows1252 turns UTF-8 into single bytes with "?" for what it
 * cannot map, and TTextFileBuilder ends every line with CR LF.
 */
#include "files/ExportText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Rounding works on the decimal value: ties go away from zero, a result of zero never keeps a
// minus sign, 1e20 is written without an exponent, and zero decimals write no separator.
TEST(FormatFixed, RoundsHalfAwayFromZeroOnTheDecimalForm) {
  struct {
    double v;
    int decimals;
    const char* sep;
    const char* expected;
  } cases[] = {
      {0.25, 1, ".", "0.3"},
      {-0.25, 1, ".", "-0.3"},
      {0.12, 2, ",", "0,12"},
      {2.5, 2, ",", "2,50"},
      {-0.18, 2, ",", "-0,18"},
      {-0.02, 1, ".", "0.0"},
      {-0.004, 2, ".", "0.00"},
      {-0.005, 2, ".", "-0.01"},
      {0.0, 2, ".", "0.00"},
      {-0.0, 1, ".", "0.0"},
      {0.04, 1, ".", "0.0"},
      {0.05, 1, ".", "0.1"},
      {9.9951, 2, ".", "10.00"},
      {99.96, 1, ".", "100.0"},
      {0.5, 0, ".", "1"},
      {-0.4, 0, ".", "0"},
      {1234567.891, 2, ".", "1234567.89"},
      {0.0005, 2, ".", "0.00"},
      {1e20, 1, ".", "100000000000000000000.0"},
      // 1.005 is 1.00499999999999989... in binary; its 18-digit form keeps that.
      {1.005, 2, ".", "1.00"},
      {1.015, 2, ".", "1.01"},
      {1.0151, 2, ".", "1.02"},
      {359.82421875, 1, ".", "359.8"},
      {-360.0, 2, ".", "-360.00"},
  };
  // On failure the value and decimal count are printed.
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.v, c.decimals, c.sep), c.expected) << c.v << " with " << c.decimals;
}

// Values that are not finite become NAN, INF or -INF whatever the decimals and separator.
TEST(FormatFixed, NotANumberAndInfinities) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2, "."), "NAN");
  EXPECT_EQ(FormatFixed(INFINITY, 1, "."), "INF");
  EXPECT_EQ(FormatFixed(-INFINITY, 1, "."), "-INF");
}

// A character outside the code page and each broken UTF-8 byte become one "?".
TEST(ToWindows1252, WesternCharactersAndReplacement) {
  EXPECT_EQ(ToWindows1252("Données"), "Donn\xE9"
                                      "es");
  EXPECT_EQ(ToWindows1252("£2 NOM VAR"), "\xA3"
                                         "2 NOM VAR");
  EXPECT_EQ(ToWindows1252("€ œ ™"), "\x80 \x9C \x99");
  EXPECT_EQ(ToWindows1252("Ω"), "?");
  EXPECT_EQ(ToWindows1252(std::string("a\xFF"
                                      "b")),
            "a?b"); // a broken UTF-8 byte
}

// An empty line still gets its CR LF, so two Line calls give two terminators.
TEST(TextFileBuilder, EveryLineEndsWithCrLf) {
  TTextFileBuilder file;
  file.Line("Données");
  file.Line("");
  EXPECT_EQ(file.Bytes(), "Donn\xE9"
                          "es\r\n\r\n");
}
