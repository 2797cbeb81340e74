#pragma once
// The analysis library's texts in the window's language.

#include "analysis/Message.h"

#include <string>

// m with each of its patterns translated in the "Analysis" context (English when no translation
// is installed) and szDecimal as the decimal separator of its numbers, as the panel writes its
// own numbers.
std::string TranslateMessage(const TMessage& m, const std::string& szDecimal);
