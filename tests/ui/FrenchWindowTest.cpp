// The French window beyond its menus, through the real window on the simulated board: the
// analysis library's reasons and descriptions in the panel, composed with their numbers, and the
// error handler's messages; the English window keeps its texts.
#include "WindowFilesTest.h"

#include "BoardMotion.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "run/RunRecord.h"
#include "ui/AnalysisPanel.h"
#include "ui/ErrorHandler.h"
#include "ui/Translation.h"

#include <QComboBox>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

class FrenchWindowTest : public WindowFilesTest {
protected:
  void TearDown() override {
    RemoveTranslations();
    WindowFilesTest::TearDown();
  }
  TAnalysisPanel& Panel() { return *Window->Data->AnalysisPanel; }
  std::string Text() { return Panel().Text().toStdString(); }
  void ChooseFit(TFitModel Model) {
    QComboBox* combo = Panel().cmbFit;
    const int i = combo->findData(static_cast<int>(Model));
    ASSERT_GE(i, 0);
    combo->setCurrentIndex(i);
    ASSERT_TRUE(WaitForResult(Panel()));
  }
  // A run of 8 s, opened as the user would: angle 1 a pendulum of period 1 s that crosses its
  // rest level upwards at every whole second, its amplitude falling from 40 deg with the time
  // constant dTau (viscous friction; none when infinite); angle 2 at rest at 12.5 deg.
  void OpenRun(double dTau) {
    TRunRecord r;
    r.dTotalTime = 8;
    for (int i = 0; i <= 800; ++i) {
      const double t = i * 0.01;
      const double a = 40 * std::exp(-t / dTau) * std::sin(2 * std::numbers::pi * t);
      r.aAngle1.push_back(std::round(a / (360.0 / 2048)) * (360.0 / 2048));
      r.aAngle2.push_back(12.5);
    }
    OpenRecord(r, "run.vlx");
    ASSERT_TRUE(WaitFor([&] { return !Panel().Text().isEmpty(); }));
    ASSERT_TRUE(WaitForResult(Panel()));
  }
  // "12.5" with the decimal separator of the panel's numbers.
  static std::string TwelveAndAHalf() {
    return "12" + QLocale::system().decimalPoint().toStdString() + "5";
  }
  // The markers from t0 to t1.
  void MarkRange(double t0, double t1) {
    Click(Window->btnCursV);
    TChart2D& g = *Window->MainGraph;
    DragMarker(g.aCursor[0]->Position(), t0);
    DragMarker(g.aCursor[1]->Position(), t1);
    ASSERT_TRUE(WaitForResult(Panel()));
  }
};

} // namespace

TEST_F(FrenchWindowTest, LibrarysReasonsAndLawsReadInFrench) {
  ASSERT_TRUE(InstallTranslations(QLocale(QLocale::French, QLocale::France)));
  StartUp();
  Click(Window->Data->btnAnalyse);
  auto contains = [&](const std::string& part) {
    const std::string text = Text();
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Whatever else the panel says is French too: no English sentence left.
    EXPECT_FALSE(Panel().Text().contains(QRegularExpression("\\b(the|of|in|no)\\b"))) << text;
  };
  OpenRun(3);
  contains("  Amortissement : visqueux (frottement visqueux (force proportionnelle à la vitesse) : "
           "l'amplitude décroît exponentiellement ; écart quadratique moyen des amplitudes à "
           "cette loi 0");
  contains("  Période : l'angle est constant (" + TwelveAndAHalf() + ") sur l'intervalle\n");
  // Markers around one and a half periods: three crossings, at 1 s, 1.5 s and 2 s.
  MarkRange(0.75, 2.25);
  contains("  Période : moins de deux périodes complètes dans l'intervalle (3 passages par le "
           "niveau de repos)\n");
  ChooseFit(TFitModel::fmExponential);
  contains("  Pas d'ajustement : l'angle est constant (" + TwelveAndAHalf() +
           ") sur l'intervalle\n");

  // No decay over the whole run: it says so, and no law is named.
  ChooseFit(TFitModel::fmLine);
  Click(Window->btnCursV);
  OpenRun(INFINITY);
  contains("  Décroissance : l'amplitude ne décroît pas de façon mesurable sur l'intervalle (Q "
           "supérieur à ");
  contains("  Amortissement : indéterminé (l'amplitude ne décroît pas de façon mesurable ");
}

TEST_F(FrenchWindowTest, EnglishWindowKeepsItsTexts) {
  StartUp();
  Click(Window->Data->btnAnalyse);
  OpenRun(3);
  const std::string whole = Text();
  EXPECT_NE(whole.find("  Damping: viscous (viscous friction (force linear in the velocity): the "
                       "amplitude decays exponentially; rms of the amplitudes about it 0"),
            std::string::npos)
      << whole;
  EXPECT_NE(
      whole.find("  Period: the angle is constant (" + TwelveAndAHalf() + ") over the range\n"),
      std::string::npos)
      << whole;
  MarkRange(0.75, 2.25);
  const std::string part = Text();
  EXPECT_NE(part.find("  Period: fewer than two full periods in the range (3 crossings of the "
                      "rest level)\n"),
            std::string::npos)
      << part;
}

TEST_F(FrenchWindowTest, ErrorMessagesReadInFrench) {
  ASSERT_TRUE(InstallTranslations(QLocale(QLocale::French, QLocale::France)));
  StartUp();
  const std::string notes = Path("notes.txt");
  auto openNotes = [&] { Window->OpenFile(QString::fromStdString(notes)); };
  Boxes.Shown.clear();
  RunCommand(Window.get(), openNotes);
  RunCommand(Window.get(), [] { throw 42; });
  ASSERT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_EQ(Boxes.Shown[0].Text, "Le fichier « " + notes +
                                     " » n'est pas un fichier d'acquisition : son nom ne se "
                                     "termine pas par « .vlx ».");
  EXPECT_EQ(Boxes.Shown[1].Text, "Erreur inconnue.");
  RemoveTranslations();
  Boxes.Shown.clear();
  RunCommand(Window.get(), openNotes);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Text, "The file \"" + notes +
                                     "\" is not an acquisition file: its name does not end in "
                                     "\".vlx\".");
}
