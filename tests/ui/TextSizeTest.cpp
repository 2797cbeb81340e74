// View > Text size through the real menu, measured on the chart's rendered pixels, remembered
// between sessions.
#include "TextSizeFixture.h"

#include "chart/Chart2D.h"
#include "chart/Rules.h"
#include "ui/AnalysisPanel.h"

#include <QImage>
#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

TEST_F(TextSizeTest, LargeMakesTheAxisDigitsAtLeast14PixelsAndNormalKeepsTheDesign) {
  StartOnFullHd();
  EXPECT_TRUE(Window->TextSize->TextNormal1->isChecked());
  const QImage normal = Window->MainGraph->MyAuxBitmap.copy();
  const std::vector<int> small = AxisNumberHeights();
  ASSERT_GE(small.size(), 3u);
  EXPECT_LT(*std::max_element(small.begin(), small.end()), 9) << "the design's small numbers";
  const QRect readout = Window->gbxCurseurs->geometry();

  Window->TextSize->TextLarge1->trigger();
  const std::vector<int> large = AxisNumberHeights();
  ASSERT_GE(large.size(), 3u) << "the numbers still fit the lane";
  for (int h : large)
    EXPECT_GE(h, 14);
  const std::vector<int> below = TimeAxisBands();
  ASSERT_GE(below.size(), 2u);
  EXPECT_GE(below[0], 14) << "time axis numbers";
  EXPECT_GE(below[1], 14) << "its unit text";
  // The readout and the panel grow with it, and the chart stays below the readout.
  EXPECT_EQ(Window->lblCursX1->font().pixelSize(), 17);
  EXPECT_GT(Window->gbxCurseurs->height(), readout.height());
  EXPECT_LT(Window->gbxCurseurs->geometry().bottom(), Window->MainGraph->y());
  EXPECT_GT(Window->ebxGroupFFT->x(), Window->gbxCurseurs->geometry().right());
  EXPECT_EQ(Window->Data->AnalysisPanel->txtResults->font().pixelSize(), 18);

  Window->TextSize->TextVeryLarge1->trigger();
  const std::vector<int> veryLarge = AxisNumberHeights();
  ASSERT_FALSE(veryLarge.empty());
  EXPECT_GT(*std::min_element(veryLarge.begin(), veryLarge.end()),
            *std::min_element(large.begin(), large.end()));

  // Back to normal: the design's pixels and places again.
  Window->TextSize->TextNormal1->trigger();
  EXPECT_EQ(Window->gbxCurseurs->geometry(), readout);
  EXPECT_EQ(Window->MainGraph->y(), 80);
  EXPECT_TRUE(Window->MainGraph->MyAuxBitmap == normal);
}

TEST_F(TextSizeTest, TheChoiceIsRememberedForTheNextStart) {
  StartUp();
  Window->TextSize->TextLarge1->trigger();
  Window->close();
  Window.reset();
  StartUp();
  EXPECT_TRUE(Window->TextSize->TextLarge1->isChecked());
  EXPECT_EQ(Window->TextSize->TextSize(), TTextSizeCommands::tsLarge);
  EXPECT_EQ(Window->MainGraph->Rules()->Text.VSize, 16);
}
