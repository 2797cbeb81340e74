#include "ui/TextSizeCommands.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/Legend.h"
#include "chart/Rules.h"
#include "chart/SecondAxisCurves.h"
#include "ui/AnalysisPanel.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>

#include <cmath>
#include <string>
#include <sys/stat.h>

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

// The settings library reads the program's files (its own and the organisation's, the user's
// and the system's) as soon as it is made, and a FIFO among them would hold that read up for
// ever: one that is not a regular file is refused before any is read. The reason, or empty.
std::string RefusedSettings() {
  for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
    // A name of no program's: the library says where it keeps settings without reading any.
    const QSettings probe(QSettings::NativeFormat, scope, QStringLiteral("VORLINEX-where"),
                          QStringLiteral("VORLINEX"));
    const QString base = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
    for (const char* name : {"/VORLINEX/VORLINEX.conf", "/VORLINEX.conf"}) {
      const std::string path = (base + QLatin1String(name)).toStdString();
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
      try {
        TReadFile check(path); // refuses it, naming the file and what it is
      } catch (const std::exception& e) {
        return e.what();
      }
    }
  }
  return {};
}

std::int32_t Scaled(double dValue, double dFactor) {
  return static_cast<std::int32_t>(std::lround(dValue * dFactor));
}

} // namespace

TTextSizeCommands::TTextSizeCommands(TWindowHost& Host, QMenu& View, const TTextSized& Sized)
    : H(Host), S(Sized) {
  View.addSeparator();
  TextSize1 = View.addMenu(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "&Text size")));
  TextSize1->setObjectName(QStringLiteral("TextSize1"));
  auto* group = new QActionGroup(TextSize1);
  auto item = [&](const char* name, const char* caption) {
    QAction* action = NewMenuItem(*TextSize1, name, caption, true);
    group->addAction(action);
    BindCommand(H, this, action, [this] { TextSizeExecute(); });
    return action;
  };
  TextNormal1 = item("TextNormal1", QT_TRANSLATE_NOOP("TfrmMain", "&Normal"));
  TextLarge1 = item("TextLarge1", QT_TRANSLATE_NOOP("TfrmMain", "&Large"));
  TextVeryLarge1 = item("TextVeryLarge1", QT_TRANSLATE_NOOP("TfrmMain", "&Very large"));
  const int nStored = RefusedSettings().empty()
                          ? Settings().value(kSettingsKey, int(tsNormal)).toInt()
                          : int(tsNormal);
  FTextSize = nStored >= tsNormal && nStored <= tsVeryLarge ? TTextSize(nStored) : tsNormal;
  (FTextSize == tsLarge       ? TextLarge1
   : FTextSize == tsVeryLarge ? TextVeryLarge1
                              : TextNormal1)
      ->setChecked(true);
  Apply();
}

void TTextSizeCommands::TextSizeExecute() {
  SetTextSize(TextVeryLarge1->isChecked() ? tsVeryLarge
              : TextLarge1->isChecked()   ? tsLarge
                                          : tsNormal);
}

void TTextSizeCommands::SetTextSize(TTextSize Size) {
  FTextSize = Size;
  (Size == tsLarge       ? TextLarge1
   : Size == tsVeryLarge ? TextVeryLarge1
                         : TextNormal1)
      ->setChecked(true);
  std::string szWhy = RefusedSettings();
  if (szWhy.empty()) {
    QSettings settings = Settings();
    settings.setValue(kSettingsKey, int(Size));
    settings.sync();
    if (settings.status() != QSettings::NoError)
      szWhy = Message(QT_TRANSLATE_NOOP("Messages", "The settings file %1 cannot be written."),
                      {QuotedFileName(settings.fileName().toStdString())});
  }
  Apply();
  H.Redisplay();
  // Said once a session: the size is used all the same.
  if (!szWhy.empty() && !bNotKeptSaid) {
    bNotKeptSaid = true;
    MessageBoxes().Show(
        MessageCaption(),
        szWhy + "\n" +
            WindowText(QT_TRANSLATE_NOOP("TfrmMain", "The text size is used in this session, "
                                                     "but it is not kept for the next one."))
                .toStdString(),
        TMsgDlgType::mtWarning, mbOK);
  }
}

double TTextSizeCommands::ReadoutScale() const {
  return kLayouts[FTextSize].dWidgets;
}

void TTextSizeCommands::Apply() {
  const TTextLayout& t = kLayouts[FTextSize];
  const double f = t.dWidgets;

  // The readout keeps its design's arrangement, every measure scaled.
  const QFont italic = DesignFont(QStringLiteral("Arial"), Scaled(11, f), false, true);
  TReadoutWidgets readout = S.Readout;
  readout.dScale = f;
  readout.Box->setGeometry(1, 39, Scaled(432, f), Scaled(35, f));
  readout.Box->setFont(italic);
  for (QLabel* label : readout.Labels)
    label->setFont(italic);
  readout.Bevel->setGeometry(Scaled(198, f), Scaled(10, f), 2, Scaled(20, f));
  // The total-time entry beside it grows alike.
  if (S.TotalTime && readout.Next) {
    readout.Next->resize(Scaled(221, f), Scaled(35, f));
    readout.Next->setFont(italic);
    QFont bold = italic;
    bold.setBold(true);
    S.TotalTime->setFont(bold);
    S.TotalTime->setGeometry(Scaled(64, f), Scaled(14, f), Scaled(53, f), Scaled(21, f));
    const std::pair<QLabel*, int> labels[2] = {{S.TotalTimeLabel, 12}, {S.TotalTimeUnit, 123}};
    for (const auto& [label, x] : labels) {
      if (!label) continue;
      label->setFont(italic);
      label->adjustSize();
      label->move(Scaled(x, f), Scaled(16, f));
    }
  }
  LayOutReadout(readout);
  if (S.Panel) S.Panel->SetTextScale(f);

  // The chart counts image pixels: at a screen ratio of 2 every length doubles, lines stay one
  // pixel wide.
  TChart2D& chart = H.Chart();
  const double r = chart.PixelRatio();
  TRules& rules = *chart.Rules();
  rules.Text.HSize = t.nAxisPoints;
  rules.Text.VSize = t.nAxisPoints;
  const double fTicks = r * (1 + (f - 1) * 2);
  rules.Principal.Height = Scaled(6, fTicks);
  rules.Principal.Width = Scaled(6, fTicks);
  rules.Second.Height = Scaled(3, fTicks);
  rules.Second.Width = Scaled(3, fTicks);
  rules.Text.VUnitHeight = Scaled(10, r * f);
  TAppearance& a = *chart.Appearance();
  a.SetWorkXOrigin(Scaled(t.nLeft, r));
  a.SetWorkYOrigin(Scaled(t.nTop, r));
  // One lane's width for each scale of the rate curves.
  const std::int32_t nScales = S.RateCurves ? S.RateCurves->Scales() : 0;
  a.SetRightLane(Scaled(nScales > 0 ? t.nSecondAxisRight * nScales : t.nRight, r));
  if (S.RateCurves) {
    S.RateCurves->SetScaleSpacing(Scaled(t.nSecondAxisRight, r));
    S.RateCurves->SetFontSize(t.nAxisPoints);
  }
  if (S.Legend) S.Legend->SetFontSize(t.nLegendPoints);
  a.SetBottomLane(Scaled(t.nBottom, r));
}
