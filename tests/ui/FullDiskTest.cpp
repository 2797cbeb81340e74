// Save, export and print onto a full disk through the real window: the error
// is shown with its cause, the old file stays, and the run stays unsaved.

#include "../support/FileSizeLimit.h"
#include "WindowFilesTest.h"
#include "acquisition/Global.h"
#include "base/CheckedFile.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// The disk is full: by the writer's fault layer (ENOSPC, as a full USB stick
// answers), or by the system's file size limit (the kernel refuses the write).
class TFullDisk {
public:
  explicit TFullDisk(bool bKernel) : bKernel(bKernel) {
    if (bKernel)
      FLimit.emplace(100);
    else
      SetWriteFault(TWriteFault{100, ENOSPC, false, ""});
  }
  ~TFullDisk() {
    if (!bKernel) SetWriteFault(std::nullopt);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;
  const char* Cause() const { return bKernel ? "File too large" : "No space left on device"; }

private:
  bool bKernel;
  std::optional<TFileSizeLimit> FLimit;
};

class FullDiskTest : public WindowFilesTest {
protected:
  // The one error box the command showed, with the file and the cause.
  void ExpectError(const std::string& file, const char* cause, const char* what) {
    ASSERT_EQ(Boxes.Shown.size(), 1u) << what;
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgDlgType::mtError) << what;
    EXPECT_NE(Boxes.Shown[0].Text.find(file), std::string::npos) << Boxes.Shown[0].Text;
    EXPECT_NE(Boxes.Shown[0].Text.find(cause), std::string::npos) << Boxes.Shown[0].Text;
    Boxes.Shown.clear();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

} // namespace

TEST_F(FullDiskTest, SaveExportAndPrintKeepTheOldFilesAndTheRunUnsaved) {
  StartUp();
  Run("1");
  ScriptedSave().Type(Path("run.vlx"));
  Click(Window->btnEnregistrer);
  ASSERT_FALSE(Window->RunUnsaved());
  const std::string savedRun = Bytes(Path("run.vlx"));
  ASSERT_FALSE(savedRun.empty());
  std::ofstream(Path("data.txt")) << "old text export";
  std::ofstream(Path("page.pdf")) << "old page";
  PrintTo("page.pdf", 300);

  for (bool bKernel : {false, true}) {
    SCOPED_TRACE(bKernel ? "file size limit" : "fault layer");
    Run("1"); // a new run, not saved yet
    ASSERT_TRUE(Window->RunUnsaved());
    Boxes.Shown.clear();
    auto& dialog = ScriptedSave();
    dialog.Type(Path("run.vlx"));
    dialog.Type(Path("data.txt"));
    {
      TFullDisk full(bKernel);
      Click(Window->btnEnregistrer);
      ExpectError(Path("run.vlx"), full.Cause(), "save");
      Window->FichierText1->trigger();
      ExpectError(Path("data.txt"), full.Cause(), "text export");
      Click(Window->btnImprimer);
      ExpectError(Path("page.pdf"), full.Cause(), "print");
    }
    EXPECT_TRUE(Window->RunUnsaved());
    EXPECT_TRUE(Window->windowTitle().endsWith(" (not saved) - Vorlinex"))
        << Window->windowTitle().toStdString();
    EXPECT_EQ(Bytes(Path("run.vlx")), savedRun);
    EXPECT_EQ(Bytes(Path("data.txt")), "old text export");
    EXPECT_EQ(Bytes(Path("page.pdf")), "old page");
    EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt", "page.pdf", "run.vlx"}))
        << "no temporary file left";
  }
}
