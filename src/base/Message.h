#pragma once
// Texts for a person, kept as English patterns whose places %1 … %9 are filled in by arguments.
// The batch tool and the files write them in English; the window installs one translator of the
// patterns, so that it shows them in its own language. Each pattern is written as
// QT_TRANSLATE_NOOP(context, "...") so that Qt's translation tools find it: "Messages" for the
// errors of the writers and readers, "Analysis" for the analysis' results and reasons.
// Plain C++: every floor uses it.

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Marks a pattern for the translation tools (lupdate finds the macro by name). The same
// definition as Qt's, so that either header may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The translation contexts of the patterns.
inline constexpr const char* MESSAGE_CONTEXT = "Analysis";
inline constexpr const char* ERROR_CONTEXT = "Messages";

// Gives a pattern of a context in the window's language, its places kept as they are.
using TPatternTranslator = std::string (*)(const char* szContext, const char* szPattern);
// The one translation hook; nullptr leaves every pattern in English.
void SetMessageTranslator(TPatternTranslator Translator);
// The pattern through the installed translator, or as it is.
std::string TranslatePattern(const char* szContext, const char* szPattern);

// An error text: the pattern (context "Messages"), translated when a translator is installed,
// with each %k replaced by the k-th argument.
std::string Message(const char* szPattern, std::initializer_list<std::string_view> aArgs = {});

// A pattern with %1, %2, ... replaced by its arguments in order of Arg and Number calls:
// integers, numbers of a given count of significant digits, or further messages. An empty
// message (no pattern) means "nothing to say". Its words are translated only when asked for
// (Text), so that a result computed once can be written in English and shown in French.
class TMessage {
public:
  TMessage() = default;
  // szPattern: a literal marked QT_TRANSLATE_NOOP("Analysis", ...); it is kept by address, and
  // looked up by its text for the translation.
  explicit TMessage(const char* szPattern) : FPattern(szPattern) {}

  // (No concepts: moc reads this header through the window's and cannot parse them.)
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0> TMessage& Arg(T n) {
    FArguments.push_back({TArgument::akInteger, static_cast<long long>(n), 0, 0, nullptr});
    return *this;
  }
  // Written as FormatNumber writes it, with nDigits significant digits.
  TMessage& Number(double d, int nDigits = 6);
  TMessage& Arg(const TMessage& Nested);

  bool Empty() const { return FPattern == nullptr; }
  const char* Pattern() const { return FPattern; }

  // The English text.
  std::string Str() const;
  // The text with every pattern, nested ones too, passed through the installed translator, and
  // szDecimal in place of the decimal point of the numbers.
  std::string Text(const std::string& szDecimal) const;

private:
  using TTranslate = std::function<std::string(const char* szPattern)>;
  std::string Compose(const TTranslate& Translate, const std::string& szDecimal) const;
  struct TArgument {
    enum { akInteger, akNumber, akMessage } Kind;
    long long n;
    double d;
    int nDigits;
    std::shared_ptr<const TMessage> Nested;
  };
  const char* FPattern = nullptr;
  std::vector<TArgument> FArguments;
};

// Puts %1, %2, ... of szPattern in place from aArguments (%1 is the first); a placeholder
// without an argument stays as it is. One pass, so an argument that holds a '%' is not read
// again.
std::string FillPattern(const std::string& szPattern, const std::vector<std::string>& aArguments);

std::ostream& operator<<(std::ostream& os, const TMessage& m);
