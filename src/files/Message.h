#pragma once
// Messages for a person, composed from an English pattern with the places %1 … %9 filled in
// by the arguments. The window installs a translator of the patterns, so a French window
// shows its errors in French; without one (vlxtool, the tests) they stay English. Each pattern
// is written as QT_TRANSLATE_NOOP("Messages", "...") so that Qt's translation tools find it.
// Plain C++: the writers below the window use it.

#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// Gives a pattern in the window's language, its places kept as they are.
using TPatternTranslator = std::string (*)(const char* szPattern);
void SetMessageTranslator(TPatternTranslator Translator);

// The pattern, translated when a translator is installed, with each %k replaced by the k-th
// argument in one pass (an argument holding "%1" stays as it is). A place without an argument
// is left as written.
std::string Message(const char* szPattern, std::initializer_list<std::string_view> aArgs = {});
