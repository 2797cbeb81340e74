// The analysis texts: the English exactly as the batch tool and the files have always written
// it, and the same messages worded through a translation with another decimal separator.
#include "base/Message.h"
#include "analysis/Envelope.h"
#include "analysis/Series.h"
#include "analysis/TimeRange.h"

#include <gtest/gtest.h>

#include <cmath>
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
