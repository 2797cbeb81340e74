#pragma once
// Text of the export files: numbers as the exports write them and 8-bit
// Windows-1252 lines ended by CR LF.

#include <string>
#include <string_view>

// A real in fixed-point notation with Decimals decimals ("%.2f"): rounded half
// away from zero on the value's 18-significant-digit decimal form, a minus sign
// for negatives except those that round to zero, no thousands separator, no
// padding. NaN gives "NAN", infinities "INF" and "-INF". Independent of the C
// library's formatting and of the locale.
std::string FormatFixed(double Value, int Decimals, std::string_view DecimalSeparator);

// UTF-8 text as Windows-1252 bytes; a character without a code in that page
// becomes "?".
std::string ToWindows1252(std::string_view szUtf8);

// Collects the lines of a text file as its bytes.
class TTextFileBuilder {
public:
  void Line(std::string_view szUtf8) {
    FBytes += ToWindows1252(szUtf8);
    FBytes += "\r\n";
  }
  const std::string& Bytes() const { return FBytes; }

private:
  std::string FBytes;
};
