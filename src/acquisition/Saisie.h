#pragma once
// Parser of a decimal number typed by the user: an optional sign, digits and at
// most one decimal separator, comma or point whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t kSaisieOk = 0;
inline constexpr int32_t kSaisieBadChar = -102;        // not allowed, or a part not all digits
inline constexpr int32_t kSaisieManySeparators = -103; // more than one separator

// The text is UTF-8. The working buffer holds 255 characters: a longer text is
// refused with kSaisieBadChar (value 0) rather than cut, so no part of it is
// read as a different number. The limit counts bytes, which changes nothing
// that could be accepted: an acceptable text is ASCII.
inline constexpr std::size_t kSaisieMaxLength = 255;

// Returns the result code; value is 0 whenever the code is negative. An
// integer part beyond 2147483647 throws EConvertError naming the text.
int32_t StrToDecimal(std::string_view text, double& value);

// True when the text is non-empty and all '0'..'9'.
bool IsDigitString(std::string_view text);

// Number of ',' and '.' characters.
int32_t CountSeparators(std::string_view text);

// Splits a text holding exactly one separator; an empty side becomes "0" and
// the fraction keeps at most 8 digits (the rest dropped, not rounded).
int32_t SplitDecimal(std::string_view text, std::string& integerText, std::string& fractionText);
