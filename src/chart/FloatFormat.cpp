/*
 * Turns long double values into display text in five kinds, under one program-wide settings
 * record. FloatToStrF rounds the value once into a TDecimal with ToDecimal. It then hands that to
 * General, ExponentForm or FixedBody, and Currency wraps a fixed body in the chosen symbol
 * pattern. The settings are read at each call, so a change takes effect on the next text written.
 * CurrencyFormatsFromSamples works the other way round, reducing sample amounts to the patterns'
 * alphabet.
 */
#include "chart/FloatFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Default-constructed, so it holds the header's defaults until set; every formatting function
// reads it.
TFormatSettings gSettings;

// Value = 0.d1d2... x 10^E, with no trailing zeros; zero has no digits and E = 0.
struct TDecimal {
  bool bNegative = false;
  int E = 0;
  std::string szDigits;
};

// Far more digits than a long double holds exactly at the cut positions used here (at most 18
// significant digits), so deciding "half or more" on this string is deciding it on the value.
constexpr int kExactDigits = 40;

// Keeps at most nMaxSig significant digits and, when nDecimals >= 0, at most nDecimals places
// after the decimal point; the last kept digit is rounded half away from zero.
TDecimal ToDecimal(long double Value, int nMaxSig, int nDecimals) {
  TDecimal d;
  if (Value == 0) return d;
  char buf[kExactDigits + 16];
  // With kExactDigits - 1 decimals, %Le writes one digit before the point and the rest after, 40
  // significant digits in all, then "e" and the exponent.
  std::snprintf(buf, sizeof buf, "%.*Le", kExactDigits - 1, std::fabs(Value));
  std::string all;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') all += *p;
  const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  // Scientific form has one digit before the point, so the 0.d1d2 form needs one more power: 123.4
  // gives "1.234...e+02", so E = 3.
  d.E = exponent + 1;

  int nKeep = nMaxSig;
  // Decimals cut the kept digits at E + nDecimals: 123.456 with 2 decimals keeps 5 digits, 12345,
  // and the digit after them rounds this up to 12346.
  if (nDecimals >= 0) nKeep = std::min(nKeep, d.E + nDecimals);
  // A negative count means the value lies wholly below the last decimal asked for, as 0.0004 with
  // 2 decimals (E = -3), so the result is zero. With a count of zero the first digit alone
  // decides: 0.6 with no decimals becomes the carried "1" with E = 1.
  if (nKeep < 0) return TDecimal{};
  std::string kept = all.substr(0, static_cast<size_t>(nKeep));
  if (all[static_cast<size_t>(nKeep)] >= '5') {
    int i = nKeep - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
      kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1'); // carried past the first digit: one more integer digit
      ++d.E;
    }
  }
  while (!kept.empty() && kept.back() == '0')
    kept.pop_back();
  if (kept.empty()) return TDecimal{}; // rounded to zero: no minus sign
  d.szDigits = kept;
  d.bNegative = Value < 0;
  return d;
}

std::string Exponent(int nValue, int nMinDigits, bool bPlusSign) {
  // More than four minimum digits is treated as none.
  if (nMinDigits > 4) nMinDigits = 0;
  std::string digits = std::to_string(std::abs(nValue));
  if (static_cast<int>(digits.size()) < nMinDigits)
    digits.insert(0, static_cast<size_t>(nMinDigits) - digits.size(), '0');
  std::string sign = nValue < 0 ? "-" : (bPlusSign ? "+" : "");
  return "E" + sign + digits;
}

std::string General(const TDecimal& d, int nPrecision, int nDigits) {
  const std::string& sep = gSettings.DecimalSeparator;
  const std::string& s = d.szDigits;
  std::string out = d.bNegative ? "-" : "";
  // Plain notation covers E = -3 (0.000123) up to E = nPrecision integer digits; integer places
  // past the kept digits are written as zeros. Zero has E = 0 and no digits, giving "0".
  if (d.E >= -3 && d.E <= nPrecision) {
    if (d.E <= 0) {
      out += "0";
      if (!s.empty()) out += sep + std::string(static_cast<size_t>(-d.E), '0') + s;
    } else {
      const size_t nInt = static_cast<size_t>(d.E);
      std::string intPart = s.substr(0, std::min(nInt, s.size()));
      intPart.append(nInt - intPart.size(), '0');
      out += intPart;
      if (s.size() > nInt) out += sep + s.substr(nInt);
    }
    return out;
  }
  // Otherwise one digit goes before the separator, with the exponent lowered by one and no plus
  // sign: 1.5e20 at precision 15 has E = 21 and gives "1.5E20" when nDigits is at most 2.
  out += s.substr(0, 1);
  if (s.size() > 1) out += sep + s.substr(1);
  return out + Exponent(d.E - 1, nDigits, false);
}

std::string ExponentForm(const TDecimal& d, int nPrecision, int nDigits) {
  std::string s = d.szDigits;
  // Only pads, since ToDecimal returned at most nPrecision digits: 123.4 at precision 4 with 3
  // exponent digits gives "1.234E+002".
  s.resize(static_cast<size_t>(nPrecision), '0');
  std::string out = d.bNegative ? "-" : "";
  out += s.substr(0, 1) + gSettings.DecimalSeparator + s.substr(1);
  // A zero has no digit to place; its exponent is written as 0 rather than -1.
  return out + Exponent(d.szDigits.empty() ? 0 : d.E - 1, nDigits, true);
}

// Integer and decimal parts of the fixed kinds, without sign.
std::string FixedBody(const TDecimal& d, int nDigits, bool bGroup) {
  const std::string& s = d.szDigits;
  std::string intPart = "0";
  if (d.E > 0) {
    const size_t nInt = static_cast<size_t>(d.E);
    intPart = s.substr(0, std::min(nInt, s.size()));
    intPart.append(nInt - intPart.size(), '0');
  }
  if (bGroup && !gSettings.ThousandSeparator.empty()) {
    std::string grouped;
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
      // A separator goes before each digit whose count of digits remaining is a multiple of three:
      // "1234567" becomes "1,234,567".
      if (i > 0 && (n - i) % 3 == 0) grouped += gSettings.ThousandSeparator;
      grouped += intPart[i];
    }
    intPart = grouped;
  }
  if (nDigits <= 0) return intPart;
  std::string decimals;
  // A negative E puts its leading zeros after the point: 0.05 with 3 decimals has E = -1 and
  // digits "5", giving "050".
  if (d.E < 0) decimals.assign(static_cast<size_t>(-d.E), '0');
  const size_t nIntDigits = static_cast<size_t>(std::max(d.E, 0));
  if (s.size() > nIntDigits) decimals += s.substr(nIntDigits);
  decimals.resize(static_cast<size_t>(nDigits), '0');
  return intPart + gSettings.DecimalSeparator + decimals;
}

const char* const kPositivePatterns[] = {"$n", "n$", "$ n", "n $"};
const char* const kNegativePatterns[] = {"($n)", "-$n",  "$-n",   "$n-",  "(n$)", "-n$",
                                         "n-$",  "n$-",  "-n $",  "-$ n", "n $-", "$ n-",
                                         "$ -n", "n- $", "($ n)", "(n $)"};

// A sample amount reduced to the patterns' alphabet: the symbol becomes "$", the digits with
// their separators "n", any space " " and any minus sign "-"; direction marks are dropped.
std::string PatternOf(std::string text, const std::string& symbol) {
  // Only the first occurrence is replaced; an empty or absent symbol yields an empty pattern,
  // which matches no table entry.
  const size_t at = symbol.empty() ? std::string::npos : text.find(symbol);
  if (at == std::string::npos) return {};
  text.replace(at, symbol.size(), "$");
  const std::pair<const char*, const char*> replacements[] = {
      {"\u00a0", " "}, {"\u202f", " "}, {"\u2009", " "}, {"\u2212", "-"},
      {"\u200e", ""},  {"\u200f", ""},  {"\u061c", ""},
  };
  for (const auto& [from, to] : replacements)
    for (size_t i; (i = text.find(from)) != std::string::npos;)
      text.replace(i, std::string(from).size(), to);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const bool bDigit = ch >= '0' && ch <= '9';
    // A point, comma or apostrophe joins the number only after a digit, so "1.00" collapses to one
    // "n" while a leading separator is kept: "(€1.00)" with symbol "€" becomes "($n)", entry 0.
    const bool bSeparator =
        (ch == '.' || ch == ',' || ch == '\'') && !out.empty() && out.back() == 'n';
    if (bDigit || bSeparator) {
      if (out.empty() || out.back() != 'n') out += 'n';
    } else {
      out += ch;
    }
  }
  return out;
}

template <size_t N> int Find(const char* const (&table)[N], const std::string& pattern) {
  for (size_t i = 0; i < N; ++i)
    if (pattern == table[i]) return static_cast<int>(i);
  return -1;
}

std::string Currency(const std::string& n, bool bNegative) {
  const int f = bNegative ? gSettings.NegCurrFormat : gSettings.CurrencyFormat;
  // Out-of-range placement numbers fall back to entry 0. The body has no sign, so for negatives
  // the pattern supplies the minus or the parentheses.
  const char* pattern = bNegative ? kNegativePatterns[f >= 0 && f < 16 ? f : 0]
                                  : kPositivePatterns[f >= 0 && f < 4 ? f : 0];
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '$')
      out += gSettings.CurrencyString;
    else if (*p == 'n')
      out += n;
    else
      out += *p;
  }
  return out;
}

} // namespace

bool CurrencyFormatsFromSamples(const std::string& Positive, const std::string& Negative,
                                const std::string& Symbol, int& CurrencyFormat,
                                int& NegCurrFormat) {
  const int nPositive = Find(kPositivePatterns, PatternOf(Positive, Symbol));
  const int nNegative = Find(kNegativePatterns, PatternOf(Negative, Symbol));
  // Both outputs are written only when both samples match.
  if (nPositive < 0 || nNegative < 0) return false;
  CurrencyFormat = nPositive;
  NegCurrFormat = nNegative;
  return true;
}

const TFormatSettings& GetFormatSettings() {
  return gSettings;
}

void SetFormatSettings(const TFormatSettings& Settings) {
  gSettings = Settings;
}

void SetDecimalSeparator(const std::string& Separator) {
  gSettings.DecimalSeparator = Separator;
}

std::string FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  // NaN and infinities are answered before any clamping, in text that ignores the settings.
  Precision = std::clamp(Precision, 2, 18);

  const bool bFixedKind = Format == ffFixed || Format == ffNumber || Format == ffCurrency;
  const int nDecimals = std::clamp(Digits, 0, 18);
  // Non-fixed kinds pass -1, so only Precision bounds their digits and Digits means minimum
  // exponent digits.
  const TDecimal d = ToDecimal(Value, Precision, bFixedKind ? nDecimals : -1);

  if (Format == ffExponent) return ExponentForm(d, Precision, Digits);
  // A fixed kind whose integer part needs more than Precision digits falls back to the general
  // form, here always exponent notation: 1e20 at precision 15 in ffFixed.
  if (!bFixedKind || d.E > Precision) return General(d, Precision, Digits);
  std::string body = FixedBody(d, nDecimals, Format != ffFixed);
  if (Format == ffCurrency) return Currency(body, d.bNegative);
  return d.bNegative ? "-" + body : body;
}
