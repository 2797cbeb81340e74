/*
 * Writes doubles for messages, and never throws.
 */
#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::string FormatNumber(double d, int nDigits) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, nDigits);
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  // A negative zero comes out of to_chars as "-0" and is shown as "0".
  return s == "-0" ? "0" : s;
}
