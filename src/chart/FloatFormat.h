// The one conversion of reals into the texts people read (axes, readouts, printouts), and the
// program-wide number settings it follows. Plain C++: the main window fills the settings from
// the regional settings once at start-up; files and exports change the decimal separator.
#pragma once

#include <cstdint>
#include <string>

enum TFloatFormat : std::uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

struct TFormatSettings {
  // Strings rather than chars: regional separators may be several bytes of UTF-8
  // (a narrow no-break space groups thousands in several languages).
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ","; // empty: no grouping
  std::string CurrencyString = "$";
  // Placement of the symbol around the amount n of a positive value:
  // 0 "$n", 1 "n$", 2 "$ n", 3 "n $".
  int CurrencyFormat = 0;
  // Placement for a negative value:
  //  0 "($n)"  1 "-$n"  2 "$-n"  3 "$n-"  4 "(n$)"  5 "-n$"  6 "n-$"  7 "n$-"
  //  8 "-n $"  9 "-$ n" 10 "n $-" 11 "$ n-" 12 "$ -n" 13 "n- $" 14 "($ n)" 15 "(n $)"
  int NegCurrFormat = 0;
};

// The settings in force; they start as the defaults above.
const TFormatSettings& GetFormatSettings();
void SetFormatSettings(const TFormatSettings& Settings);
// Files and exports switch only the decimal separator ("." or ",") and leave it so.
void SetDecimalSeparator(const std::string& Separator);

// The placement numbers of the currency patterns above, read from how the regional settings
// write one positive and one negative amount with their symbol (for example "1,00 €" and
// "-1,00 €" give 3 and 8). False, with both numbers left alone, for a layout that is none of
// the table's.
bool CurrencyFormatsFromSamples(const std::string& Positive, const std::string& Negative,
                                const std::string& Symbol, int& CurrencyFormat, int& NegCurrFormat);

// Value written in the given kind: Precision significant digits at most (clamped to 2 ... 18),
// Digits decimals for the fixed kinds, or the least number of exponent digits for the others.
std::string FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits);
