// Regional settings read into the program-wide number settings, and the starting-angle window.
#include "UiTestSupport.h"

#include "chart/FloatFormat.h"
#include "ui/RegionalSettings.h"

#include <QFontInfo>

// For each locale the separators, currency symbol and both currency pattern numbers read from it
// are compared with the values listed.
TEST(RegionalSettings, SeparatorsAndCurrencyPatternsOfALocale) {
  struct {
    QLocale locale;
    const char *szDecimal, *szThousand, *szCurrency;
    int nPositive, nNegative;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), ".", ",", "$", 0, 0}, // ($1.00)
      {QLocale(QLocale::German, QLocale::Germany), ",", ".", "\u20AC", 3, 8},
      {QLocale(QLocale::Dutch, QLocale::Netherlands), ",", ".", "\u20AC", 2, 14}, // (€ 1,00)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    const TFormatSettings s = ReadRegionalSettings(c.locale);
    EXPECT_EQ(s.DecimalSeparator, c.szDecimal);
    EXPECT_EQ(s.ThousandSeparator, c.szThousand);
    EXPECT_EQ(s.CurrencyString, c.szCurrency);
    EXPECT_EQ(s.CurrencyFormat, c.nPositive);
    EXPECT_EQ(s.NegCurrFormat, c.nNegative);
  }
  // The settings then drive every displayed number.
  const TFormatSettings before = GetFormatSettings();
  // The German settings are made program-wide for one format check, then the earlier ones are put
  // back so later tests see the settings they started with; 1234.5 with 2 decimals reads 1.234,50.
  SetFormatSettings(ReadRegionalSettings(QLocale(QLocale::German, QLocale::Germany)));
  EXPECT_EQ(FloatToStrF(1234.5L, ffNumber, 18, 2), "1.234,50");
  SetFormatSettings(before);
}

// The window is frameless and masked to the panel's rectangle, so only the panel shows; it starts
// hidden.
TEST_F(MainWindowTest, StartingAngleWindow) {
  TfrmAngleDisplay& w = *AngleWindow;
  EXPECT_EQ(w.size(), QSize(475, 230));
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(w.mask(), QRegion(8, 8, 457, 209)) << "only the panel is seen";
  EXPECT_EQ(w.Panel1->geometry(), QRect(8, 8, 457, 209));
  EXPECT_EQ(w.lblAngle->pos(), QPoint(116, 29));
  EXPECT_EQ(w.lblAngle->text(), "25 \u00B0");
  EXPECT_EQ(QFontInfo(w.lblAngle->font()).pixelSize(), 128);
  EXPECT_TRUE(w.lblAngle->font().bold());
  EXPECT_FALSE(w.isVisible());
  // Angles are shown rounded to whole degrees: 12.30 gives 12, -0.18 gives 0 with no minus sign,
  // -90.53 gives -91, and 360 stays 360.
  struct {
    double dAngle;
    const char* szText;
  } cases[] = {{12.3046875, "12 \u00B0"},
               {-0.17578125, "0 \u00B0"},
               {-90.52734375, "-91 \u00B0"},
               {360, "360 \u00B0"}};
  for (const auto& c : cases) {
    w.ShowAngle(c.dAngle);
    EXPECT_EQ(w.lblAngle->text(), QString::fromUtf8(c.szText));
    // The width is checked after every text, so a short text such as 0 ° must not shrink the label
    // below 229.
    EXPECT_GE(w.lblAngle->width(), 229);
  }
}
