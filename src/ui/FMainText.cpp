// View > Text size: the axis numbers and unit texts, the marker readout and the analysis panel
// larger, for a projector; remembered between sessions. And the chart's image at the screen's
// own resolution, so that a screen scaled by 2 shows sharp lines and text. Normal on a screen
// of ratio 1 is the design's layout, pixel for pixel.
#include "ui/FMain.h"

#include "chart/Chart2D.h"
#include "chart/Rules.h"
#include "ui/AnalysisPanel.h"
#include "ui/Fonts.h"

#include <QActionGroup>
#include <QSettings>

#include <cmath>

namespace {

struct TTextLayout {
  std::int32_t nAxisPoints;                  // axis numbers and unit texts
  std::int32_t nLegendPoints;                // the legend's names
  std::int32_t nLeft, nTop, nRight, nBottom; // the chart's lanes (image pixels at ratio 1)
  std::int32_t nSecondAxisRight;             // the right lane with the second axis's numbers
  double dWidgets;                           // readout and panel fonts
};

// Large gives axis digits of at least 14 pixels.
constexpr TTextLayout kLayouts[3] = {{5, 8, 40, 25, 15, 50, 50, 1.0},
                                     {16, 14, 80, 45, 30, 95, 110, 1.5},
                                     {21, 18, 100, 55, 38, 120, 140, 2.0}};

const QString kSettingsKey = QStringLiteral("View/TextSize");

QSettings Settings() {
  return QSettings(QStringLiteral("VORLINEX"), QStringLiteral("VORLINEX"));
}

std::int32_t Scaled(double dValue, double dFactor) {
  return static_cast<std::int32_t>(std::lround(dValue * dFactor));
}

} // namespace

void TfrmMain::CreateTextSizeCommands() {
  View1->addSeparator();
  TextSize1 = View1->addMenu(tr("&Text size"));
  TextSize1->setObjectName(QStringLiteral("TextSize1"));
  auto* group = new QActionGroup(TextSize1);
  auto item = [&](const char* name, const char* caption) {
    QAction* action = NewMenuItem(TextSize1, name, caption, true);
    group->addAction(action);
    Bind(action, &TfrmMain::TextSizeExecute);
    return action;
  };
  TextNormal1 = item("TextNormal1", QT_TR_NOOP("&Normal"));
  TextLarge1 = item("TextLarge1", QT_TR_NOOP("&Large"));
  TextVeryLarge1 = item("TextVeryLarge1", QT_TR_NOOP("&Very large"));
  const int nStored = Settings().value(kSettingsKey, int(tsNormal)).toInt();
  FTextSize = nStored >= tsNormal && nStored <= tsVeryLarge ? TTextSize(nStored) : tsNormal;
  (FTextSize == tsLarge       ? TextLarge1
   : FTextSize == tsVeryLarge ? TextVeryLarge1
                              : TextNormal1)
      ->setChecked(true);
  ApplyTextSize();
}

void TfrmMain::TextSizeExecute() {
  SetTextSize(TextVeryLarge1->isChecked() ? tsVeryLarge
              : TextLarge1->isChecked()   ? tsLarge
                                          : tsNormal);
}

void TfrmMain::SetTextSize(TTextSize Size) {
  FTextSize = Size;
  (Size == tsLarge       ? TextLarge1
   : Size == tsVeryLarge ? TextVeryLarge1
                         : TextNormal1)
      ->setChecked(true);
  Settings().setValue(kSettingsKey, int(Size));
  ApplyTextSize();
  ChangeMainDisplayExecute();
}

void TfrmMain::ApplyTextSize() {
  const TTextLayout& t = kLayouts[FTextSize];
  const double f = t.dWidgets;

  // The readout keeps its design's arrangement, every measure scaled.
  const QFont italic = DesignFont(QStringLiteral("Arial"), Scaled(11, f), false, true);
  gbxCurseurs->setGeometry(1, 39, Scaled(432, f), Scaled(35, f));
  gbxCurseurs->setFont(italic);
  for (QLabel* label : {lblCursX1, lblCursX2, lblDeltaX, lblCursY1, lblCursY2, lblDeltaY})
    label->setFont(italic);
  Bevel2->setGeometry(Scaled(198, f), Scaled(10, f), 2, Scaled(20, f));
  // The total-time entry beside it grows alike.
  ebxGroupFFT->resize(Scaled(221, f), Scaled(35, f));
  ebxGroupFFT->setFont(italic);
  QFont bold = italic;
  bold.setBold(true);
  ebxTotalTime->setFont(bold);
  ebxTotalTime->setGeometry(Scaled(64, f), Scaled(14, f), Scaled(53, f), Scaled(21, f));
  for (QLabel* label : {Label10, Label11}) {
    label->setFont(italic);
    label->adjustSize();
  }
  Label10->move(Scaled(12, f), Scaled(16, f));
  Label11->move(Scaled(123, f), Scaled(16, f));
  dReadoutScale = f;
  LayOutReadout(ReadoutWidgets());
  if (AnalysisPanel) AnalysisPanel->SetTextScale(f);

  // The chart counts image pixels: at a screen ratio of 2 every length doubles, lines stay one
  // pixel wide.
  const double r = MainGraph->PixelRatio();
  TRules& rules = *MainGraph->Rules();
  rules.Text.HSize = t.nAxisPoints;
  rules.Text.VSize = t.nAxisPoints;
  const double fTicks = r * (1 + (f - 1) * 2);
  rules.Principal.Height = Scaled(6, fTicks);
  rules.Principal.Width = Scaled(6, fTicks);
  rules.Second.Height = Scaled(3, fTicks);
  rules.Second.Width = Scaled(3, fTicks);
  rules.Text.VUnitHeight = Scaled(10, r * f);
  TAppearance& a = *MainGraph->Appearance();
  a.SetWorkXOrigin(Scaled(t.nLeft, r));
  a.SetWorkYOrigin(Scaled(t.nTop, r));
  // One lane's width for each scale of the rate curves.
  a.SetRightLane(Scaled(RateCurves.Empty() ? t.nRight : t.nSecondAxisRight * RateCurves.Scales(), r));
  RateCurves.SetScaleSpacing(Scaled(t.nSecondAxisRight, r));
  RateCurves.SetFontSize(t.nAxisPoints);
  Legend.SetFontSize(t.nLegendPoints);
  a.SetBottomLane(Scaled(t.nBottom, r));
}

void TfrmMain::PlaceChart() {
  // Below the readout, as in the design (80 at the normal size).
  const int nTop = gbxCurseurs->geometry().bottom() + 7;
  if (MainGraph->y() != nTop) MainGraph->move(MainGraph->x(), nTop);
  // The height the window's size gives at the design's place, less what the readout took.
  if (nTop != 80)
    MainGraph->resize(MainGraph->width(), std::max(0, MainGraph->height() - (nTop - 80)));
}
