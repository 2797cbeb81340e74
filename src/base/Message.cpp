/*
 * Turns English patterns into text. Message fills a pattern from the "Messages" context at once.
 * TMessage keeps its pattern and arguments until Str or Text composes them, nested messages first,
 * through FillPattern. The one translator pointer is atomic, so worker threads can read it while
 * the window sets it.
 */
#include "base/Message.h"

#include "base/NumberText.h"

#include <atomic>
#include <ostream>

namespace {
// Set once by the window; read from worker threads too (the recovery writer, the analysis).
std::atomic<TPatternTranslator> gTranslator{nullptr};
} // namespace

void SetMessageTranslator(TPatternTranslator Translator) {
  gTranslator.store(Translator);
}

std::string TranslatePattern(const char* szContext, const char* szPattern) {
  // Loaded once per call, so one pattern sees a single translator even if the window changes it
  // meanwhile.
  const TPatternTranslator translate = gTranslator.load();
  return translate ? translate(szContext, szPattern) : std::string(szPattern);
}

std::string Message(const char* szPattern, std::initializer_list<std::string_view> aArgs) {
  return FillPattern(TranslatePattern(ERROR_CONTEXT, szPattern),
                     std::vector<std::string>(aArgs.begin(), aArgs.end()));
}

TMessage& TMessage::Number(double d, int nDigits) {
  FArguments.push_back({TArgument::akNumber, 0, d, nDigits, nullptr});
  return *this;
}

TMessage& TMessage::Arg(const TMessage& Nested) {
  FArguments.push_back({TArgument::akMessage, 0, 0, 0, std::make_shared<const TMessage>(Nested)});
  return *this;
}

std::string TMessage::Str() const {
  // The identity lookup keeps every pattern in English, and the numbers keep their '.'.
  return Compose([](const char* sz) { return std::string(sz); }, ".");
}

std::string TMessage::Text(const std::string& szDecimal) const {
  return Compose([](const char* sz) { return TranslatePattern(MESSAGE_CONTEXT, sz); }, szDecimal);
}

std::string TMessage::Compose(const TTranslate& Translate, const std::string& szDecimal) const {
  if (Empty()) return {};
  std::vector<std::string> args;
  args.reserve(FArguments.size());
  for (const TArgument& a : FArguments) {
    switch (a.Kind) {
    case TArgument::akInteger:
      args.push_back(std::to_string(a.n));
      break;
    case TArgument::akNumber: {
      std::string s = FormatNumber(a.d, a.nDigits);
      // Only the first '.' is replaced, and FormatNumber writes at most one. Exponent forms such
      // as "1.5e+20" become "1,5e+20" for ",".
      if (const auto dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, szDecimal);
      args.push_back(std::move(s));
      break;
    }
    case TArgument::akMessage:
      // A nested message is composed with the same translator and decimal sign before the outer
      // pattern uses it.
      args.push_back(a.Nested->Compose(Translate, szDecimal));
      break;
    }
  }
  return FillPattern(Translate(FPattern), args);
}

std::string FillPattern(const std::string& szPattern, const std::vector<std::string>& aArguments) {
  std::string out;
  out.reserve(szPattern.size());
  for (std::size_t i = 0; i < szPattern.size(); ++i) {
    std::size_t j = i + 1, k = 0;
    // At most two digits, as Qt reads its placeholders.
    while (szPattern[i] == '%' && j < szPattern.size() && j < i + 3 && szPattern[j] >= '0' &&
           szPattern[j] <= '9')
      k = 10 * k + std::size_t(szPattern[j++] - '0');
    // The check j > i + 1 needs at least one digit. "%0", "%" at the end, or "%5" with four
    // arguments are copied as they stand. "%123" reads as %12 followed by "3".
    if (j > i + 1 && k >= 1 && k <= aArguments.size()) {
      out += aArguments[k - 1];
      i = j - 1;
    } else {
      out += szPattern[i];
    }
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const TMessage& m) {
  return os << m.Str();
}
