#include "analysis/Spectrum.h"

#include <kissfft/kissfft.hh>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

TSpectrumResult ComputeSpectrum(const TSeries& S, double dNoise) {
  TSpectrumResult r;
  auto fail = [&](const TMessage& Why) {
    r.Fail(Why);
    r.BeatPeriod = TQuantity::None(Why);
    return r;
  };
  if (TMessage why = CheckSeries(S, 16, true); !why.Empty()) return fail(why);
  const std::size_t n = S.Size();
  double mean = 0;
  for (double v : S.Values)
    mean += v;
  mean /= double(n);
  std::size_t M = 16;
  while (M < 2 * n)
    M *= 2;
  r.nPadded = M;
  r.dBinWidth = 1 / (double(M) * S.dTimeStep);
  // Periodic Hann window over the samples; its sum scales bins to amplitudes.
  // The cosine is stepped by a rotation and recomputed exactly every 256
  // samples, so rounding cannot build up.
  const std::span<double> x = ScratchBuffer(2, M);
  std::fill(x.begin() + std::ptrdiff_t(n), x.end(), 0.0);
  double windowSum = 0;
  const double step = 2 * std::numbers::pi / double(n);
  const double cs = std::cos(step), sn = std::sin(step);
  double c = 1, s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 256 == 0) {
      c = std::cos(step * double(i));
      s = std::sin(step * double(i));
    }
    const double w = 0.5 - 0.5 * c;
    x[i] = w * (S.Values[i] - mean);
    windowSum += w;
    const double c1 = c * cs - s * sn;
    s = s * cs + c * sn;
    c = c1;
  }
  // The transform of the last length asked for is kept: its factors cost as
  // much as a transform.
  thread_local std::unique_ptr<kissfft<double>> fft;
  thread_local std::size_t nFftSize = 0;
  if (!fft || nFftSize != M / 2) {
    fft = std::make_unique<kissfft<double>>(M / 2, false);
    nFftSize = M / 2;
  }
  thread_local std::vector<std::complex<double>> X;
  X.resize(M / 2);
  fft->transform_real(x.data(), X.data());
  // X[0] packs the zero and the Nyquist bin; both are left out of the peaks.
  r.aMagnitude.resize(M / 2 + 1);
  r.aMagnitude[0] = std::abs(X[0].real()) * 2 / windowSum;
  r.aMagnitude[M / 2] = std::abs(X[0].imag()) * 2 / windowSum;
  const double scale = 2 / windowSum;
  for (std::size_t k = 1; k < M / 2; ++k)
    r.aMagnitude[k] = std::sqrt(std::norm(X[k])) * scale;

  // Local maxima above one period per range (slower motion is drift, not a
  // mode the range can tell).
  const double cell = 1 / (double(n) * S.dTimeStep);
  const auto first = std::size_t(std::ceil(cell / r.dBinWidth));
  struct TCandidate {
    std::size_t k;
    double m;
  };
  auto isMaximum = [&](std::size_t k) {
    return r.aMagnitude[k] > r.aMagnitude[k - 1] && r.aMagnitude[k] >= r.aMagnitude[k + 1];
  };
  const std::size_t kFirst = std::max<std::size_t>(first, 1), kEnd = M / 2 - 1;
  TCandidate top{0, -1};
  for (std::size_t k = kFirst; k < kEnd; ++k)
    if (isMaximum(k) && r.aMagnitude[k] > top.m) top = {k, r.aMagnitude[k]};
  if (top.m < 0)
    return fail(TMessage(QT_TRANSLATE_NOOP("Analysis", "the spectrum has no peak above %1 Hz"))
                    .Number(cell, 3));
  // A second peak: the strongest maximum off the first's main lobe, if it is
  // a real mode rather than a side lobe (a Hann window's highest side lobe is
  // 3 % of its peak).
  TCandidate second{0, -1};
  for (std::size_t k = kFirst; k < kEnd; ++k)
    if (isMaximum(k) && r.aMagnitude[k] > second.m &&
        std::abs(double(k) - double(top.k)) * r.dBinWidth >= 2 * cell)
      second = {k, r.aMagnitude[k]};
  std::vector<TCandidate> chosen = {top};
  if (second.m >= 0.05 * top.m) chosen.push_back(second);
  const double sigma =
      std::isfinite(dNoise) ? dNoise : std::max(S.dSampleUncertainty, NoiseLevel(S));
  const double N = double(n);
  for (const TCandidate& c : chosen) {
    // A parabola through the logarithms of the three bins: exact for a
    // Gaussian peak, and close for the Hann window's main lobe.
    const double a = std::log(r.aMagnitude[c.k - 1]), b = std::log(r.aMagnitude[c.k]),
                 g = std::log(r.aMagnitude[c.k + 1]);
    const double den = a - 2 * b + g;
    const double delta = den < 0 ? std::clamp(0.5 * (a - g) / den, -0.5, 0.5) : 0.0;
    TSpectrumPeak p;
    const double f = (double(c.k) + delta) * r.dBinWidth;
    p.dAmplitude = std::exp(b - 0.25 * (a - g) * delta);
    // The Cramer-Rao bound for the frequency of a sine of that amplitude in
    // the sample noise.
    const double uOmega =
        std::sqrt(24 * sigma * sigma / (p.dAmplitude * p.dAmplitude * N * (N * N - 1)));
    p.Frequency = TQuantity::Of(f, uOmega / (2 * std::numbers::pi * S.dTimeStep));
    r.aPeaks.push_back(p);
  }
  if (r.aPeaks.size() < 2) {
    r.BeatPeriod =
        TQuantity::None(TMessage(QT_TRANSLATE_NOOP("Analysis", "one peak only: no beat")));
  } else {
    const TQuantity& f1 = r.aPeaks[0].Frequency;
    const TQuantity& f2 = r.aPeaks[1].Frequency;
    const double d = std::abs(f1.dValue - f2.dValue);
    if (d > 0.25 * 0.5 * (f1.dValue + f2.dValue)) {
      r.BeatPeriod = TQuantity::None(
          TMessage(QT_TRANSLATE_NOOP("Analysis", "the two peaks are too far apart for a beat")));
    } else {
      const double ud = std::hypot(f1.dUncertainty, f2.dUncertainty);
      r.BeatPeriod = TQuantity::Of(1 / d, ud / (d * d));
    }
  }
  r.bOk = true;
  r.szMethod = "mean removed, Hann window over " + std::to_string(n) + " samples, padded to " +
               std::to_string(M) + " (bins of " + FormatNumber(r.dBinWidth, 4) +
               " Hz), peaks refined by a parabola through the logarithms of three bins; u(f) "
               "from the Cramer-Rao bound for a sine in the sample noise; beat period 1/|f1 - f2|";
  return r;
}
