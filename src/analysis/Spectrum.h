#pragma once
// Amplitude spectrum of a range of samples, its strongest peaks and the beat
// of two close ones.

#include "analysis/Series.h"

#include <cstddef>
#include <vector>

struct TSpectrumPeak {
  TQuantity Frequency;          // Hz, refined between bins
  double dAmplitude = NO_VALUE; // amplitude of the sine it stands for, unit of the values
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

// The mean is removed, a Hann window applied, the samples padded with zeros to
// a power of two at least twice their count, and each peak refined by a
// parabola through the logarithms of its three highest bins.
// dNoise: the standard deviation of one sample when the caller has measured it
// (TOscillation::dNoise); NaN measures it here.
TSpectrumResult ComputeSpectrum(const TSeries& S, double dNoise = NO_VALUE);
