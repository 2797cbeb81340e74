// The trailing point of a run (time 0 or one step past the end, angle 0) is never drawn by the
// window: not after a fit, not after the wheel, not in Copy graph, not in the curves of a run
// compared or the rate curves. Checked on the pixels of a file whose curves keep far from 0.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "run/RunRecord.h"
#include "ui/RunsMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kSamples = 1000; // 0 .. 9.99 s at 10 ms, and the trailing point
constexpr double kStep = 0.01;

double Angle(int c, int k) {
  return (c == 0 ? 100 : -100) + 20 * std::sin(k * kStep * 3);
}

class PhantomLineTest : public WindowFilesTest {
protected:
  void OpenFarFromZero() {
    TRunRecord r;
    r.dTimeStep = kStep;
    r.nSerialNumber = 4712;
    for (int k = 0; k < kSamples; ++k) {
      r.aAngle1.push_back(Angle(0, k));
      r.aAngle2.push_back(Angle(1, k));
    }
    r.aAngle1.push_back(0);
    r.aAngle2.push_back(0);
    r.dTotalTime = (kSamples - 1) * kStep;
    OpenRecord(r, "far.vlx");
  }
  // Pixels of the angles' colours between -60 and +60 deg, over every column of the work area:
  // where the line to (0 s, 0 deg) or the drop to 0 deg at the end would run.
  int Phantom(const QImage& image) const {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    int n = 0;
    for (int x = a.WorkOrigin.X; x < a.WorkOrigin.X + a.WorkWidth; ++x)
      for (int y = std::max(g.PixelY(60), a.WorkOrigin.Y);
           y <= std::min(g.PixelY(-60), a.WorkOrigin.Y + a.WorkHeight - 1); ++y) {
        const QRgb p = image.pixel(x, y);
        n += p == Rgb(clBlack) || p == Rgb(150);
      }
    return n;
  }
  void Wheel(int delta) {
    TChart2D* g = Window->MainGraph;
    const QPointF pos(g->width() / 2, g->height() / 2);
    QWheelEvent e(pos, g->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g, &e);
  }
};

} // namespace

TEST_F(PhantomLineTest, NeitherFitNorWheelNorCopyGraphShowTheTrailingPoint) {
  StartUp();
  OpenFarFromZero();
  TChart2D& g = *Window->MainGraph;
  ASSERT_EQ(g.Signal()->NbPts(), kSamples + 1);
  EXPECT_EQ(Phantom(g.MyBitmap), 0) << "as opened";

  Click(Window->View->btnFitData);
  // The fit reaches 5 % past the last sample: the trailing point's time, 10 s, is in view.
  ASSERT_GT(g.Zoom()->OffsetX + g.Zoom()->Width, kSamples * kStep);
  EXPECT_NEAR(g.Zoom()->OffsetY, -120 - 0.05 * 240, 0.5) << "the fit leaves angle 0 out";
  EXPECT_EQ(Phantom(g.MyBitmap), 0) << "fit to data";

  for (int k = 0; k < 3; ++k)
    Wheel(-120);
  ASSERT_GT(g.Zoom()->Width, 1.5 * kSamples * kStep) << "zoomed out beyond both ends";
  EXPECT_EQ(Phantom(g.MyBitmap), 0) << "wheel out";

  Window->Data->CopyGraph1->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), g.MyAuxBitmap.size());
  EXPECT_EQ(Phantom(copied.convertToFormat(QImage::Format_RGB32)), 0) << "Copy graph";
}

TEST_F(PhantomLineTest, RateCurvesAndAComparedRunHoldOnlyTheSamples) {
  StartUp();
  Run("3");
  // Run 1 saved (and so kept), then the file opened over it.
  ScriptedSave().Type(Path("run1.vlx"));
  Boxes.Answers = {mbSave};
  OpenFarFromZero();
  ASSERT_EQ(Window->MainGraph->Signal()->NbPts(), kSamples + 1) << "the file is shown";
  // omega1 = 60 cos(3t) deg/s: fitted with 5 % to spare, no spike from a drop to 0 deg.
  Window->Rates->Omega1Curve->trigger();
  const TSecondAxisCurves& rates = Window->Rates->RateCurves;
  ASSERT_EQ(rates.Curves().size(), 1u);
  EXPECT_EQ(rates.Curves()[0].Y.size(), std::size_t(kSamples));
  EXPECT_NEAR(rates.Window(*Window->MainGraph, 0).Span, 2.2 * 60, 2);

  // Run 1 behind the file: its 304 samples, not its trailing point.
  Window->Runs->CompareWith(1);
  const auto& behind = Window->MainGraph->BackgroundCurves();
  ASSERT_EQ(behind.size(), 2u);
  for (const auto& curve : behind) {
    EXPECT_EQ(curve.X.size(), 304u);
    EXPECT_EQ(curve.Y.size(), 304u);
    EXPECT_DOUBLE_EQ(curve.X.back(), 303 * 0.01);
  }
}
