#include "ChartTestApp.h"

#include "chart/Chart2D.h"
#include "chart/WavelengthColours.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Pixel i of the top row: a colour that tells every entry apart. The rows
// below are black so that reading the wrong row shows.
TColor FixtureColor(int i) {
  return RGBColor(i & 0xFF, i >> 8, 0x5A);
}

std::vector<TColorLambda> ReadColorSpectrum(const std::string& path) {
  return SpectrumTable(ReadSpectrumBitmap(path));
}

class SpectrumFiles : public ::testing::Test {
protected:
  QTemporaryDir dir;

  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  // A BMP `width` pixels wide and 3 rows high, written through QImage (24-bit).
  std::string WriteSpectrum(const char* name, int width, const char* format = "BMP") const {
    QImage image(width, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int i = 0; i < width; ++i) {
      const TColor c = FixtureColor(i);
      image.setPixel(i, 0, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    const std::string path = Path(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return path;
  }
};

TEST_F(SpectrumFiles, TopRowOfAWideBitmapBecomesTheTable) {
  const TSpectrumBitmap bitmap = ReadSpectrumBitmap(WriteSpectrum("spectrum-3238.bmp", 3238));
  EXPECT_EQ(bitmap.Width, 3238);
  EXPECT_EQ(bitmap.Height, 3);
  const auto table = SpectrumTable(bitmap);
  ASSERT_EQ(table.size(), 3238u);
  for (int i : {0, 1, 255, 256, 1078, 3237}) {
    EXPECT_EQ(table[i].Color, FixtureColor(i)) << i;
    EXPECT_DOUBLE_EQ(table[i].Lambda, 300 + i * 601.0 / 3238) << i;
  }
  EXPECT_NEAR(table.back().Lambda, 900.81, 0.01);
  // A wider image gives the same table: only the first 3238 pixels count.
  const auto wider = ReadColorSpectrum(WriteSpectrum("spectrum-4000.bmp", 4000));
  ASSERT_EQ(wider.size(), 3238u);
  EXPECT_EQ(wider[3237].Color, FixtureColor(3237));
}

TEST_F(SpectrumFiles, UnreadableOrNarrowFilesAreRefusedNamingTheFile) {
  const std::string narrow = WriteSpectrum("spectrum-3237.bmp", 3237);
  const std::string png = WriteSpectrum("spectrum-is-png.bmp", 3238, "PNG");
  const std::string text = Path("not-an-image.bmp");
  std::ofstream(text) << "BM but not really a bitmap";
  const std::string missing = Path("missing.bmp");
  for (const std::string& path : {narrow, png, text, missing}) {
    try {
      ReadColorSpectrum(path);
      ADD_FAILURE() << path << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  try {
    ReadColorSpectrum(narrow);
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("3237 pixels wide"), std::string::npos) << e.what();
  }
}

TEST_F(SpectrumFiles, WavelengthsPickTheFirstEntryAtOrAbove) {
  const auto table = ReadColorSpectrum(WriteSpectrum("spectrum.bmp", SPECTRUM_ENTRIES));
  struct Case {
    double lambda;
    TColor color;
  } cases[] = {
      {500, FixtureColor(1078)},   // entry 1077 is 499.90 nm, 1078 is 500.09 nm
      {380, FixtureColor(432)},    // entry 431 is 379.997 nm
      {780, FixtureColor(2587)},   // the last visible wavelength
      {600.5, FixtureColor(1619)}, // entry 1619 is exactly 600.5 nm: "at or above"
      {379.9, clWhite},
      {780.1, clWhite},
      {300, clWhite},
      {-5, clWhite},
      {1e9, clWhite},
  };
  for (const Case& k : cases)
    EXPECT_EQ(LambdaColor(table, k.lambda), k.color) << k.lambda;
  EXPECT_EQ(LambdaColor({}, 500), clWhite);
}

TEST(SpectrumColumns, EveryColumnButTheLastTakesItsMiddleSampleColour) {
  std::vector<TColorLambda> table(SPECTRUM_ENTRIES);
  for (int i = 0; i < SPECTRUM_ENTRIES; ++i)
    table[i] = {FixtureColor(i), SpectrumLambda(i)};
  const std::vector<double> x = {350, 400, 500, 600, 700};
  std::vector<CHART2D_TColumn> cols(3);
  cols[0].IndiceAverage = 0; // outside the visible range: white
  cols[1].IndiceAverage = 2;
  cols[2].IndiceAverage = 4; // last column: never drawn, left black
  const auto colors = ColumnLambdaColors(cols, x, table);
  ASSERT_EQ(colors.size(), 3u);
  EXPECT_EQ(colors[0], clWhite);
  EXPECT_EQ(colors[1], FixtureColor(1078));
  EXPECT_EQ(colors[2], clBlack);
  EXPECT_TRUE(ColumnLambdaColors({}, x, table).empty());
}

TEST(SpectrumVisual, BrightnessFollowsTheHeightOfTheCurve) {
  auto col = [](int min, int max) {
    CHART2D_TColumn c;
    c.Min = min;
    c.Max = max;
    return c;
  };
  // Work area rows 25 ... 325. The last column does not count for the extent.
  const std::vector<CHART2D_TColumn> cols = {col(100, 120), col(200, 300), col(20, 20),
                                             col(0, 900)};
  const TVisualExtent e = VisualExtent(cols, 25, 301);
  EXPECT_EQ(e.MinCrv, 24); // 20 is kept at one row above the work area
  EXPECT_EQ(e.MaxCrv, 300);
  EXPECT_DOUBLE_EQ(VisualBrightness(cols[0], e), 1 - (110.0 - 24) / 276);
  EXPECT_DOUBLE_EQ(VisualBrightness(cols[1], e), 1 - (250.0 - 24) / 276);
  EXPECT_DOUBLE_EQ(VisualBrightness(cols[2], e), 1); // above the extent: limited to 1
  EXPECT_DOUBLE_EQ(VisualBrightness(col(900, 900), e), 0);

  // A flat curve: every column at full brightness.
  const std::vector<CHART2D_TColumn> flat = {col(150, 150), col(150, 150), col(150, 150)};
  const TVisualExtent f = VisualExtent(flat, 25, 301);
  EXPECT_EQ(f.MinCrv, 150);
  EXPECT_EQ(f.MaxCrv, 150);
  for (const auto& c : flat)
    EXPECT_DOUBLE_EQ(VisualBrightness(c, f), 1);

  EXPECT_EQ(ShadeColor(RGBColor(200, 101, 3), 0.5), RGBColor(100, 50, 2)); // 50.5 and 1.5: even
  EXPECT_EQ(ShadeColor(RGBColor(200, 101, 3), 1), RGBColor(200, 101, 3));
  EXPECT_EQ(ShadeColor(RGBColor(200, 101, 3), 0), clBlack);
}

// A shown chart (work area 701 x 301 at (40, 25)) whose curve 0 runs over the
// visible wavelengths, X 380 ... 780 nm, Y 0 ... 100.
class SpectralChart : public SpectrumFiles, protected WithChartTestApp {
protected:
  SpectralChart() {
    chart.resize(756, 376);
    TSignal& s = *chart.Signal();
    s.SetOffsetX(380);
    s.SetWidth(400);
    s.SetHeight(100);
    chart.show();
    chart.Paint2D();
  }

  // nPts samples from 380 to 780 nm, y(i) for sample i.
  template <typename F> void Curve(int nPts, F y) {
    TSignal& s = *chart.Signal();
    s.SetNbPts(nPts);
    for (int i = 0; i < nPts; ++i) {
      s.SetXData(0, i, 380 + i * 400.0 / (nPts - 1));
      s.SetYData(0, i, y(i));
    }
  }

  QRgb Pixel(int x, int y) const { return chart.MyBitmap.pixel(x, y) & 0xFFFFFF; }
  static QRgb Rgb(TColor c) { return ColorToRgb(c) & 0xFFFFFF; }
  // The wavelength colour of column k of curve 0.
  TColor ColumnColor(const CHART2D_TColumn& col) {
    double x = chart.Signal()->XData[0][col.IndiceAverage];
    return chart.GetLambdaColor(x);
  }

  TChart2D chart;
  const int bottom = 25 + 301; // first row below the work area
};

TEST_F(SpectralChart, ModesAreRefusedWithoutASpectrum) {
  for (CHART2D_TDrawMode m : {CHART2D_VISUAL, CHART2D_SPECTRAL}) {
    chart.SetSpectre("None");
    chart.SetDrawingMode(m);
    EXPECT_EQ(chart.DrawingMode(), CHART2D_NORMAL);
  }
  double l = 500;
  EXPECT_EQ(chart.GetLambdaColor(l), clWhite);
}

TEST_F(SpectralChart, MissingFileLeavesTheTableEmptyAndEveryColourWhite) {
  const std::string missing = Path("no-such-spectrum.bmp");
  EXPECT_NO_THROW(chart.SetSpectre(missing));
  EXPECT_EQ(chart.Spectre(), missing);
  EXPECT_TRUE(chart.Signal()->ColorSpectrum.empty());
  for (double l : {380.0, 500.0, 780.0})
    EXPECT_EQ(chart.GetLambdaColor(l), clWhite) << l;
  chart.SetDrawingMode(CHART2D_SPECTRAL); // a path other than "None" is accepted
  EXPECT_EQ(chart.DrawingMode(), CHART2D_SPECTRAL);
}

TEST_F(SpectralChart, BadFileIsReportedAndLeavesTheTableAsItWas) {
  chart.SetSpectre(WriteSpectrum("good.bmp", 3238));
  ASSERT_EQ(chart.Signal()->ColorSpectrum.size(), 3238u);
  const std::string narrow = WriteSpectrum("narrow-3000.bmp", 3000);
  try {
    chart.SetSpectre(narrow);
    ADD_FAILURE() << "a narrow spectrum was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(narrow), std::string::npos) << e.what();
  }
  ASSERT_EQ(chart.Signal()->ColorSpectrum.size(), 3238u);
  double l = 500;
  EXPECT_EQ(chart.GetLambdaColor(l), FixtureColor(1078));
}

TEST_F(SpectralChart, BadFileWithAnEmptyTableDrawsWhiteWithoutRaisingAgain) {
  const std::string text = Path("text.bmp");
  std::ofstream(text) << "not a bitmap";
  EXPECT_THROW(chart.SetSpectre(text), std::runtime_error);
  EXPECT_EQ(chart.Spectre(), text);
  // Rescaling retries the load for every render and mouse gesture: it must
  // not raise there, the colours stay white.
  Curve(201, [](int) { return 50.0; });
  EXPECT_NO_THROW(chart.SetDrawingMode(CHART2D_SPECTRAL));
  const auto& cols = chart.Columns(0);
  EXPECT_EQ(Pixel(cols[50].Abscisse, bottom - 3), 0xFFFFFFu);
  EXPECT_TRUE(chart.Signal()->ColorSpectrum.empty());
}

TEST_F(SpectralChart, LambdaColoursComeFromTheLoadedSpectrum) {
  chart.SetSpectre(WriteSpectrum("spectrum.bmp", 3238));
  EXPECT_EQ(chart.Signal()->SpectrumPath, Path("spectrum.bmp"));
  struct Case {
    double lambda;
    TColor color;
  } cases[] = {{500, FixtureColor(1078)}, {379.9, clWhite}, {780.1, clWhite}, {300, clWhite}};
  for (Case k : cases)
    EXPECT_EQ(chart.GetLambdaColor(k.lambda), k.color) << k.lambda;
  // "None" switches the colours off again without forgetting the table.
  chart.SetSpectre("None");
  double l = 500;
  EXPECT_EQ(chart.GetLambdaColor(l), clWhite);
  EXPECT_EQ(chart.Signal()->ColorSpectrum.size(), 3238u);
}

TEST_F(SpectralChart, SpectralModeFillsUnderTheCurveInItsWavelengthColours) {
  chart.SetSpectre(WriteSpectrum("spectrum.bmp", 3238));
  for (int nPts : {201, 2048}) { // fewer columns than pixels (areas), and lines
    SCOPED_TRACE(nPts);
    Curve(nPts, [](int) { return 50.0; });
    chart.SetDrawingMode(CHART2D_SPECTRAL);
    const auto& cols = chart.Columns(0);
    ASSERT_GT(cols.size(), 100u);
    for (std::size_t k = 0; k + 1 < cols.size(); k += 17) {
      const int x = cols[k].Abscisse;
      EXPECT_EQ(Pixel(x, bottom - 3), Rgb(ColumnColor(cols[k]))) << x;
      EXPECT_EQ(Pixel(x, 100), 0xFFFFFFu) << x;  // above the curve: background
      EXPECT_EQ(Pixel(x, cols[k].Min), 0u) << x; // the curve line is drawn over the colours
    }
    // The colours do vary along the spectrum.
    EXPECT_NE(Pixel(cols[10].Abscisse, bottom - 3),
              Pixel(cols[cols.size() - 10].Abscisse, bottom - 3));
  }
}

TEST_F(SpectralChart, VisualModeShadesTheWholeHeightByTheCurve) {
  chart.SetSpectre(WriteSpectrum("spectrum.bmp", 3238));
  Curve(2048, [](int) { return 30.0; }); // flat: full brightness everywhere
  chart.SetDrawingMode(CHART2D_VISUAL);
  const auto& cols = chart.Columns(0);
  for (std::size_t k = 0; k + 1 < cols.size(); k += 13) {
    const int x = cols[k].Abscisse;
    const QRgb c = Rgb(ColumnColor(cols[k]));
    EXPECT_EQ(Pixel(x, 25), c) << x;
    EXPECT_EQ(Pixel(x, 200), c) << x;
    EXPECT_EQ(Pixel(x, bottom - 1), c) << x;
  }

  Curve(2048, [](int i) { return i * 100.0 / 2047; }); // a ramp: dark at the low end
  chart.SetDrawingMode(CHART2D_VISUAL);
  const auto& ramp = chart.Columns(0);
  EXPECT_EQ(Pixel(ramp[0].Abscisse, 200), 0u);
  const std::size_t k = ramp.size() - 2; // the highest column drawn
  EXPECT_EQ(Pixel(ramp[k].Abscisse, 200),
            Rgb(ShadeColor(ColumnColor(ramp[k]),
                           VisualBrightness(ramp[k], VisualExtent(ramp, 25, 301)))));
}

} // namespace
