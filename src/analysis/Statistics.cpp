/*
 * Summarises a range of samples: count, extremes, mean with its standard uncertainty, sample
 * standard deviation, trapezoid integral and a least-squares line, with uncertainties only where
 * enough samples allow them.
 */
#include "analysis/Statistics.h"

#include "base/NumberText.h"

#include <algorithm>
#include <cmath>

TStatistics ComputeStatistics(const TSeries& S) {
  TStatistics st;
  // A series CheckSeries refuses fails the result with its message, and no other field is set.
  if (TMessage why = CheckSeries(S, 1, false); !why.Empty()) {
    st.Fail(why);
    return st;
  }
  const std::size_t n = S.Size();
  const double* y = S.Values.data();
  st.N = n;
  double sum = 0, lo = y[0], hi = y[0];
  for (std::size_t i = 0; i < n; ++i) {
    sum += y[i];
    lo = std::min(lo, y[i]);
    hi = std::max(hi, y[i]);
  }
  st.dMinimum = lo;
  st.dMaximum = hi;
  const double mean = sum / double(n);
  double ss = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = y[i] - mean;
    ss += d * d;
  }
  // Trapezoids: every sample counts once, the two ends half.
  st.dIntegral = (sum - 0.5 * (y[0] + y[n - 1])) * S.dTimeStep;
  if (n >= 2) {
    st.dStdDev = std::sqrt(ss / double(n - 1));
    st.Mean = TQuantity::Of(mean, st.dStdDev / std::sqrt(double(n)));
  } else {
    // One sample spans no time, so its integral is 0 and its mean has no uncertainty.
    st.dIntegral = 0;
    st.Mean = TQuantity::Of(mean, NO_VALUE);
    st.Mean.WhyNot = TMessage(QT_TRANSLATE_NOOP("Analysis", "one sample gives no scatter"));
  }
  if (n >= 3) {
    // Against the sample's number, then per second: the line's value at the
    // range's start is its intercept.
    const TLineFit line = FitLineOf(
        n, [](std::size_t i) { return double(i); }, [y](std::size_t i) { return y[i]; },
        [](std::size_t) { return 1.0; });
    const double dt = S.dTimeStep;
    // The line is fitted against the sample's index, so dividing by the time step turns the slope
    // per sample into one per second.
    st.Slope = TQuantity::Of(line.b / dt, line.ub / dt);
    st.Intercept = TQuantity::Of(line.a, line.ua);
  } else {
    st.Slope = TQuantity::None(
        TMessage(QT_TRANSLATE_NOOP("Analysis", "a slope with an uncertainty needs three samples")));
    st.Intercept = st.Slope;
  }
  st.bOk = true;
  st.szMethod = "N samples from " + FormatNumber(S.dStartTime) + " to " +
                FormatNumber(S.EndTime()) +
                " s; standard deviation with N - 1; u(mean) = s/sqrt(N); integral by the "
                "trapezoid rule; slope of the least-squares line, u from its residuals";
  return st;
}
