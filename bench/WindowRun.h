#pragma once
// What the benchmarks of the main window share: the window made ready for the longest
// run, and a main that keeps them off the user's recovery folder and settings.

#include "files/Dialogs.h"
#include "run/RecoveryStore.h"
#include "ui/FMain.h"
#include "ui/FParameters.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>

inline void WaitForStartUp(TfrmMain& w) {
  while (!w.StartedUp()) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

// Shown at 1920 x 1080, started up, the total time set to the longest run's 2500 s.
inline void PrepareLongestRun(TfrmMain& w) {
  w.show();
  w.resize(1920, 1080);
  WaitForStartUp(w);
  w.ebxTotalTime->setText(QStringLiteral("2500"));
  w.ebxTotalTimeKeyPress(13);
}

class TSilentBox : public TMessageBox {
public:
  TMsgDlgButton Show(const std::string&, const std::string&, TMsgDlgType, uint32_t) override {
    return mbOK;
  }
};

// Offscreen against the unpaced simulated board, message boxes answered at once, the
// recovery copies and the settings (the text size) in a folder of this process.
inline int RunWindowBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("VORLINA_UNPACED", "1", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VORLINEX"));
  QTemporaryDir folder;
  if (!folder.isValid()) {
    std::fprintf(stderr, "No temporary folder for the recovery copies and settings.\n");
    return 1;
  }
  SetRecoveryFolder(folder.path().toStdString());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  TSilentBox box;
  SetMessageBoxes(&box);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetMessageBoxes(nullptr);
  SetRecoveryFolder({});
  return 0;
}
