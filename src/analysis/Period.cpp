#include "analysis/Period.h"

#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>

TPeriodResult MeasurePeriod(const TSeries& S) {
  return MeasurePeriod(S, FindOscillation(S));
}

TPeriodResult MeasurePeriod(const TSeries&, const TOscillation& Oscillation) {
  TPeriodResult r;
  r.dRestLevel = Oscillation.dRestLevel;
  auto fail = [&](const TMessage& Why) {
    r.Fail(Why);
    r.Period = TQuantity::None(Why);
    r.Frequency = r.Period;
    return r;
  };
  if (!Oscillation) return fail(Oscillation.Reason);
  std::vector<double> k, t, uTime;
  for (const TCrossing& c : Oscillation.aCrossings)
    if (c.bRising) {
      k.push_back(double(k.size()));
      t.push_back(c.dTime);
      uTime.push_back(c.dUncertainty);
    }
  r.aRisingCrossings = t;
  r.nFullPeriods = std::max(0, int(t.size()) - 1);
  if (t.size() < 3)
    return fail(
        TMessage(t.size() == 1
                     ? QT_TRANSLATE_NOOP("Analysis", "fewer than two full periods in the "
                                                     "range (%1 rising crossing of the rest "
                                                     "level)")
                     : QT_TRANSLATE_NOOP("Analysis", "fewer than two full periods in the "
                                                     "range (%1 rising crossings of the "
                                                     "rest level)"))
            .Arg(t.size()));
  const TLineFit line = FitLine(k, t);
  if (!line.bOk || !(line.b > 0))
    return fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the crossing times give no period")));
  // The scatter of the times about the line, but never less than their own
  // uncertainty from the sample noise (three crossings can line up by chance).
  double sumU2 = 0;
  for (double u : uTime)
    sumU2 += u * u;
  const double uOwn = std::sqrt(sumU2 / double(uTime.size()));
  const double scatter = std::sqrt(line.dChi2 / double(line.nDof));
  const double sigma = std::max(scatter, uOwn);
  double sxx = 0;
  const double mk = double(k.size() - 1) / 2;
  for (double x : k)
    sxx += (x - mk) * (x - mk);
  const double T = line.b, uT = sigma / std::sqrt(sxx);
  r.Period = TQuantity::Of(T, uT);
  r.Frequency = TQuantity::Of(1 / T, uT / (T * T));
  r.bOk = true;
  r.szMethod = "line fitted to the times of " + std::to_string(t.size()) +
               " rising crossings of the rest level " + FormatNumber(r.dRestLevel, 5) +
               " against their count; u(T) from " +
               (scatter >= uOwn ? "the scatter of the times about the line"
                                : "the uncertainty of each time from the sample noise") +
               "; f = 1/T";
  return r;
}
