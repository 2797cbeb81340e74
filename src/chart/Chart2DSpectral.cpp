// Spectral drawing modes.
// PLACEHOLDER: filled in by the spectral unit. Nothing in this program selects
// these modes (Spectre stays "None", which keeps the mode normal); until then
// the spectrum table stays empty, every wavelength is white and the spectral
// curves draw nothing.
#include "chart/Chart2D.h"

void TSignal::LoadColorSpectrum(const std::string& szPath) {
  SpectrumPath = szPath;
}

void TChart2D::SetSpectre(const std::string& path) {
  MySpectrumPath = path;
  if (path != "None") MySignal->LoadColorSpectrum(path);
}

TColor TChart2D::GetLambdaColor(double&) {
  return clWhite;
}

void TChart2D::ComputeColumnColors(std::int32_t nCurve) {
  aColors.at(nCurve).assign(aPixels.at(nCurve).size(), clWhite);
}

void TChart2D::DrawCurveSpectral(std::int32_t) {}
void TChart2D::DrawCurveVisual(std::int32_t) {}
