// File > Save set-up and Open set-up through the real window: a prepared experiment saved,
// the window changed, the set-up opened again; a damaged one refused with its name and the
// reason, the window left as it was.
#include "WindowFilesTest.h"

#include "acquisition/Global.h"
#include "ui/AnalysisPanel.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

class SetupWindowTest : public WindowFilesTest {
protected:
  void Script(const std::string& file) {
    ScriptedSave().Type(file);
    ScriptedOpen().Type(file);
  }
};

} // namespace

TEST_F(SetupWindowTest, SavedThenOpenedAgainAndADamagedOneChangesNothing) {
  StartUp();
  // The teacher's preparation.
  Window->ebxTotalTime->setText("25");
  Window->ApplyTotalTime();
  Window->btnDelay->setChecked(true);
  Window->Rates->Omega1Curve->setChecked(true);
  TQuantitySet q;
  q.aConstants = {{"I", 0.02, "kg.m2"}};
  q.aQuantities = {{"Ek", "J", "0.5*I*rad(omega1)^2"}};
  Window->Quantities->SetQuantities(q);
  QComboBox* fit = Window->Data->AnalysisPanel->cmbFit;
  fit->setCurrentIndex(fit->findData(int(TFitModel::fmDampedSine)));
  Window->TextSize->TextLarge1->trigger();
  const std::string file = Path("pendule.json");
  Script(file);
  Item("SaveSetup1")->trigger();
  ASSERT_TRUE(std::filesystem::exists(file));

  // The class's window, as it starts.
  Window->ebxTotalTime->setText("10");
  Window->ApplyTotalTime();
  Window->btnDelay->setChecked(false);
  Window->Rates->Omega1Curve->setChecked(false);
  Window->Quantities->SetQuantities({});
  fit->setCurrentIndex(0);
  Window->TextSize->TextNormal1->trigger();

  Script(file);
  Item("OpenSetup1")->trigger();
  EXPECT_EQ(dRequestedTime, 25);
  EXPECT_EQ(Window->ebxTotalTime->text(), "25");
  EXPECT_TRUE(Window->btnDelay->isChecked());
  EXPECT_TRUE(Window->Rates->Omega1Curve->isChecked());
  EXPECT_FALSE(Window->Rates->Omega2Curve->isChecked());
  EXPECT_EQ(Window->Quantities->Quantities(), q);
  EXPECT_EQ(fit->currentData().toInt(), int(TFitModel::fmDampedSine));
  EXPECT_EQ(Window->TextSize->TextSize(), TTextSizeCommands::tsLarge);
  EXPECT_TRUE(Boxes.Shown.empty());

  // A damaged copy: refused with its name and the reason; nothing changes.
  const std::string damaged = Path("abime.json");
  std::ofstream(damaged) << "{\"format\": \"vorlinex-setup\", \"version\": 1, \"totalTime\": 3";
  Window->TextSize->TextNormal1->trigger();
  Script(damaged);
  Item("OpenSetup1")->trigger();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(Boxes.Shown[0].Text.find("abime.json"), std::string::npos) << Boxes.Shown[0].Text;
  EXPECT_EQ(dRequestedTime, 25);
  EXPECT_EQ(Window->TextSize->TextSize(), TTextSizeCommands::tsNormal);
  EXPECT_EQ(Window->Quantities->Quantities(), q);
}
