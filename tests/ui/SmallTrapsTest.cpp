// Small things a teacher trips over: the total-time box grows with the text size, the
// stopwatch button says what it does, a compared run's name is legible, the panel shows no old
// results beside a run's live digits, and a run's duration is given by one rule.
#include "UiTestSupport.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Legend.h"
#include "run/RunRecord.h"
#include "ui/AnalysisPanel.h"
#include "ui/RunsMenu.h"

#include <QComboBox>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Contrast ratio of two colours, as the accessibility guidelines define it.
double Contrast(TColor a, TColor b) {
  auto luminance = [](TColor c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) +
           0.0722 * channel((c >> 16) & 0xFF);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST_F(MainWindowTest, TheTotalTimeBoxGrowsWithTheTextSize) {
  StartUp();
  TfrmMain& w = *Window;
  const int normal = QFontInfo(w.ebxTotalTime->font()).pixelSize();
  const int height = w.ebxTotalTime->height();
  w.TextSize->TextLarge1->trigger();
  EXPECT_GE(QFontInfo(w.ebxTotalTime->font()).pixelSize(), normal * 1.4);
  EXPECT_GE(w.ebxTotalTime->height(), height * 1.4);
  EXPECT_GE(QFontInfo(w.Label11->font()).pixelSize(), normal * 1.4);
  EXPECT_LE(w.Label11->geometry().right(), w.ebxGroupFFT->width()) << "inside its box";
  w.TextSize->TextNormal1->trigger();
  EXPECT_EQ(QFontInfo(w.ebxTotalTime->font()).pixelSize(), normal);
  EXPECT_EQ(w.ebxTotalTime->geometry(), QRect(64, 14, 53, 21)) << "the design's place again";
}

TEST_F(MainWindowTest, EveryToolButtonSaysWhatItDoes) {
  StartUp();
  for (QToolButton* b : Window->MainToolBar->findChildren<QToolButton*>()) {
    if (!b->isVisible()) continue;
    EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, AComparedRunIsLegibleAndItsDurationIsTheSamplesTimesTheStep) {
  StartUp();
  Run("1");
  Run("1");
  // 104 samples of 10 ms: 1.04 s, as vlxtool info says it.
  QAction* first = nullptr;
  for (QAction* a : Window->Runs->Menu->actions())
    if (a->objectName() == QLatin1String("Run1")) first = a;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->text().contains(QStringLiteral("   1.04 s"))) << first->text().toStdString();
  Window->Runs->CompareWith(1);
  const auto& behind = Window->MainGraph->BackgroundCurves();
  ASSERT_FALSE(behind.empty());
  for (const auto& curve : behind)
    EXPECT_GE(Contrast(curve.Color, clWhite), 3.0) << curve.szName;
}

TEST_F(MainWindowTest, TheLiveDigitsShowNoResultsOfThePreviousRun) {
  StartUp();
  Run("1");
  Click(Window->Data->btnAnalyse);
  QPlainTextEdit* results = Window->Data->AnalysisPanel->txtResults;
  ASSERT_TRUE(results->isVisible());
  // Looked at from the run's own event processing, between its samples.
  bool bLive = false, bSeenDuring = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!bAcquiring || !Window->Data->AnalysisPanel->lblLive->isVisible()) return;
    bLive = true;
    bSeenDuring = bSeenDuring || results->isVisible();
  });
  watch.start(0);
  Run("2");
  watch.stop();
  EXPECT_TRUE(bLive) << "the live digits were seen";
  EXPECT_FALSE(bSeenDuring) << "the old results hidden while the live digits show";
  EXPECT_TRUE(results->isVisible()) << "and back after the run";
}
