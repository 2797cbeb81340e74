#pragma once
// Amplitude spectrum of a range of samples, its strongest peaks and the beat
// of two close ones.

#include "analysis/Result.h"
#include "analysis/Series.h"

#include <cstddef>
#include <vector>

struct TSpectrumPeak {
  TQuantity Frequency;          // Hz, refined by least squares on the samples
  double dAmplitude = NO_VALUE; // amplitude of the sine it stands for at the middle of the
                                // range, unit of the values
};

struct TSpectrumResult : TAnalysisResult {
  // The one-sided amplitude spectrum after the Hann window and zero padding:
  // aMagnitude[k] at the frequency k * dBinWidth.
  std::vector<double> aMagnitude;
  double dBinWidth = NO_VALUE;       // Hz
  std::size_t nPadded = 0;           // length of the transform
  std::vector<TSpectrumPeak> aPeaks; // the strongest first, at most two
  // 1 / |f1 - f2| when the two peaks are close (within a quarter of their
  // mean frequency), otherwise none with the reason.
  TQuantity BeatPeriod;
};

// The mean is removed, a Hann window applied and the samples padded with zeros
// to a power of two at least twice their count. The strongest peaks are then
// refined by a least-squares fit to the samples of a quadratic trend and one
// or two decaying sines started from them (two when one leaves far more than
// the noise: modes closer than the window's lobe make one peak), which gives
// u(f). A sine that does not stand out of the noise is no peak: a range that
// does not oscillate has none, and no result.
TSpectrumResult ComputeSpectrum(const TSeries& S);
