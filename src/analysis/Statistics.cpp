#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
  if (std::string why = CheckSeries(S, 1, false); !why.empty()) {
    st.Fail(why);
    return st;
  }
  const std::size_t n = S.Size();
  st.N = n;
  double sum = 0;
  st.dMinimum = S.Values[0];
  st.dMaximum = S.Values[0];
  for (double v : S.Values) {
    sum += v;
    st.dMinimum = std::min(st.dMinimum, v);
    st.dMaximum = std::max(st.dMaximum, v);
  }
  const double mean = sum / double(n);
  double ss = 0, integral = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ss += (S.Values[i] - mean) * (S.Values[i] - mean);
    if (i > 0) integral += 0.5 * (S.Values[i - 1] + S.Values[i]) * S.dTimeStep;
  }
  st.dIntegral = integral;
  if (n >= 2) {
    st.dStdDev = std::sqrt(ss / double(n - 1));
    st.Mean = TQuantity::Of(mean, st.dStdDev / std::sqrt(double(n)));
  } else {
    st.Mean = TQuantity::Of(mean, NO_VALUE);
    st.Mean.szWhyNot = "one sample gives no scatter";
  }
  if (n >= 3) {
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i)
      t[i] = double(i) * S.dTimeStep;
    const TLineFit line = FitLine(t, S.Values);
    st.Slope = TQuantity::Of(line.b, line.ub);
    st.Intercept = TQuantity::Of(line.a, line.ua);
  } else {
    st.Slope = TQuantity::None("a slope with an uncertainty needs three samples");
    st.Intercept = st.Slope;
  }
  st.bOk = true;
  st.szMethod = "N samples from " + FormatNumber(S.dStartTime) + " to " +
                FormatNumber(S.EndTime()) +
                " s; standard deviation with N - 1; u(mean) = s/sqrt(N); integral by the "
                "trapezoid rule; slope of the least-squares line, u from its residuals";
  return st;
}
