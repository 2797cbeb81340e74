#include "analysis/QuantityText.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
  double dValue, dUncertainty;
  const char* szDecimal;
  const char* szText;
};

// Worked by hand: the uncertainty rounded to two significant digits, the value to its place.
TEST(QuantityTextTest, UncertaintyHasTwoSignificantDigitsAndTheValueItsPlace) {
  const TCase cases[] = {
      {1.23456, 0.0996, ".", "1.23 \u00B1 0.10"},   // 0.0996 rounds up to the next decade
      {1.23456, 0.0994, ".", "1.235 \u00B1 0.099"}, // just below: stays in its decade
      {1.25, 0.00999, ".", "1.250 \u00B1 0.010"},   // 0.00999 rounds to 0.010
      {1.50123, 0.00042, ".", "1.50123 \u00B1 0.00042"},
      {2.5, 0.001, ".", "2.5000 \u00B1 0.0010"}, // an exact power of ten
      {2, 1, ".", "2.0 \u00B1 1.0"},
      {123.4, 9.96, ".", "123 \u00B1 10"},    // to units
      {1234.5, 150, ".", "1230 \u00B1 150"},  // to tens
      {1234.5, 996, ".", "1200 \u00B1 1000"}, // to hundreds
      {-0.004, 0.5, ".", "0.00 \u00B1 0.50"}, // no "-0.00"
      {-3.14159, 0.012, ".", "-3.142 \u00B1 0.012"},
      {1.23456, 0.0996, ",", "1,23 \u00B1 0,10"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ValueWithUncertainty(TQuantity::Of(c.dValue, c.dUncertainty), c.szDecimal), c.szText)
        << c.dValue << " +- " << c.dUncertainty;
}

TEST(QuantityTextTest, WithoutUncertaintyTheValueHasFiveSignificantDigits) {
  EXPECT_EQ(ValueWithUncertainty(TQuantity::Of(1.234567, 0)), "1.2346");
  EXPECT_EQ(ValueWithUncertainty(TQuantity::Of(1.234567, NO_VALUE), ","), "1,2346");
}

TEST(QuantityTextTest, AnUnknownQuantityIsADashWithItsReason) {
  EXPECT_EQ(ValueWithUncertainty(TQuantity{}), "-");
  EXPECT_EQ(ValueWithUncertainty(TQuantity::None(TMessage("no crossing"))), "- (no crossing)");
}

} // namespace
