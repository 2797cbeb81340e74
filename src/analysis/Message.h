#pragma once
// A text for the user, kept as an English pattern with its arguments rather
// than as a finished string: the batch tool and the files write it in English,
// the window words it in its own language. Plain C++: no Qt here.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Marks a pattern for the translation tools (lupdate finds the macro by name).
// The same definition as Qt's, so that either header may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The translation context of every pattern of the analysis.
inline constexpr const char* MESSAGE_CONTEXT = "Analysis";

// A pattern with %1, %2, ... replaced by its arguments in order of Arg and
// Number calls: integers, numbers of a given count of significant digits, or
// further messages. An empty message (no pattern) means "nothing to say".
class TMessage {
public:
  TMessage() = default;
  // szPattern: a literal marked QT_TRANSLATE_NOOP("Analysis", ...); it is
  // kept by address, and looked up by its text for the translation.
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
  // The text with every pattern, nested ones too, passed through Translate,
  // and szDecimal in place of the decimal point of the numbers.
  using TTranslate = std::function<std::string(const char* szPattern)>;
  std::string Text(const TTranslate& Translate, const std::string& szDecimal) const;

private:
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

// Puts %1, %2, ... of szPattern in place from aArguments (%1 is the first); a
// placeholder without an argument stays as it is. One pass, so an argument
// that holds a '%' is not read again.
std::string FillPattern(const std::string& szPattern, const std::vector<std::string>& aArguments);

std::ostream& operator<<(std::ostream& os, const TMessage& m);
