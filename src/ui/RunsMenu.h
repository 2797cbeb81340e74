#pragma once
// The runs of the session in the main window: the "Runs" menu that shows a
// kept run again or draws it behind the current one, the recovery copies
// written while a run records, the one question about every run not saved
// before the window closes or a file is opened, and the recovery box at
// start-up.
#include "run/LiveCopy.h"
#include "run/RunHistory.h"

#include <QDateTime>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TfrmMain;

class TRunsMenu : public QObject {
  Q_OBJECT
public:
  // Puts the "Runs" menu into the window's menu bar, before Before, and starts
  // this session's recovery copies in RecoveryFolder().
  TRunsMenu(TfrmMain& Window, QAction* Before);
  ~TRunsMenu() override;

  QMenu* Menu;        // "&Runs": one item per kept run, then "Compare with"
  QMenu* CompareMenu; // "&Compare with": "None" and one item per kept run
  TRunHistory History;
  std::unique_ptr<TRecoveryStore> Store;
  // Copies while a run records; off, a run's copy is written at its end only
  // (the benchmark measures what they cost).
  bool bLiveCopies = true;

  // The window's run: its recorded phase begins, a refresh moment with the
  // samples taken so far, its end (bReplaced: a file took its place).
  void RunStarted();
  void RunProgress(int32_t nSamples);
  void RunEnded(int32_t nSamples, bool bReplaced);
  // The window is about to read a file into the display: a run in progress is
  // kept as it stands.
  void BeforeOpen();
  void FileOpened();
  // The display was saved under szFile.
  void Saved(const std::string& szFile);

  // Asks once about every run not saved; false when the user keeps them
  // (Cancel, or a save dialog cancelled).
  bool ConfirmDiscard();
  // Offers the copies of a program that did not end normally: they are looked
  // for off the window's thread, and the box comes once they are found, after
  // the run or the dialog in progress if there is one.
  void OfferRecovery();
  // Recover goes on: the chosen copies are read off the window's thread.
  bool Recovering() const { return bRecovering; }
  // The program ends now without its window (the display went away): the run
  // in progress is kept in its whole copy, as a run stopped at this moment,
  // and every copy asked is written. No widget is touched.
  void KeepForExit();

  // Shows a kept run as it was recorded (not during a run).
  void ShowKeptRun(int32_t nRun);
  // Draws a kept run behind the current one; 0 draws none.
  void CompareWith(int32_t nRun);
  int32_t ShownRun() const { return nShown; }
  // The number of the run the display holds: the one recording, else the one shown (0: a file
  // or nothing).
  int32_t DisplayedRun() const { return bRunOn ? nRunNumber : nShown; }
  int32_t ComparedRun() const { return nCompared; }

  // The values the user gave a kept run (null for no such run), kept beside its recovery copy.
  const TRunParameters* ParametersOf(int32_t nRun) const;
  void SetParameters(int32_t nRun, TRunParameters Parameters);
  // One value; NaN takes the parameter off the run.
  void SetParameter(int32_t nRun, const TRunParameter& Parameter);
  // "Parameters of the run shown ...": the dialog for the run shown, kept or opened from its file.
  void EditParametersExecute();
  QAction* RunParameters1 = nullptr;
  // Set by the window: the parameters the dialog offers besides the run's own (the series').
  std::function<TRunParameters()> SuggestedParameters;
  // Set by the window: called after the dialog changed a run's values.
  std::function<void(int32_t)> ParametersEdited;
  // Set by the window: the values of the file shown, and the dialog's values for it. The
  // series holds them; without these the dialog is for kept runs only.
  std::function<TRunParameters()> FileParameters;
  std::function<void(const TRunParameters&)> FileParametersEdited;

private:
  void KeepRun();
  void LeftoversFound();
  void ShowRecoveryBox(TLeftovers& Found);
  // The runs the recovery read since the last call join the menu; at its end
  // the failures are said and the last run is shown if nothing else is.
  void RecoveryProgress();
  // A kept run's series, read back from its copy when they left memory.
  std::shared_ptr<const TRunRecord> RecordOf(int32_t nRun);
  void DiscardUnsaved();
  void SaveKept(int32_t nRun, const std::string& szFile);
  void Trim();
  void Rebuild();
  void ReportErrors();
  QString Label(const TKeptRun& Run) const;
  bool FileShown() const {
    return nShown == 0 && bFileShown && FileParameters && FileParametersEdited;
  }

  TfrmMain& W;
  int32_t nShown = 0, nCompared = 0;
  // The display holds the file it opened (under the name it has now), not a kept run.
  bool bFileShown = false;
  // The run in progress.
  bool bRunOn = false, bKept = false, bDiscardRun = false;
  int32_t nRunNumber = 0;
  QDateTime tRunStart;
  std::optional<TLiveCopy> Live;
  QPointer<QMenu> FOlder, FOlderCompare; // "Older runs" in the menu and in "Compare with"
  // The recovery in progress: how far it is, with its Stop button.
  QPointer<QProgressDialog> FRecovery;
  bool bRecovering = false, bShowRecovered = false;
  int32_t nLastRecovered = 0;
};
