#pragma once
// The set-up the window tests that write and open files share: a folder of the test's own, a
// file's bytes, a colour as the chart's image holds it, the window's menu items by name, a click
// on a legend line, the scripted Save and Open dialogs, a printer set-up that prints to a PDF
// file, runs written as acquisition files and opened in the window (a short swing among them),
// and the session folder a program that did not end normally leaves.
#include "../../fakes/ScriptedDialogs.h"
#include "../../files/TestFiles.h"
#include "UiTestSupport.h"

#include "chart/Canvas.h"
#include "chart/Chart2D.h"
#include "chart/Legend.h"
#include "files/Dialogs.h"
#include "run/RunRecord.h"
#include "ui/ViewCommands.h"

#include <QAction>
#include <QPageLayout>
#include <QPrinter>
#include <QRgb>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

inline std::string Bytes(const std::string& path) {
  return FileBytes(path);
}

// The colour as an opaque pixel of the chart's image.
inline QRgb Rgb(TColor c) {
  return ColorToRgb(c) | 0xFF000000u;
}

// A printer set-up that prints to the PDF file szPdf at nResolution dpi without asking; it
// counts the times it is shown and keeps the orientation the window proposed.
class TPdfSetup : public TPrinterSetupDialog {
public:
  bool Execute(QPrinter& printer) override {
    ++nShown;
    orientation = printer.pageLayout().orientation();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(szPdf));
    printer.setResolution(nResolution);
    return true;
  }
  std::string szPdf;
  int nResolution = 600;
  int nShown = 0;
  QPageLayout::Orientation orientation = QPageLayout::Landscape;
};

// A run of n + 1 samples at 10 ms as the board's serial number 4712 records it, angle1(k) and
// angle2(k) the angles of sample k, its total time n × 10 ms.
inline TRunRecord SampledRun(int n, const std::function<double(int)>& angle1,
                             const std::function<double(int)>& angle2) {
  TRunRecord r;
  r.dTimeStep = 0.01;
  r.nSerialNumber = 4712;
  for (int k = 0; k <= n; ++k) {
    r.aAngle1.push_back(angle1(k));
    r.aAngle2.push_back(angle2(k));
  }
  r.dTotalTime = double(n) / 100;
  return r;
}

class WindowFilesTest : public MainWindowTest {
protected:
  // A file of that name in the test's own folder.
  std::string Path(const std::string& name) const {
    return (std::filesystem::path(dir.path().toStdString()) / name).string();
  }
  QAction* Item(const char* name) { return Window->findChild<QAction*>(name); }
  // A click with the mouse on the legend's line named so; false when the legend has none.
  bool ClickLegend(const std::string& name) {
    TChart2D* g = Window->MainGraph;
    const TRect b = Window->View->Legend.LastBox();
    for (int y = b.Top; y < b.Bottom; ++y)
      if (Window->View->Legend.EntryAt(b.Left + 3, y) == name) {
        const double r = g->PixelRatio();
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int((b.Left + 3) / r), int((y + 1) / r)));
        return true;
      }
    return false;
  }
  // Puts a scripted dialog in place of the window's and returns it, for the test to answer.
  template <typename T = TScriptedFileDialog>
  T& Scripted(std::unique_ptr<TFileDialog>& slot, TFileDialogKind kind) {
    auto dialog = std::make_unique<T>(kind);
    T& ref = *dialog;
    slot = std::move(dialog);
    return ref;
  }
  // The next Save dialog, and the next Open dialog.
  TScriptedFileDialog& ScriptedSave() {
    return Scripted(Window->SaveDialog, TFileDialogKind::fdSave);
  }
  TScriptedFileDialog& ScriptedOpen() {
    return Scripted(Window->OpenDialog, TFileDialogKind::fdOpen);
  }
  // The window's printer set-up from now on: to the PDF file of that name in the test's folder.
  TPdfSetup& PrintTo(const std::string& name, int nResolution = 600) {
    auto setup = std::make_unique<TPdfSetup>();
    TPdfSetup& ref = *setup;
    ref.szPdf = Path(name);
    ref.nResolution = nResolution;
    Window->ConfigPrinter = std::move(setup);
    return ref;
  }
  // Writes the run as the acquisition file of that name in the test's folder; returns its path.
  std::string WriteRecord(const TRunRecord& r, const std::string& name) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << AcqFileBytes(r);
    return path;
  }
  // Writes the run so and opens it in the window; returns its path.
  std::string OpenRecord(const TRunRecord& r, const std::string& name) {
    const std::string path = WriteRecord(r, name);
    Window->OpenFile(QString::fromStdString(path));
    return path;
  }
  // 4 s at 10 ms: angle 1 swings 0 … 65° about a rest level of 32.5°, angle 2 drifts; written
  // to swing.vlx (its path in swing) and opened in the window.
  void OpenSwing() {
    swing = OpenRecord(
        SampledRun(
            400,
            [](int k) { return 32.5 - 32.5 * std::cos(2 * std::numbers::pi * (k * 0.01) / 1.3); },
            [](int k) { return k < 400 ? 3 * (k * 0.01) - 1 : 0; }),
        "swing.vlx");
  }
  // The folder of a session that did not end normally, in the test's recovery folder; nobody
  // holds it.
  std::filesystem::path LeftSession() const {
    return std::filesystem::path(RecoveryDir.path().toStdString()) / "session-20261215-100000-1";
  }
  QTemporaryDir dir;
  std::string swing;
};
