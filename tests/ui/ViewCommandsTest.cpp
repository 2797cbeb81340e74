// The view commands beyond the design, through the real window on the simulated board: fit to
// data, Back and Forward, the wheel, the legend, and the window in French.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "run/RunRecord.h"
#include "ui/AnalysisPanel.h"
#include "ui/RunsMenu.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The fixture adds a pixel measure of the curves' height on the chart and a way to turn the mouse
// wheel over the chart. Both act on the real window's MainGraph.
class ViewCommandsTest : public WindowFilesTest {
protected:
  // Share of the work area's height between the highest and the lowest curve pixel.
  double CurveHeightShare() {
    const TChart2D& g = *Window->MainGraph;
    const TAppearance& a = *g.Appearance();
    int top = -1, bottom = -1;
    // The rows are scanned top-down, and each row stops at its first curve pixel. top becomes the
    // first row holding a curve and bottom the last. For example, curves in rows 100 to 339 of a
    // 300-row work area give 240/300 = 0.8.
    for (int y = a.WorkOrigin.Y; y < a.WorkOrigin.Y + a.WorkHeight; ++y)
      for (int x = a.WorkOrigin.X; x < a.WorkOrigin.X + a.WorkWidth; ++x) {
        const QRgb p = g.MyBitmap.pixel(x, y);
        // Black and Rgb(150) are the colours of Angle 1 and Angle 2, as the legend test below
        // expects. Any other colour, such as the grid, is ignored.
        if (p == Rgb(clBlack) || p == Rgb(150)) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    // This returns 0 when no curve pixel is found at all.
    return top < 0 ? 0 : double(bottom - top + 1) / a.WorkHeight;
  }
  void Wheel(int x, int delta) {
    TChart2D* g = Window->MainGraph;
    const QPointF pos(x, g->height() / 2);
    // Only angleDelta is given; pixelDelta is zero. Qt's angleDelta is in eighths of a degree, so
    // 120 is one ordinary wheel notch.
    QWheelEvent e(pos, g->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so the view has already changed when Wheel
    // returns.
    QApplication::sendEvent(g, &e);
  }
};

} // namespace

TEST_F(ViewCommandsTest, FitToDataFillsTheHeightAndBackReturnsExactly) {
  StartUp();
  Run("3");
  TChart2D& g = *Window->MainGraph;
  const TView before = g.CurrentView();
  // Under the design's fixed scale, this run's curves fill less than 80 % of the height, so the
  // fit must visibly change it.
  EXPECT_LT(CurveHeightShare(), 0.8) << "the design's -360..360 scale";
  Window->activateWindow();
  // The key sequences below are only checked once the window is active, so that a shortcut is not
  // lost to an inactive window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));

  Click(Window->View->btnFitData);
  const TView fitted = g.CurrentView();
  EXPECT_GE(CurveHeightShare(), 0.8);
  EXPECT_LE(CurveHeightShare(), 1.0);
  // The fitted view starts 5 % of the total time before the first sample. For a 2 s run, OffsetX
  // is −0.1 s.
  EXPECT_NEAR(fitted.OffsetX, -0.05 * dTotalTime, 1e-9) << "5 % before the first sample";

  QTest::keySequence(Window.get(), QKeySequence(QKeySequence::Back));
  EXPECT_EQ(g.CurrentView(), before);
  QTest::keySequence(Window.get(), QKeySequence(QKeySequence::Forward));
  EXPECT_EQ(g.CurrentView(), fitted);
  // "Display all" is a view too.
  Click(Window->btnUnZoom);
  // "Display all" adds its own view to the history, so one Back returns to the fitted view rather
  // than to the first one.
  Window->View->Back1->trigger();
  EXPECT_EQ(g.CurrentView(), fitted);
  // The key of the fit, as the tool tip names it.
  Window->View->Back1->trigger();
  EXPECT_EQ(g.CurrentView(), before);
  // The action's own shortcut is used, so the test holds whatever key is bound to the fit.
  QTest::keySequence(Window.get(), Window->View->FitData1->shortcut());
  EXPECT_EQ(g.CurrentView(), fitted);
  EXPECT_TRUE(Window->View->btnFitData->toolTip().startsWith("Fit to data ("));
}

TEST_F(ViewCommandsTest, WheelZoomsTheTimeAxisAboutThePointer) {
  StartUp();
  Run("2");
  TChart2D& g = *Window->MainGraph;
  const TAppearance& a = *g.Appearance();
  const TView before = g.CurrentView();
  const int x = a.WorkOrigin.X + a.WorkWidth / 4;
  const double under = g.ValueX(x);
  Wheel(x, 120);
  Wheel(x, 120);
  const TView zoomed = g.CurrentView();
  // Each notch in multiplies the width by 0.8. Two notches give 0.8 × 0.8 = 0.64; for example, a
  // 10 s width becomes 6.4 s.
  EXPECT_DOUBLE_EQ(zoomed.Width, before.Width * 0.64);
  // The offset shifts with the zoom, so the time at the pointer a quarter of the way across stays
  // where it was.
  EXPECT_NEAR(g.ValueX(x), under, 1e-9) << "the time under the pointer stays";
  EXPECT_EQ(zoomed.Height, before.Height);
  EXPECT_EQ(zoomed.OffsetY, before.OffsetY);
  // Wheel back out, then Back: the two steps in were one view.
  Wheel(x, -120);
  // One notch out divides by 0.8, so 0.64 becomes 0.8 of the first width.
  EXPECT_DOUBLE_EQ(g.CurrentView().Width, before.Width * 0.8);
  Window->View->Back1->trigger();
  // Back skips every wheel step and returns to the view before the first notch. The consecutive
  // wheel steps therefore form one history entry.
  EXPECT_EQ(g.CurrentView(), before);
}

TEST_F(ViewCommandsTest, LegendNamesTheCurvesInTheBitmapExport) {
  StartUp();
  Run("2");
  // One scripted dialog serves both exports; each Type sets the file name for the next save.
  auto& dialog = ScriptedSave();
  dialog.Type(Path("bare.bmp"));
  Window->ImageBitmap1->trigger();
  EXPECT_FALSE(Window->View->Legend1->isChecked()) << "off until asked for";

  Window->View->Legend1->trigger();
  ASSERT_TRUE(Window->View->Legend1->isChecked());
  dialog.Type(Path("legend.bmp"));
  Window->ImageBitmap1->trigger();
  const QImage bare(QString::fromStdString(Path("bare.bmp")));
  const QImage legend(QString::fromStdString(Path("legend.bmp")));
  ASSERT_FALSE(legend.isNull());
  // The two exports must have the same size so that they can be compared pixel by pixel.
  ASSERT_EQ(legend.size(), bare.size());
  const TRect box = Window->View->Legend.LastBox();
  ASSERT_GT(box.Right, box.Left);
  // The legend box's top-left corner is its black frame.
  EXPECT_EQ(legend.pixel(box.Left, box.Top), Rgb(clBlack));
  int nBlack = 0, nRed = 0, nOutside = 0;
  for (int y = 0; y < legend.height(); ++y)
    for (int x = 0; x < legend.width(); ++x) {
      // Inside means strictly within the one-pixel frame, which excludes the frame's columns Left
      // and Right−1 and its rows Top and Bottom−1.
      const bool inside = x > box.Left && x < box.Right - 1 && y > box.Top && y < box.Bottom - 1;
      if (!inside) {
        nOutside += legend.pixel(x, y) != bare.pixel(x, y);
        continue;
      }
      nBlack += legend.pixel(x, y) == Rgb(clBlack);
      nRed += legend.pixel(x, y) == Rgb(150);
    }
  EXPECT_GT(nBlack, 20) << "Angle 1 in black";
  EXPECT_GT(nRed, 20) << "Angle 2 in dark red";
  // Only the frame, outside the inner box, differs.
  EXPECT_LE(nOutside, 2 * (box.Right - box.Left + box.Bottom - box.Top));
}

TEST_F(ViewCommandsTest, FrenchWindowWritesTheSameBytes) {
  StartUp();
  Run("1");
  auto& save = ScriptedSave();
  save.Type(Path("run.vlx"));
  Click(Window->btnEnregistrer);
  // Both exports are made from the same saved run.vlx, so only the window's language differs
  // between the English and the French files.
  auto exportBoth = [&](const std::string& suffix) {
    Window->OpenFile(QString::fromStdString(Path("run.vlx")));
    auto& dialog = ScriptedSave();
    dialog.Type(Path("text" + suffix + ".txt"));
    Window->FichierText1->trigger();
    dialog.Type(Path("regressi" + suffix + ".rw3"));
    Window->Regressi1->trigger();
  };
  exportBoth("-en");
  EXPECT_EQ(Window->Fichier1->title(), "&File");
  // The English window is destroyed before the translations are installed, so that the next window
  // is built with the French texts.
  Window.reset();

  ASSERT_TRUE(InstallTranslations(QLocale(QLocale::French, QLocale::France)));
  StartUp();
  EXPECT_EQ(Window->Fichier1->title(), "&Fichier");
  EXPECT_EQ(Window->View->View1->title(), "&Affichage");
  EXPECT_EQ(Window->FichierText1->text(), "Fichier texte");
  EXPECT_EQ(Window->Label10->text(), QString::fromUtf8("Durée"));
  EXPECT_TRUE(Window->btnOuvrir->toolTip().startsWith("Ouvrir un fichier"));
  exportBoth("-fr");
  RemoveTranslations();
  // After RemoveTranslations, tr must give back the English source text.
  EXPECT_EQ(Window->tr("&File"), "&File");

  const std::string text = Bytes(Path("text-en.txt"));
  // More than 100 bytes shows the export actually wrote data, so two empty files cannot pass as
  // equal.
  ASSERT_GT(text.size(), 100u);
  EXPECT_EQ(Bytes(Path("text-fr.txt")), text);
  const std::string regressi = Bytes(Path("regressi-en.rw3"));
  ASSERT_GT(regressi.size(), 100u);
  EXPECT_EQ(Bytes(Path("regressi-fr.rw3")), regressi);
}

TEST_F(ViewCommandsTest, FrenchWindowShowsTheNewerTexts) {
  // A program that did not end normally left one copy: the recovery box is in French too.
  const std::filesystem::path session = LeftSession();
  std::filesystem::create_directories(session);
  TRunRecord r;
  // This builds a record of 101 zero samples of each angle over 1 s. It is written where the
  // start-up looks for a session left behind.
  for (int i = 0; i < 101; ++i) {
    r.aAngle1.push_back(0);
    r.aAngle2.push_back(0);
  }
  r.dTotalTime = 1;
  std::ofstream(session / "run-1-20261215-100000.vlx", std::ios::binary) << AcqFileBytes(r);

  ASSERT_TRUE(InstallTranslations(QLocale(QLocale::French, QLocale::France)));
  // This is the scripted answer to the recovery question, so start-up does not wait on a real box.
  Boxes.Answers = {mbLater};
  StartUp();
  // The test waits in case the recovery box appears only after StartUp has returned.
  ASSERT_TRUE(WaitFor([&] { return !Boxes.Shown.empty(); }));
  const std::string box = Boxes.Shown.front().Text;
  EXPECT_NE(box.find("ne s'est pas terminé normalement"), std::string::npos) << box;
  EXPECT_NE(box.find("Mesure 1, commencée"), std::string::npos) << box;

  EXPECT_EQ(Window->Data->Edit1->title(), QString::fromUtf8("&Edition"));
  EXPECT_EQ(Window->Data->CopyGraph1->text(), "Copier le &graphe");
  EXPECT_EQ(Window->Data->CopyData1->text(), QString::fromUtf8("Copier les &données"));
  EXPECT_EQ(Window->Data->CSV1->text(), QString::fromUtf8("CSV (virgule, point décimal)"));
  EXPECT_EQ(Window->Data->AnalysisPanel1->text(), "Panneau d'&analyse");
  EXPECT_TRUE(Window->Data->btnAnalyse->toolTip().startsWith("Panneau d'analyse"));
  EXPECT_EQ(Window->Data->AnalysisPanel->windowTitle(), "Analyse");
  EXPECT_EQ(Window->Data->AnalysisPanel->btnCopyResults->text(),
            QString::fromUtf8("Copier les résultats"));
  EXPECT_EQ(Window->TextSize->TextSize1->title(), "&Taille du texte");
  EXPECT_EQ(Window->TextSize->TextVeryLarge1->text(), QString::fromUtf8("&Très grande"));
  EXPECT_EQ(Window->Rates->Rates1->title(), QString::fromUtf8("&Vitesse et accélération"));
  EXPECT_EQ(Window->Rates->Omega1Curve->text(),
            QString::fromUtf8("Vitesse angulaire ω1 (angle 1)"));
  EXPECT_EQ(Window->Runs->Menu->title(), "&Mesures");
  EXPECT_EQ(Window->Runs->CompareMenu->title(), "&Comparer avec");
  ASSERT_FALSE(Window->Runs->Menu->actions().isEmpty());
  EXPECT_EQ(Window->Runs->Menu->actions().front()->text(),
            QString::fromUtf8("Aucune mesure enregistrée pour l'instant"));

  // The panel's own words; a run's item in the Runs menu.
  Click(Window->Data->btnAnalyse);
  Run("8");
  ASSERT_TRUE(WaitFor([&] { return !Window->Data->AnalysisPanel->Text().isEmpty(); }));
  // Text appears before the analysis result is ready, so the test waits for both before reading
  // the panel.
  ASSERT_TRUE(WaitForResult(*Window->Data->AnalysisPanel));
  const QString text = Window->Data->AnalysisPanel->Text();
  EXPECT_TRUE(text.startsWith("Plage : toute la mesure (")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Période T = "))) << text.toStdString();
  EXPECT_TRUE(text.contains("Moyenne = ")) << text.toStdString();
  EXPECT_TRUE(Window->Runs->Menu->actions().front()->text().startsWith("Mesure 1   "));

  // Closing asks about the runs in French.
  Run("1");
  Boxes.Shown.clear();
  // Cancel is the scripted answer to the closing question. The message must count the two runs
  // made in this test.
  Boxes.Answers = {mbCancel};
  Window->close();
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown.front().Text, "2 mesures n'ont pas été enregistrées. Les enregistrer ?");
  RemoveTranslations();
}

TEST_F(ViewCommandsTest, FrenchWindowNamesFileErrorsInFrench) {
  // A file that holds a version and six bytes: too short for the 28-byte header.
  const std::string shortFile = Path("short.vlx");
  {
    std::ofstream out(shortFile, std::ios::binary);
    const std::int32_t version = 3;
    // The 4-byte version followed by six characters makes a 10-byte file, which is shorter than
    // the 28-byte header the error names.
    out.write(reinterpret_cast<const char*>(&version), sizeof version);
    out << "abcdef";
  }
  const std::string missing = Path("missing");
  // Each call starts a window and makes three errors in a fixed order: opening the short file,
  // saving into the missing folder, and entering a total time too large for 32 bits. It keeps only
  // the texts of error boxes and destroys the window, so the next call starts clean.
  auto errors = [&] {
    StartUp();
    ScriptedOpen().Type(shortFile);
    Click(Window->btnOuvrir);
    Run("1");
    ScriptedSave().Type(missing + "/run.vlx");
    Click(Window->btnEnregistrer);
    // A total time whose whole part is beyond 32 bits.
    EnterTotalTime("99999999999");
    std::vector<std::string> texts;
    for (const auto& box : Boxes.Shown)
      if (box.Icon == TMsgDlgType::mtError) texts.push_back(box.Text);
    Boxes.Shown.clear();
    Window.reset();
    return texts;
  };
  // The paths are quoted in both languages, so the expected texts are built from the same quoted
  // strings.
  const std::string quotedShort = "\"" + shortFile + "\"";
  const std::string quotedRun = "\"" + missing + "/run.vlx\"";
  const std::string quotedMissing = "\"" + missing + "\"";
  EXPECT_EQ(errors(),
            (std::vector<std::string>{
                "The file " + quotedShort +
                    " is not a valid acquisition file: it is 10 bytes long, shorter than the "
                    "28-byte header. Nothing was read.",
                "Cannot write the file " + quotedRun + ": the folder " + quotedMissing +
                    " does not exist.",
                "'99999999999' is not a valid number: '99999999999' is larger than 2147483647"}));

  ASSERT_TRUE(InstallTranslations(QLocale(QLocale::French, QLocale::France)));
  // The same three errors are repeated under French, with the same paths, numbers and order.
  const std::vector<std::string> french = errors();
  RemoveTranslations();
  EXPECT_EQ(french, (std::vector<std::string>{
                        "Le fichier " + quotedShort +
                            " n'est pas un fichier d'acquisition valide : il fait 10 octets, "
                            "moins que l'en-tête de 28 octets. Rien n'a été lu.",
                        "Impossible d'écrire le fichier " + quotedRun + " : le dossier " +
                            quotedMissing + " n'existe pas.",
                        "'99999999999' n'est pas un nombre valide : '99999999999' dépasse "
                        "2147483647"}));
}

TEST(TranslationTest, OtherLanguagesStayInEnglish) {
  // InstallTranslations reports false for German and for US English, and the window keeps its
  // English texts.
  EXPECT_FALSE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
  EXPECT_FALSE(InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
}
