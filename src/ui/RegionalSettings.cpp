/*
 * Derives the program's number and currency format settings from a Qt locale. The currency
 * patterns are read back from how the locale itself formats 1 and -1: Layout finds where the
 * symbol stands relative to the digits and whether a space separates them, and PositiveFormat and
 * NegativeFormat map that layout to a pattern number.
 */
#include "ui/RegionalSettings.h"

namespace {

// Where the symbol stands around the amount in a formatted value, and whether a space
// separates them; the amount is found as the run of digits and separators.
struct TCurrencyLayout {
  bool bSymbolFirst = true;
  bool bSpace = false;
  QString szBefore; // text before the amount, symbol removed
  QString szAfter;  // text after the amount, symbol removed
};

// Example "1,00 €": digits run from 0 to 3 and the symbol is at 5, so the symbol follows; after is
// " €", nAt is 1, the space before the symbol sets bSpace, and removing the symbol leaves nothing
// in szAfter.
TCurrencyLayout Layout(const QString& text, const QString& symbol) {
  TCurrencyLayout layout;
  int nSymbol = text.indexOf(symbol);
  int nFirst = -1, nLast = -1;
  for (int i = 0; i < text.size(); ++i)
    if (text[i].isDigit()) {
      if (nFirst < 0) nFirst = i;
      nLast = i;
    }
  // Without a digit or without the symbol the default layout is returned: symbol first, no space.
  if (nFirst < 0 || nSymbol < 0) return layout;
  layout.bSymbolFirst = nSymbol < nFirst;
  QString before = text.left(nFirst);
  QString after = text.mid(nLast + 1);
  if (layout.bSymbolFirst) {
    // Both an ordinary space and a no-break space count as the separating space.
    layout.bSpace = before.mid(nSymbol + symbol.size()).contains(QChar(' ')) ||
                    before.mid(nSymbol + symbol.size()).contains(QChar(0xA0));
    before.remove(nSymbol, symbol.size());
  } else {
    int nAt = nSymbol - (nLast + 1);
    layout.bSpace = after.left(nAt).contains(QChar(' ')) || after.left(nAt).contains(QChar(0xA0));
    after.remove(nAt, symbol.size());
  }
  // All spaces are stripped, leaving only signs or brackets around the amount.
  layout.szBefore = before.simplified().remove(QChar(0xA0)).remove(QChar(' '));
  layout.szAfter = after.simplified().remove(QChar(0xA0)).remove(QChar(' '));
  return layout;
}

int PositiveFormat(const TCurrencyLayout& l) {
  // Four cases from symbol place and space.
  if (l.bSymbolFirst) return l.bSpace ? 2 : 0;
  return l.bSpace ? 3 : 1;
}

// The sixteen negative patterns, by symbol place, space, and where the sign or brackets go.
int NegativeFormat(const QString& text, const QString& symbol) {
  TCurrencyLayout l = Layout(text, symbol);
  // Brackets are tested first, so a bracketed text never reaches the minus-sign cases.
  const bool bBrackets = text.contains(QChar('('));
  // The hyphen is looked for first, then the Unicode minus sign; with neither, nMinus is -1.
  const int nMinus =
      text.indexOf(QChar('-')) >= 0 ? text.indexOf(QChar('-')) : text.indexOf(QChar(0x2212));
  const int nSymbol = text.indexOf(symbol);
  int nDigit = -1;
  for (int i = 0; i < text.size(); ++i)
    if (text[i].isDigit()) {
      nDigit = i;
      break;
    }
  if (bBrackets) return l.bSymbolFirst ? (l.bSpace ? 14 : 0) : (l.bSpace ? 15 : 4);
  if (l.bSymbolFirst) {
    // Example "-$1.00": minus at 0, symbol at 1, so the minus comes before the symbol and, with no
    // space, the result is 1.
    if (nMinus < nSymbol) return l.bSpace ? 9 : 1;
    if (nMinus < nDigit) return l.bSpace ? 12 : 2;
    return l.bSpace ? 11 : 3;
  }
  if (nMinus < nDigit) return l.bSpace ? 8 : 5;
  if (nMinus < nSymbol) return l.bSpace ? 13 : 6;
  return l.bSpace ? 10 : 7;
}

std::string Utf8(const QString& s) {
  return s.toUtf8().toStdString();
}

} // namespace

TFormatSettings ReadRegionalSettings(const QLocale& locale) {
  TFormatSettings settings;
  settings.DecimalSeparator = Utf8(locale.decimalPoint());
  // When the locale omits group separators the thousand separator is left empty.
  settings.ThousandSeparator = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                                   ? std::string()
                                   : Utf8(locale.groupSeparator());
  QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
  // A locale without a symbol falls back to its ISO code; with neither, the currency fields keep
  // their defaults.
  if (symbol.isEmpty()) symbol = locale.currencySymbol(QLocale::CurrencyIsoCode);
  if (!symbol.isEmpty()) {
    settings.CurrencyString = Utf8(symbol);
    settings.CurrencyFormat = PositiveFormat(Layout(locale.toCurrencyString(1.0, symbol), symbol));
    settings.NegCurrFormat = NegativeFormat(locale.toCurrencyString(-1.0, symbol), symbol);
  }
  return settings;
}

void ApplyRegionalSettings() {
  SetFormatSettings(ReadRegionalSettings(QLocale::system()));
}
