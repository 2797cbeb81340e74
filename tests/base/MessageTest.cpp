// The one message unit: patterns filled in one pass, translated through the one hook in the
// context each kind of text has, with the window's decimal separator for the numbers.
#include "base/Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {
// The French of the patterns of one context, per test.
const char* gContext = nullptr;
const std::map<std::string, std::string>* gFrench = nullptr;
std::string French(const char* szContext, const char* szPattern) {
  const auto it = gFrench->find(szPattern);
  return std::strcmp(szContext, gContext) == 0 && it != gFrench->end() ? it->second
                                                                       : std::string(szPattern);
}
} // namespace

TEST(Message, TranslatedPatternsNestedMessagesAndDecimalSeparator) {
  const std::map<std::string, std::string> fr = {
      {"no period: %1", "pas de période : %1"},
      {"the range %1 to %2 s holds no sample of %3",
       "l'intervalle de %1 à %2 s ne contient aucun échantillon de %3"},
      {"the run (%1 to %2 s)", "la mesure (de %1 à %2 s)"},
  };
  gContext = MESSAGE_CONTEXT;
  gFrench = &fr;
  SetMessageTranslator(&French);
  const TMessage m = TMessage("no period: %1")
                         .Arg(TMessage("the range %1 to %2 s holds no sample of %3")
                                  .Number(10.5)
                                  .Number(12.3456789, 3)
                                  .Arg(TMessage("the run (%1 to %2 s)").Arg(0).Number(9.99)));
  EXPECT_EQ(m.Text(","),
            "pas de période : l'intervalle de 10,5 à 12,3 s ne contient aucun échantillon de la "
            "mesure (de 0 à 9,99 s)");
  // The English text whatever the translator, for the files and the batch tool.
  EXPECT_EQ(m.Str(),
            "no period: the range 10.5 to 12.3 s holds no sample of the run (0 to 9.99 s)");
  // An argument holding a placeholder is not read again; two-digit placeholders; a placeholder
  // without its argument stays.
  TMessage many("%1|%10|%11|%2");
  for (int i = 0; i < 10; ++i)
    many.Arg(i == 0 ? 100 : i);
  EXPECT_EQ(TMessage("%1 and %2").Arg(TMessage("50%2")).Arg(7).Str(), "50%2 and 7");
  EXPECT_EQ(many.Str(), "100|9|%11|1");
  EXPECT_EQ(TMessage().Str(), "");
  SetMessageTranslator(nullptr);
  EXPECT_EQ(m.Text(","),
            "no period: the range 10,5 to 12,3 s holds no sample of the run (0 to 9,99 s)");
}

TEST(Message, ErrorsAreTranslatedInTheirOwnContext) {
  const std::map<std::string, std::string> fr = {
      {"cannot write %1: %2", "écriture de %1 impossible : %2"}};
  gContext = ERROR_CONTEXT;
  gFrench = &fr;
  SetMessageTranslator(&French);
  EXPECT_EQ(Message("cannot write %1: %2", {"\"a.vlx\"", "disk full"}),
            "écriture de \"a.vlx\" impossible : disk full");
  // The same pattern as an analysis text is looked up in the analysis' context, where it is not.
  EXPECT_EQ(TMessage("cannot write %1: %2").Arg(1).Arg(2).Text("."), "cannot write 1: 2");
  SetMessageTranslator(nullptr);
  EXPECT_EQ(Message("cannot write %1: %2", {"x", "y"}), "cannot write x: y");
}
