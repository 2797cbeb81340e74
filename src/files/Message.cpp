#include "files/Message.h"

#include <atomic>
#include <vector>

namespace {
// Set once by the window; read from the recovery writer's thread too.
std::atomic<TPatternTranslator> gTranslator{nullptr};
} // namespace

void SetMessageTranslator(TPatternTranslator Translator) {
  gTranslator.store(Translator);
}

std::string Message(const char* szPattern, std::initializer_list<std::string_view> aArgs) {
  const TPatternTranslator translate = gTranslator.load();
  const std::string pattern = translate ? translate(szPattern) : std::string(szPattern);
  const std::vector<std::string_view> args(aArgs);
  std::string out;
  out.reserve(pattern.size() + 64);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t k = std::size_t(pattern[i + 1] - '1');
      if (k < args.size()) {
        out.append(args[k]);
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}
