// View > Text size through the real menu, measured on the chart's rendered pixels, remembered
// between sessions.
#include "TextSizeFixture.h"

#include "chart/Chart2D.h"
#include "chart/Rules.h"
#include "ui/AnalysisPanel.h"

#include <QImage>
#include <QPlainTextEdit>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

// Each text size is applied through its menu action and measured on the chart's rendered image.
// The check is not made on font settings, so a size that never reaches the drawing fails here.
TEST_F(TextSizeTest, LargeMakesTheAxisDigitsAtLeast14PixelsAndNormalKeepsTheDesign) {
  StartOnFullHd();
  EXPECT_TRUE(Window->TextSize->TextNormal1->isChecked());
  // This keeps a copy of the Normal rendering so that, after Large and Very large, the whole
  // bitmap can be compared pixel for pixel. MyAuxBitmap's contents change with each size, so only
  // a copy still holds the first drawing.
  const QImage normal = Window->MainGraph->MyAuxBitmap.copy();
  const std::vector<int> small = AxisNumberHeights();
  // AxisNumberHeights gives one band per number in the lane left of the principal ticks. At least
  // three bands shows the numbers were found and kept apart, because numbers touching vertically
  // would merge into one band.
  ASSERT_GE(small.size(), 3u);
  EXPECT_LT(*std::max_element(small.begin(), small.end()), 9) << "the design's small numbers";
  const QRect readout = Window->gbxCurseurs->geometry();

  Window->TextSize->TextLarge1->trigger();
  // This is measured again right after the trigger, so the new size must already be drawn when the
  // action returns.
  const std::vector<int> large = AxisNumberHeights();
  ASSERT_GE(large.size(), 3u) << "the numbers still fit the lane";
  for (int h : large)
    EXPECT_GE(h, 14);
  // The bands come top-down from just below the principal ticks to the image's bottom. The first
  // band is therefore the time axis's numbers, and the second is its unit text.
  const std::vector<int> below = TimeAxisBands();
  ASSERT_GE(below.size(), 2u);
  EXPECT_GE(below[0], 14) << "time axis numbers";
  EXPECT_GE(below[1], 14) << "its unit text";
  // The readout and the panel grow with it, and the chart stays below the readout.
  EXPECT_EQ(Window->lblCursX1->font().pixelSize(), 17);
  // The readout box's Normal geometry was captured before any change. Its height must grow, and
  // the chart's top must stay below the box's bottom.
  EXPECT_GT(Window->gbxCurseurs->height(), readout.height());
  EXPECT_LT(Window->gbxCurseurs->geometry().bottom(), Window->MainGraph->y());
  EXPECT_GT(Window->ebxGroupFFT->x(), Window->gbxCurseurs->geometry().right());
  EXPECT_EQ(Window->Data->AnalysisPanel->txtResults->font().pixelSize(), 18);

  Window->TextSize->TextVeryLarge1->trigger();
  const std::vector<int> veryLarge = AxisNumberHeights();
  ASSERT_FALSE(veryLarge.empty());
  // The smallest band of each size is compared, so one tall number cannot make the check pass
  // alone.
  EXPECT_GT(*std::min_element(veryLarge.begin(), veryLarge.end()),
            *std::min_element(large.begin(), large.end()));

  // Back to normal: the design's pixels and places again.
  Window->TextSize->TextNormal1->trigger();
  // Returning to Normal must restore the captured readout geometry exactly, not just make it
  // smaller.
  EXPECT_EQ(Window->gbxCurseurs->geometry(), readout);
  EXPECT_EQ(Window->MainGraph->y(), 80);
  // QImage's == compares size, format and every pixel, so any leftover from the larger sizes fails
  // this line.
  EXPECT_TRUE(Window->MainGraph->MyAuxBitmap == normal);
}

TEST_F(TextSizeTest, TheChoiceIsRememberedForTheNextStart) {
  StartUp();
  Window->TextSize->TextLarge1->trigger();
  // The window is closed before it is destroyed, so its close handling runs as at an exit. The
  // next StartUp then builds a new window that must read the size back.
  Window->close();
  Window.reset();
  StartUp();
  EXPECT_TRUE(Window->TextSize->TextLarge1->isChecked());
  EXPECT_EQ(Window->TextSize->TextSize(), TTextSizeCommands::tsLarge);
  EXPECT_EQ(Window->MainGraph->Rules()->Text.VSize, 16);
}

TEST_F(TextSizeTest, ASettingsFileThatCannotBeUsedIsSaidOnceAndTheSizeIsUsedAllTheSame) {
  const std::string szFolder = SettingsDir.path().toStdString() + "/VORLINEX";
  struct TCase {
    const char* szName;
    std::function<void()> Prepare;
    const char* szSaid;
  };
  const std::vector<TCase> cases = {
      // Read as a file, a FIFO without a writer would hold start-up up for ever.
      {"a FIFO as the settings file",
       [&] {
         std::filesystem::create_directories(szFolder);
         ASSERT_EQ(::mkfifo((szFolder + "/VORLINEX.conf").c_str(), 0600), 0);
       },
       "pipe (FIFO)"},
      // A settings folder that cannot be made (for root too, which writes where it likes).
      {"a file in the settings folder's place",
       [&] { std::ofstream(szFolder) << "not a folder"; }, "cannot be written"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // This clears the settings folder before each case, so neither the FIFO nor the stray file
    // from the other case is left in its way.
    std::filesystem::remove_all(szFolder);
    c.Prepare();
    Boxes.Shown.clear();
    StartUp();
    EXPECT_TRUE(Window->TextSize->TextNormal1->isChecked());
    // Nothing is shown at start-up, even with the bad settings path. The problem is only reported
    // once a size is chosen.
    EXPECT_TRUE(Boxes.Shown.empty());

    Window->TextSize->TextLarge1->trigger();
    // The chosen size is applied even though it cannot be kept.
    EXPECT_EQ(Window->MainGraph->Rules()->Text.VSize, 16) << "used all the same";
    // Exactly one box must name the folder, the case's reason and the words saying the size is not
    // kept.
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    const std::string& text = Boxes.Shown[0].Text;
    EXPECT_NE(text.find(szFolder), std::string::npos) << text;
    EXPECT_NE(text.find(c.szSaid), std::string::npos) << text;
    EXPECT_NE(text.find("not kept for the next one"), std::string::npos) << text;
    Window->TextSize->TextVeryLarge1->trigger();
    // A second change of size must not show the box again.
    EXPECT_EQ(Boxes.Shown.size(), 1u) << "said once";
    Window->close();
    // The window is destroyed so that the next case starts a fresh one against its own prepared
    // folder.
    Window.reset();
  }
  // This removes the folder so later tests do not start against a FIFO or a plain file.
  std::filesystem::remove_all(szFolder);
}
