/*
 * Pins the plain helpers behind the file dialogs: filter conversion, extension extraction, default
 * extensions and the option flags.
 */
#include "files/Dialogs.h"

#include <gtest/gtest.h>

TEST(Dialogs, FilterInQtForm) {
  EXPECT_EQ(FilterToQt("Vorlinex (*.vlx)|*.vlx"), "Vorlinex (*.vlx)");
  EXPECT_EQ(FilterToQt("Text|*.txt"), "Text (*.txt)");
  // Each description|pattern pair becomes one Qt filter, with the pattern added in parentheses
  // only when it is not already there, and the pairs are joined by ;;.
  EXPECT_EQ(FilterToQt("Text (*.txt)|*.txt|All|*.*"), "Text (*.txt);;All (*.*)");
  EXPECT_EQ(FilterToQt("Images|*.bmp;*.png"), "Images (*.bmp *.png)");
  EXPECT_EQ(FilterToQt(""), "");
}

TEST(Dialogs, ExtensionFromTheLastDot) {
  EXPECT_EQ(ExtractFileExt("/data/run1.vlx"), ".vlx");
  EXPECT_EQ(ExtractFileExt("/data/RUN1.VLX"), ".VLX");
  EXPECT_EQ(ExtractFileExt("/data/run.1.vlx.bak"), ".bak");
  // A dot in a folder name is no extension.
  EXPECT_EQ(ExtractFileExt("/data.d/run1"), "");
  EXPECT_EQ(ExtractFileExt("run1."), ".");
}

TEST(Dialogs, DefaultExtensionOnlyWhenTheNameHasNone) {
  EXPECT_EQ(ApplyDefaultExt("/d/run1", "vlx"), "/d/run1.vlx");
  EXPECT_EQ(ApplyDefaultExt("/d/run1.VLX", "vlx"), "/d/run1.VLX");
  EXPECT_EQ(ApplyDefaultExt("/d.x/run1", "vlx"), "/d.x/run1.vlx");
  EXPECT_EQ(ApplyDefaultExt("/d/run1", ""), "/d/run1");
}

TEST(Dialogs, OptionsOfEveryFileDialog) {
  EXPECT_EQ(FILE_DIALOG_OPTIONS, 1030u);
}
