/*
 * Formats numbers for the export files and re-encodes UTF-8 text as Windows-1252 bytes.
 * FormatFixed rounds on the decimal digits that std::to_chars produces, so its output does not
 * depend on printf or the locale. ToWindows1252 decodes one UTF-8 sequence at a time and maps each
 * code point through Encode1252.
 */
#include "files/ExportText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

std::string FormatFixed(double Value, int Decimals, std::string_view DecimalSeparator) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  // A negative decimal count is treated as 0.
  if (Decimals < 0) Decimals = 0;
  // signbit rather than < 0, so -0.0 also takes the sign here; the all-zero check below removes it
  // again.
  bool bNegative = std::signbit(Value);

  // 18 significant digits d1..d18 and E such that |Value| = 0.d1d2... x 10^E.
  std::string szDigits;
  int E = 0;
  if (Value != 0) {
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 17);
    std::string_view sz(buf, size_t(end - buf)); // d.ddddddddddddddddde+XX
    size_t e = sz.find('e');
    // The leading digit and the 17 after the point, with the point itself skipped.
    szDigits = std::string(1, sz[0]) + std::string(sz.substr(2, e - 2));
    int nExp = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' stays for negative
    // exponents.
    std::from_chars(sz.data() + e + (sz[e + 1] == '+' ? 2 : 1), sz.data() + sz.size(), nExp);
    // E counts the digits before the point: 1234.5 has exponent 3, so E = 4.
    E = nExp + 1;
  }

  // Keep the digits down to the last decimal, rounding half away from zero.
  int nKeep = E + Decimals;
  // Below half a unit of the last decimal: 0.0004 with 2 decimals has E = -3 and nKeep = -1, so
  // every digit is dropped and the result is 0.00.
  if (nKeep < 0) {
    szDigits.clear();
  } else if (nKeep < int(szDigits.size())) {
    // Example 0.005 with 2 decimals: E = -2 and nKeep = 0; the first digit, 5, rounds up and
    // leaves no digit, so a 1 is inserted and E becomes -1, giving 0.01.
    bool bUp = szDigits[size_t(nKeep)] >= '5';
    szDigits.resize(size_t(nKeep));
    if (bUp) {
      int i = nKeep - 1;
      // Carry: 9.996 with 2 decimals keeps 999, the 6 rounds up, the 9s become 000, a 1 is
      // prepended and E goes from 1 to 2, giving 10.00.
      while (i >= 0 && szDigits[size_t(i)] == '9')
        szDigits[size_t(i--)] = '0';
      if (i >= 0) {
        ++szDigits[size_t(i)];
      } else {
        szDigits.insert(szDigits.begin(), '1');
        ++E;
      }
    }
  }
  if (szDigits.find_first_not_of('0') == std::string::npos) {
    szDigits.clear();
    bNegative = false; // a value that rounds to zero has no sign
    E = 0;
  }

  // Digit k (0-based) stands for 10^(E-1-k).
  auto digit = [&](int k) {
    return k >= 0 && k < int(szDigits.size()) ? szDigits[size_t(k)] : '0';
  };
  std::string szResult = bNegative ? "-" : "";
  // With E <= 0 there is no integer digit, so a single 0 stands before the separator.
  if (E <= 0)
    szResult += '0';
  else
    for (int k = 0; k < E; ++k)
      szResult += digit(k);
  if (Decimals > 0) {
    szResult += DecimalSeparator;
    // Decimal j is digit E-1+j; indexes before the first kept digit or past the last read as 0,
    // e.g. digits 5 with E = -1 give 0.05.
    for (int j = 1; j <= Decimals; ++j)
      szResult += digit(E - 1 + j);
  }
  return szResult;
}

namespace {

// Code points of the bytes 80..9F in Windows-1252 (0 where the byte is unused).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Encode1252(uint32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252; only the
  // others are searched in the 80..9F table.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == cp) return char(0x80 + i);
  return '?';
}

} // namespace

std::string ToWindows1252(std::string_view szUtf8) {
  std::string out;
  // Each decoded sequence or rejected byte yields exactly one output byte, so the output is never
  // longer than the input.
  out.reserve(szUtf8.size());
  size_t i = 0;
  while (i < szUtf8.size()) {
    unsigned char c = static_cast<unsigned char>(szUtf8[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut short by the end of the text, or with a byte that is not 10xxxxxx, gives one
    // '?' and resumes at the next byte, so the characters after it still decode.
    bool bValid = i + n <= szUtf8.size();
    for (size_t k = 1; bValid && k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(szUtf8[i + k]);
      if ((cc & 0xC0) != 0x80)
        bValid = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!bValid) {
      out += '?';
      ++i;
      continue;
    }
    // Each complete sequence becomes one byte: its code in the page, or '?'.
    out += Encode1252(cp);
    i += n;
  }
  return out;
}
