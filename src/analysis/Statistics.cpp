#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>

TLineFit FitLine(std::span<const double> x, std::span<const double> y, std::span<const double> w) {
  TLineFit fit;
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return fit;
  auto weight = [&](std::size_t i) { return w.empty() ? 1.0 : w[i]; };
  // Centred sums, so that large times (a range late in a run) lose no digits.
  double sw = 0, sx = 0, sy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sw += weight(i);
    sx += weight(i) * x[i];
    sy += weight(i) * y[i];
  }
  if (!(sw > 0)) return fit;
  const double mx = sx / sw, my = sy / sw;
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxx += weight(i) * (x[i] - mx) * (x[i] - mx);
    sxy += weight(i) * (x[i] - mx) * (y[i] - my);
  }
  if (!(sxx > 0)) return fit;
  fit.b = sxy / sxx;
  fit.a = my - fit.b * mx;
  double chi2 = 0, ss = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = y[i] - fit.a - fit.b * x[i];
    chi2 += weight(i) * r * r;
    ss += r * r;
  }
  fit.dChi2 = chi2;
  fit.dResidualRms = std::sqrt(ss / double(n));
  fit.nDof = n - 2;
  fit.bOk = true;
  if (fit.nDof > 0) {
    const double s2 = chi2 / double(fit.nDof);
    fit.ub = std::sqrt(s2 / sxx);
    fit.ua = std::sqrt(s2 * (1.0 / sw + mx * mx / sxx));
  }
  return fit;
}

TStatistics ComputeStatistics(const TSeries& S) {
  TStatistics st;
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
  // The sample times are evenly spaced, so the line's sums over them are
  // known: the mean index is (n - 1)/2 and the sum of the squared
  // deviations n(n^2 - 1)/12.
  const double mi = 0.5 * double(n - 1);
  double ss = 0, sxy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = y[i] - mean;
    ss += d * d;
    sxy += (double(i) - mi) * d;
  }
  // Trapezoids: every sample counts once, the two ends half.
  st.dIntegral = (sum - 0.5 * (y[0] + y[n - 1])) * S.dTimeStep;
  if (n >= 2) {
    st.dStdDev = std::sqrt(ss / double(n - 1));
    st.Mean = TQuantity::Of(mean, st.dStdDev / std::sqrt(double(n)));
  } else {
    st.dIntegral = 0;
    st.Mean = TQuantity::Of(mean, NO_VALUE);
    st.Mean.WhyNot = TMessage(QT_TRANSLATE_NOOP("Analysis", "one sample gives no scatter"));
  }
  if (n >= 3) {
    const double dn = double(n), dt = S.dTimeStep;
    const double sxx = dn * (dn * dn - 1) / 12;
    const double b = sxy / sxx; // per sample
    const double a = mean - b * mi;
    double chi2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double r = y[i] - a - b * double(i);
      chi2 += r * r;
    }
    const double s2 = chi2 / (dn - 2);
    st.Slope = TQuantity::Of(b / dt, std::sqrt(s2 / sxx) / dt);
    st.Intercept = TQuantity::Of(a, std::sqrt(s2 * (1 / dn + mi * mi / sxx)));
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
