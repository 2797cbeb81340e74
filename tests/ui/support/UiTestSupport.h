#pragma once
// Shared set-up of the main-window tests: the application object, a scripted message box,
// and a fixture holding the real main window and starting-angle window.
#include "files/Dialogs.h"
#include "ui/FMain.h"
#include "ui/FParameters.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Message boxes answered from a queue (mbOK once it is empty); every box shown is kept.
class TAnsweringMessageBox : public TMessageBox {
public:
  struct TShown {
    std::string Caption, Text;
    TMsgDlgType Icon;
    uint32_t Buttons;
  };
  TAnsweringMessageBox();
  ~TAnsweringMessageBox() override;
  TAnsweringMessageBox(const TAnsweringMessageBox&) = delete;
  TAnsweringMessageBox& operator=(const TAnsweringMessageBox&) = delete;

  TMsgDlgButton Show(const std::string& szCaption, const std::string& szText, TMsgDlgType Icon,
                     uint32_t Buttons) override;

  std::deque<TMsgDlgButton> Answers;
  std::vector<TShown> Shown;

private:
  TMessageBox* FOld;
};

// Processes events until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int nTimeoutMs = 5000);

class TAnalysisPanel;
// Runs the event loop until the panel shows the result of its latest request (at once when it
// is shown already), never longer than the time given; true when it is shown.
bool WaitForResult(TAnalysisPanel& Panel, int nTimeoutMs = 20000);

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Creates and shows the window, then waits for its start-up sequence.
  void StartUp();
  // Clicks a real tool button with the mouse.
  void Click(QWidget* button);
  // Types a text into the total-time box and presses Enter.
  void EnterTotalTime(const QString& text);
  // Records a run of that many seconds with the run button, to its end.
  void Run(const QString& seconds);
  // Drags a vertical marker with the mouse from the column xFrom to the time t, across the
  // middle of the work area.
  void DragMarker(int xFrom, double t);

  TAnsweringMessageBox Boxes;
  // Each test's recovery copies go to a folder of its own.
  QTemporaryDir RecoveryDir;
  // And its settings (QSettings) to one of its own.
  QTemporaryDir SettingsDir;
  std::unique_ptr<TfrmMain> Window;
  std::unique_ptr<TfrmAngleDisplay> AngleWindow;
};
