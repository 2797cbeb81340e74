/*
 * Adds Open set-up and Save set-up items to the File menu, just before a given action, and runs
 * each under the window's error handler. Both commands prepare their dialog the same way. Save
 * then writes whatever Gather reports. Open reads the chosen file whole and only then hands it to
 * Apply. The open dialog comes from the supplied function, so tests can replace it, while the save
 * dialog is the host's.
 */
#include "ui/SetupCommands.h"

#include "files/Dialogs.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr const char* kFilter = "Set-up (*.json)|*.json";

// Asks for a set-up file in d, open or save alike; false when the user cancels.
bool AskSetupFile(TFileDialog& d) {
  // Every field is set again on each call because the dialog object is shared, so nothing is left
  // over from an earlier use.
  d.Options = FILE_DIALOG_OPTIONS;
  d.FilterIndex = 1;
  d.DefaultExt = "json";
  d.Filter = kFilter;
  // The name is reset to the pattern, so a previous choice is never offered again.
  d.FileName = "*.json";
  return d.Execute();
}

} // namespace

TSetupCommands::TSetupCommands(TWindowHost& Host, QMenu& File, QAction* Before,
                               std::function<TFileDialog&()> OpenDialog,
                               std::function<TExperimentSetup()> Gather,
                               std::function<void(const TExperimentSetup&)> Apply)
    : H(Host), FOpen(std::move(OpenDialog)), FGather(std::move(Gather)), FApply(std::move(Apply)) {
  OpenSetup1 = new QAction(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Open set-up…")), &File);
  OpenSetup1->setObjectName(QStringLiteral("OpenSetup1"));
  SaveSetup1 = new QAction(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Save set-up…")), &File);
  SaveSetup1->setObjectName(QStringLiteral("SaveSetup1"));
  File.insertAction(Before, OpenSetup1);
  // Both go before the same action, so Open ends up above Save.
  File.insertAction(Before, SaveSetup1);
  BindCommand(H, this, OpenSetup1, [this] { OpenSetupExecute(); });
  BindCommand(H, this, SaveSetup1, [this] { SaveSetupExecute(); });
}

void TSetupCommands::SaveSetupExecute() {
  TFileDialog& d = H.SaveFileDialog();
  if (!AskSetupFile(d)) return;
  // Gather runs only after the user confirms, so the file holds the window's set-up as it is at
  // that moment.
  WriteSetup(d.FileName, FGather());
}

void TSetupCommands::OpenSetupExecute() {
  TFileDialog& d = FOpen();
  if (!AskSetupFile(d)) return;
  OpenSetup(d.FileName);
}

void TSetupCommands::OpenSetup(const std::string& szFileName) {
  // Read and checked whole before anything of the window changes.
  const TExperimentSetup s = ReadSetup(szFileName);
  FApply(s);
}
