/*
 * Checks the helpers that format single values for the tool's CSV and JSON output. A CSV field
 * gets quotes only when a comma, quote or line break is in it, and a JSON string escapes quotes,
 * backslashes and control characters. A number without a finite value becomes an empty CSV field
 * or a JSON null.
 */
#include "vlxtool/OutputFields.h"

#include <gtest/gtest.h>

#include <cmath>

// Inner quotes are doubled inside the added pair, so each quote in the input costs two characters;
// a space or an empty input stays bare.
TEST(OutputFields, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    std::string szIn, szOut;
  } cases[] = {
      {"run 1.vlx", "run 1.vlx"},       {"a,b", "\"a,b\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CsvField(c.szIn), c.szOut) << c.szIn;
}

TEST(OutputFields, JsonStringsEscapeQuotesBackslashesAndControlCharacters) {
  const struct {
    std::string szIn, szOut;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"l1\nl2\r\t", "\"l1\\nl2\\r\\t\""},
      {std::string("bell\x07") + "\x1f", "\"bell\\u0007\\u001f\""},
      {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""}, // UTF-8 passes as it is
  };
  for (const auto& c : cases)
    EXPECT_EQ(JsonString(c.szIn), c.szOut) << c.szIn;
}

TEST(OutputFields, NumbersWithoutAValueAreEmptyInCsvAndNullInJson) {
  EXPECT_EQ(CsvValue(1.5), "1.5");
  EXPECT_EQ(JsonNumber(1.5), "1.5");
  EXPECT_EQ(CsvValue(NAN), "");
  EXPECT_EQ(JsonNumber(NAN), "null");
  EXPECT_EQ(JsonNumber(INFINITY), "null");
  // The unit key is left out when the unit is empty, and "why" appears only when the quantity
  // carries a reason.
  EXPECT_EQ(JsonQuantity(TQuantity::Of(2, 0.25), "s"),
            "{\"value\": 2, \"u\": 0.25, \"unit\": \"s\"}");
  EXPECT_EQ(JsonQuantity(TQuantity::Of(2, 0.25), ""), "{\"value\": 2, \"u\": 0.25}");
  EXPECT_EQ(JsonQuantity(TQuantity::None(TMessage("no crossing")), "s"),
            "{\"value\": null, \"u\": null, \"unit\": \"s\", \"why\": \"no crossing\"}");
  // Without a value and without a reason: nothing to say why.
  EXPECT_EQ(JsonQuantity(TQuantity{}, ""), "{\"value\": null, \"u\": null}");
}
