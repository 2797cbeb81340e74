#include "files/Message.h"

#include "analysis/Message.h"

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
  // The analysis' texts are filled in the same way.
  return FillPattern(translate ? translate(szPattern) : std::string(szPattern),
                     std::vector<std::string>(aArgs.begin(), aArgs.end()));
}
