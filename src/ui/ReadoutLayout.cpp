#include "ui/ReadoutLayout.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Design places, in the group box: the labels at y 16, the bevel at 198,10 (2 x 20), the box at
// 1,39 (432 x 35) and the next box 6 pixels after it.
constexpr int kLabelX[6] = {4, 64, 124, 208, 278, 348};
constexpr int kLabelY = 16;
constexpr int kBevelX = 198;
constexpr int kBoxWidth = 432;
constexpr int kBoxGap = 6;
// Least room between a text and whatever follows it.
constexpr int kMinGap = 4;

} // namespace

void LayOutReadout(const TReadoutWidgets& w) {
  auto scaled = [&](int v) { return static_cast<int>(std::lround(v * w.dScale)); };
  int shift = 0;
  int right = 0; // right edge of the last label placed
  auto place = [&](int designX, int width) {
    int x = designX + shift;
    if (right > 0 && x < right + kMinGap) {
      shift += right + kMinGap - x;
      x = designX + shift;
    }
    right = x + width;
    return x;
  };
  for (int i = 0; i < 6; ++i) {
    QLabel* l = w.Labels[i];
    l->adjustSize();
    if (i == 3) {
      const int x = place(scaled(kBevelX), w.Bevel->width());
      w.Bevel->move(x, w.Bevel->y());
    }
    l->move(place(scaled(kLabelX[i]), l->width()), scaled(kLabelY));
  }
  const int width = std::max(scaled(kBoxWidth), right + kMinGap);
  w.Box->resize(width, w.Box->height());
  w.Next->move(w.Box->x() + width + scaled(kBoxGap), w.Next->y());
}
