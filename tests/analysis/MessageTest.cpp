// The analysis texts: the English exactly as the batch tool and the files have always written
// it, and the same messages worded through a translation with another decimal separator.
#include "analysis/Message.h"
#include "analysis/Envelope.h"
#include "analysis/Series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

TEST(Message, EnglishTextsOfComposedReasons) {
  std::vector<double> v(100);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = double(i);
  TSeries s;
  s.Values = v;
  s.dTimeStep = 0.1;
  TSeries out;
  TSeries one = s;
  one.Values = std::span<const double>(v).first(1);
  TSeries none = s;
  none.Values = {};
  std::vector<double> bad = {1, 2, INFINITY, 4};
  TSeries withInf = s;
  withInf.Values = bad;
  TSeries zeroStep = s;
  zeroStep.dTimeStep = 0;
  const std::pair<TMessage, const char*> cases[] = {
      // A nested message, numbers of six digits at most.
      {SelectTimeRange(s, 11, 12.25, out),
       "the range 11 to 12.25 s holds no sample of the run (0 to "
       "9.9 s)"},
      {SelectTimeRange(s, 5, 4, out), "the range ends (4 s) before it starts (5 s)"},
      {SelectTimeRange(s, 1.0 / 3, 1.0 / 7, out),
       "the range ends (0.142857 s) before it starts (0.333333 s)"},
      // Singular and plural.
      {CheckSeries(one, 5, false), "the range holds 1 sample, fewer than the 5 needed"},
      {CheckSeries(none, 2, false), "the range holds 0 samples, fewer than the 2 needed"},
      {CheckSeries(withInf, 2, false), "sample 2 (t = 0.2 s) is infinite"},
      {CheckSeries(zeroStep, 2, false), "the time step 0 s is not a positive number"},
      {TMessage(DampingLawDescription(TDampingLaw::dlViscous)),
       "viscous friction (force linear in the velocity): the amplitude decays exponentially"},
  };
  for (const auto& [m, want] : cases)
    EXPECT_EQ(m.Str(), want);
  EXPECT_TRUE(CheckSeries(s, 2, true).Empty());
  EXPECT_TRUE(SelectTimeRange(s, 1, 2, out).Empty());
}

TEST(Message, TranslatedPatternsNestedMessagesAndDecimalSeparator) {
  const std::map<std::string, std::string> fr = {
      {"no period: %1", "pas de période : %1"},
      {"the range %1 to %2 s holds no sample of %3",
       "l'intervalle de %1 à %2 s ne contient aucun échantillon de %3"},
      {"the run (%1 to %2 s)", "la mesure (de %1 à %2 s)"},
  };
  auto translate = [&](const char* sz) {
    const auto it = fr.find(sz);
    return it == fr.end() ? std::string(sz) : it->second;
  };
  const TMessage m = TMessage("no period: %1")
                         .Arg(TMessage("the range %1 to %2 s holds no sample of %3")
                                  .Number(10.5)
                                  .Number(12.3456789, 3)
                                  .Arg(TMessage("the run (%1 to %2 s)").Arg(0).Number(9.99)));
  EXPECT_EQ(m.Text(translate, ","),
            "pas de période : l'intervalle de 10,5 à 12,3 s ne contient aucun échantillon de la "
            "mesure (de 0 à 9,99 s)");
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
}
