/*
 * Parses decimal text typed by the user. StrToDecimal strips one sign and counts the separators.
 * With none, the whole text must be digits; with one, SplitDecimal supplies integer and fraction
 * parts that must both be digits. DigitValue then computes each part. Bad text comes back as a
 * negative code with value 0, while an integer part beyond 32 bits throws EConvertError showing
 * the text with control characters replaced.
 */
#include "acquisition/Saisie.h"

#include <limits>

#include "acquisition/Errors.h"
#include "base/Message.h"

namespace {

bool IsSeparator(char c) {
  return c == ',' || c == '.';
}

// The text as the error message shows it: a control character (a NUL above
// all, which would end the message early) becomes '?'.
std::string Printable(std::string_view text) {
  std::string sz(text);
  for (char& c : sz)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return sz;
}

// Value of a digit string; beyond 2147483647 it is no 32-bit integer and the
// conversion fails, naming the whole text the user typed.
int32_t DigitValue(std::string_view digits, std::string_view text) {
  int64_t nValue = 0;
  for (char c : digits) {
    nValue = nValue * 10 + (c - '0');
    // Checked after each digit in 64 bits, which cannot overflow: "2147483648" throws at its last
    // digit.
    if (nValue > std::numeric_limits<int32_t>::max())
      throw EConvertError(
          Message(QT_TRANSLATE_NOOP("Messages", "'%1' is not a valid number: '%2' is larger than "
                                                "2147483647"),
                  {Printable(text), digits}));
  }
  return static_cast<int32_t>(nValue);
}

// Indexed by the fraction's length, which SplitDecimal keeps between 1 and 8.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

} // namespace

bool IsDigitString(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int32_t CountSeparators(std::string_view text) {
  int32_t n = 0;
  for (char c : text)
    if (IsSeparator(c)) ++n;
  return n;
}

int32_t SplitDecimal(std::string_view text, std::string& integerText, std::string& fractionText) {
  const std::size_t p = text.find_first_of(",.");
  // ".5" gives the integer part "0".
  integerText = p == 0 ? std::string("0") : std::string(text.substr(0, p));
  // "5." gives the fraction "0", since the separator is the last character.
  fractionText = p + 1 >= text.size() ? std::string("0") : std::string(text.substr(p + 1));
  // "1.123456789" keeps the fraction "12345678".
  if (fractionText.size() > 8) fractionText.resize(8);
  return 0;
}

int32_t StrToDecimal(std::string_view text, double& value) {
  int32_t nCode = kSaisieOk;
  double dSign = 1;
  value = 0;
  const std::string_view full = text;
  if (text.size() > kSaisieMaxLength) {
    nCode = kSaisieBadChar;
  } else if (text.size() == 1) {
    const char c = text[0];
    // A lone sign or separator is accepted and gives 0.
    if (c >= '0' && c <= '9')
      value = c - '0';
    else if (c != '+' && c != '-' && !IsSeparator(c))
      nCode = kSaisieBadChar;
  } else if (text.size() >= 2) {
    // Only one sign is stripped, so "--1" fails as a bad character.
    if (text[0] == '-') {
      text.remove_prefix(1);
      dSign = -1;
    } else if (text[0] == '+') {
      text.remove_prefix(1);
    }
    const int32_t nSeparators = CountSeparators(text);
    if (nSeparators == 0) {
      if (IsDigitString(text))
        value = DigitValue(text, full);
      else
        nCode = kSaisieBadChar;
    } else if (nSeparators == 1) {
      std::string szInteger, szFraction;
      SplitDecimal(text, szInteger, szFraction);
      // For "3,25" this is 3 + 25 / 100 = 3.25; "-." gives 0 + 0 / 10.
      if (IsDigitString(szInteger) && IsDigitString(szFraction))
        value = DigitValue(szInteger, full) +
                DigitValue(szFraction, full) / kPowersOfTen[szFraction.size()];
      else
        nCode = kSaisieBadChar;
    } else {
      // "1.2.3" lands here.
      nCode = kSaisieManySeparators;
    }
  }
  // An empty text matches no branch and returns kSaisieOk with value 0.
  if (nCode < 0)
    value = 0;
  else
    value = dSign * value + 0.0; // + 0.0 turns -0 (from "-0" or "-.") into 0
  return nCode;
}
