#pragma once
// The set-up the window tests that write and open files share: a folder of the test's own, a
// file's bytes, a colour as the chart's image holds it, the window's menu items by name, the
// scripted save dialog, and a short swing opened in the window.
#include "../../fakes/ScriptedDialogs.h"
#include "UiTestSupport.h"

#include "chart/Canvas.h"
#include "run/RunRecord.h"

#include <QAction>
#include <QRgb>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

inline std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The colour as an opaque pixel of the chart's image.
inline QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

class WindowFilesTest : public MainWindowTest {
protected:
  // A file of that name in the test's own folder.
  std::string Path(const std::string& name) const {
    return (std::filesystem::path(dir.path().toStdString()) / name).string();
  }
  QAction* Item(const char* name) { return Window->findChild<QAction*>(name); }
  // The next Save dialog, for the test to answer.
  TScriptedFileDialog& ScriptedSave() {
    auto dialog = std::make_unique<TScriptedFileDialog>(TFileDialogKind::fdSave);
    TScriptedFileDialog& ref = *dialog;
    Window->SaveDialog = std::move(dialog);
    return ref;
  }
  // 4 s at 10 ms: angle 1 swings 0 … 65° about a rest level of 32.5°, angle 2 drifts; written
  // to swing.vlx (its path in swing) and opened in the window.
  void OpenSwing() {
    TRunRecord r;
    r.dTimeStep = 0.01;
    r.nSerialNumber = 4712;
    for (int k = 0; k <= 400; ++k) {
      const double t = k * 0.01;
      r.aAngle1.push_back(32.5 - 32.5 * std::cos(2 * std::numbers::pi * t / 1.3));
      r.aAngle2.push_back(k < 400 ? 3 * t - 1 : 0);
    }
    r.dTotalTime = 4;
    swing = Path("swing.vlx");
    std::ofstream(swing, std::ios::binary) << AcqFileBytes(r);
    Window->OpenFile(QString::fromStdString(swing));
  }

  QTemporaryDir dir;
  std::string swing;
};
