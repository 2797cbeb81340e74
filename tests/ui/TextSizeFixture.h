#pragma once
// The text size tests' fixture: the window started, and the ink of the chart's rendered image
// measured in bands of rows.
#include "UiTestSupport.h"

#include "chart/Chart2D.h"
#include "chart/Rules.h"

#include <QImage>

#include <vector>

inline bool Ink(QRgb p) {
  return qGray(p) < 128;
}

// Heights of the bands of rows that hold ink within columns [x0, x1) and rows [y0, y1).
inline std::vector<int> InkBands(const QImage& image, int x0, int x1, int y0, int y1) {
  std::vector<int> bands;
  int run = 0;
  for (int y = y0; y < y1; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x)
      ink = Ink(image.pixel(x, y));
    if (ink) {
      ++run;
    } else if (run > 0) {
      bands.push_back(run);
      run = 0;
    }
  }
  if (run > 0) bands.push_back(run);
  return bands;
}

class TextSizeTest : public MainWindowTest {
protected:
  void StartOnFullHd() {
    StartUp();
    Window->resize(1920, 1080);
    ASSERT_TRUE(WaitFor([&] { return Window->MainGraph->MyAuxBitmap.width() > 1800; }));
  }
  // The heights of the vertical axis's numbers (one band per number) in the left lane.
  std::vector<int> AxisNumberHeights() {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    const int nTextRight = a.WorkOrigin.X - 1 - g.Rules()->Principal.Width - 1;
    return InkBands(g.MyAuxBitmap, 0, nTextRight, a.WorkOrigin.Y, a.WorkOrigin.Y + a.WorkHeight);
  }
  // Below the time axis's ticks: its numbers, then its unit text.
  std::vector<int> TimeAxisBands() {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    const int nBelow = a.WorkOrigin.Y + a.WorkHeight + g.Rules()->Principal.Height + 1;
    return InkBands(g.MyAuxBitmap, a.WorkOrigin.X, a.WorkOrigin.X + a.WorkWidth, nBelow,
                    g.MyAuxBitmap.height());
  }
};
