#include "analysis/QuantityText.h"

#include "base/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {

// d rounded to nDecimals places (to tens, hundreds... when negative), "-" dropped from a zero.
std::string Fixed(double d, int nDecimals, const std::string& szDecimal) {
  if (nDecimals < 0) {
    const double dPlace = std::pow(10.0, -nDecimals);
    d = std::round(d / dPlace) * dPlace;
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, nDecimals), d);
  std::string s(buf);
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  const auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, szDecimal);
  return s;
}

std::string Number(double d, const std::string& szDecimal) {
  std::string s = FormatNumber(d, 5);
  const auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, szDecimal);
  return s;
}

} // namespace

std::string ValueWithUncertainty(const TQuantity& q, const std::string& szDecimal) {
  if (!q.Known()) return q.WhyNot.Empty() ? "-" : "- (" + q.WhyNot.Text(szDecimal) + ")";
  if (!std::isfinite(q.dUncertainty) || q.dUncertainty <= 0) return Number(q.dValue, szDecimal);
  // Places that leave two significant digits of the uncertainty once rounded: 0.0996 has three
  // before rounding (99.6 thousandths) but rounds to 0.10, two at the hundredths.
  int nDecimals = 1 - static_cast<int>(std::floor(std::log10(q.dUncertainty)));
  const double dDigits = std::round(q.dUncertainty * std::pow(10.0, nDecimals));
  if (dDigits >= 100)
    --nDecimals;
  else if (dDigits < 10)
    ++nDecimals;
  return Fixed(q.dValue, nDecimals, szDecimal) + " \u00B1 " +
         Fixed(q.dUncertainty, nDecimals, szDecimal);
}
