#pragma once
// File > Save set-up and Open set-up: an experiment prepared once (run length, starting-angle
// phase, curves shown, calculated quantities, fit, text size) written to a small JSON file and
// opened again by a class. A set-up that cannot be read is refused with its name and the
// reason, and the window is left as it was.
#include "files/Setup.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class TFileDialog;
class TWindowHost;

class TSetupCommands : public QObject {
public:
  // OpenDialog: the dialog that asks which file to open. Gather: the window's set-up now; Apply: the window set to one (all of it or nothing).
  TSetupCommands(TWindowHost& Host, QMenu& File, QAction* Before,
                 std::function<TFileDialog&()> OpenDialog,
                 std::function<TExperimentSetup()> Gather,
                 std::function<void(const TExperimentSetup&)> Apply);

  QAction* SaveSetup1;
  QAction* OpenSetup1;

  void SaveSetupExecute();
  void OpenSetupExecute();
  // Opens a set-up by name (the dialog's choice).
  void OpenSetup(const std::string& szFileName);

private:
  TWindowHost& H;
  std::function<TFileDialog&()> FOpen; // the window's, which tests replace
  std::function<TExperimentSetup()> FGather;
  std::function<void(const TExperimentSetup&)> FApply;
};
