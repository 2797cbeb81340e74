// The spectral drawing modes: each pixel column painted in the colour of its
// wavelength, under the curves (CHART2D_SPECTRAL) or over the whole height of
// the work area, darker where the selected curve is lower (CHART2D_VISUAL).
#include "chart/Chart2D.h"
#include "chart/WavelengthColours.h"

#include <exception>
#include <filesystem>

namespace {

// The lowest value's row of a column.
std::int32_t Low(const CHART2D_TColumn& c) {
  return std::max(c.Min, c.Max);
}

} // namespace

void TSignal::LoadColorSpectrum(const std::string& szPath) {
  SpectrumPath = szPath;
  std::error_code ec;
  if (!std::filesystem::exists(szPath, ec)) return;
  // Read in full before anything is replaced: a bad file leaves the table as it was.
  TSpectrumBitmap bitmap = ReadSpectrumBitmap(szPath);
  ColorSpectrum = SpectrumTable(bitmap);
  BitmapSpectrum = std::move(bitmap);
}

void TChart2D::SetSpectre(const std::string& path) {
  MySpectrumPath = path;
  if (path != "None") MySignal->LoadColorSpectrum(path);
}

TColor TChart2D::GetLambdaColor(double& dLambda) {
  if (MySpectrumPath == "None") return clWhite;
  if (MySignal->ColorSpectrum.empty()) {
    // Called for every pixel column while rescaling, also from mouse events:
    // a file that cannot be read was reported when Spectre was set, here it
    // only leaves every wavelength white.
    try {
      MySignal->LoadColorSpectrum(MySpectrumPath);
    } catch (const std::exception&) {
    }
  }
  return LambdaColor(MySignal->ColorSpectrum, dLambda);
}

void TChart2D::ComputeColumnColors(std::int32_t nCurve) {
  if (aColors.size() <= static_cast<std::size_t>(nCurve)) aColors.resize(nCurve + 1);
  const std::vector<CHART2D_TColumn>& cols = aPixels.at(nCurve);
  // One GetLambdaColor up front loads the table when it is empty, as the
  // first column's lookup would.
  double dFirst = 0;
  GetLambdaColor(dFirst);
  const TSampleRow& x = MySignal->XData.at(nCurve);
  static const std::vector<TColorLambda> none;
  aColors[nCurve] = ColumnLambdaColors(cols, {x.data(), x.size()},
                                       MySpectrumPath == "None" ? none : MySignal->ColorSpectrum);
}

void TChart2D::DrawCurveSpectral(std::int32_t nCurve) {
  const std::vector<CHART2D_TColumn>& col = aPixels.at(nCurve);
  const std::vector<TColor>& colors = aColors.at(nCurve);
  const std::int32_t bottom = MyAppearance->WorkOrigin.Y + MyAppearance->WorkHeight;
  Canvas& cv = *MyCanvas;
  cv.Pen.Width = 1;
  cv.Pen.Style = psSolid;
  TPoint p = col.empty() ? TPoint{0, 0} : TPoint{col[0].Abscisse, Low(col[0])};
  for (std::size_t k = 0; k + 1 < col.size(); ++k) {
    const TColor c = k < colors.size() ? colors[k] : clWhite;
    cv.Pen.Color = c;
    const TPoint next{col[k + 1].Abscisse, Low(col[k + 1])};
    if (SpectralLineMode) {
      cv.MoveTo(p.X, bottom);
      cv.LineTo(p.X, p.Y);
    } else {
      cv.Brush.Color = c;
      const TPoint area[] = {{p.X, bottom}, p, next, {next.X, bottom}};
      cv.Polygon(area);
    }
    p = next;
  }
}

void TChart2D::DrawCurveVisual(std::int32_t nCurve) {
  const std::vector<CHART2D_TColumn>& col = aPixels.at(nCurve);
  const std::vector<TColor>& colors = aColors.at(nCurve);
  const TAppearance& a = *MyAppearance;
  const std::int32_t top = a.WorkOrigin.Y - 1, bottom = a.WorkOrigin.Y + a.WorkHeight;
  const TVisualExtent e = VisualExtent(col, a.WorkOrigin.Y, a.WorkHeight);
  MinCrv = e.MinCrv;
  MaxCrv = e.MaxCrv;
  Canvas& cv = *MyCanvas;
  cv.Pen.Width = 1;
  cv.Pen.Style = psSolid;
  for (std::size_t k = 0; k + 1 < col.size(); ++k) {
    const TColor shaded =
        ShadeColor(k < colors.size() ? colors[k] : clWhite, VisualBrightness(col[k], e));
    cv.Pen.Color = shaded;
    if (SpectralLineMode) {
      cv.MoveTo(col[k].Abscisse, bottom);
      cv.LineTo(col[k].Abscisse, top);
    } else {
      cv.Brush.Color = shaded;
      const TPoint band[] = {{col[k].Abscisse, bottom},
                             {col[k].Abscisse, top},
                             {col[k + 1].Abscisse, top},
                             {col[k + 1].Abscisse, bottom}};
      cv.Polygon(band);
    }
  }
}
