#pragma once
// The tool's tests: a widget application, the program run as a process, a run
// recorded once with the simulated board, and the window's side of a
// comparison (its Open and export commands on a chart set up as at start-up).

#include "../fakes/ScriptedDialogs.h"
#include "../files/TestFiles.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "files/OpenSaveExport.h"
#include "run/MainGraphSetup.h"
#include "vlxtool/VlxTool.h"

#include "../support/TestApplication.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct TToolRun {
  int nExitCode = -1;
  std::string szOut, szErr;
};

// Runs the program; the environment is the test's (offscreen, unpaced board)
// with the given changes ("NAME=value" sets, "NAME" alone removes).
inline TToolRun RunTool(const std::vector<std::string>& Args,
                        const std::vector<std::string>& Env = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const std::string& e : Env) {
    const size_t eq = e.find('=');
    if (eq == std::string::npos)
      env.remove(QString::fromStdString(e));
    else
      env.insert(QString::fromStdString(e.substr(0, eq)), QString::fromStdString(e.substr(eq + 1)));
  }
  process.setProcessEnvironment(env);
  QStringList args;
  for (const std::string& a : Args)
    args << QString::fromStdString(a);
  process.start(VLXTOOL_PROGRAM, args);
  process.waitForFinished(120000);
  TToolRun run;
  run.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.szOut = process.readAllStandardOutput().toStdString();
  run.szErr = process.readAllStandardError().toStdString();
  return run;
}

// Runs the tool's commands in this process, its output and errors caught.
inline TToolRun RunInProcess(const std::vector<std::string>& Args) {
  TestApplication();
  std::ostringstream out, err;
  TToolRun run;
  run.nExitCode = RunVlxTool(Args, out, err);
  run.szOut = out.str();
  run.szErr = err.str();
  return run;
}

// Starts the program recording 30 s to szOut on a board that keeps time, and waits until it
// says the recorded phase has begun; what it said by then is left in szBegun.
inline void StartTimedRecording(QProcess& process, const std::string& szOut, std::string& szBegun) {
  TestApplication();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("VORLINA_UNPACED"); // the board keeps time: the run lasts 30 s
  process.setProcessEnvironment(env);
  process.start(VLXTOOL_PROGRAM, {"record", "--time", "30", "-o", QString::fromStdString(szOut)});
  ASSERT_TRUE(process.waitForStarted(10000));
  process.setReadChannel(QProcess::StandardError);
  while (szBegun.find("Ctrl+C stops and saves") == std::string::npos &&
         process.waitForReadyRead(20000))
    szBegun += process.readAllStandardError().toStdString();
}

// Header fields of an acquisition file's bytes.
struct TAcqHeader {
  int32_t nVersion, N;
  double dTimeStep, dTotalTime;
  int32_t nSerial;
};

inline TAcqHeader ReadHeader(const std::string& Bytes) {
  TAcqHeader h{};
  if (Bytes.size() < 28) return h;
  std::memcpy(&h.nVersion, Bytes.data(), 4);
  std::memcpy(&h.N, Bytes.data() + 4, 4);
  std::memcpy(&h.dTimeStep, Bytes.data() + 8, 8);
  std::memcpy(&h.dTotalTime, Bytes.data() + 16, 8);
  std::memcpy(&h.nSerial, Bytes.data() + 24, 4);
  return h;
}

inline double SeriesValue(const std::string& Bytes, int nSeries, int32_t N, int32_t i) {
  double d;
  std::memcpy(&d, Bytes.data() + 28 + 8 * (size_t(nSeries) * size_t(N) + size_t(i)), 8);
  return d;
}

// The main window's chart after start-up, and its commands on it.
class TWindowSide {
public:
  TWindowSide(int32_t nWidth = MAIN_GRAPH_WIDTH, int32_t nHeight = MAIN_GRAPH_HEIGHT) {
    TestApplication();
    ResetAcquisitionState();
    Chart = std::make_unique<TChart2D>();
    SetMainGraphDesign(*Chart);
    Chart->resize(nWidth, nHeight);
    Chart->show();
    StartMainGraph(*Chart, nWidth, nHeight);
  }
  void Open(const std::string& szFile) {
    TScriptedFileDialog dialog(TFileDialogKind::fdOpen);
    dialog.Type(szFile);
    OpenCCDLine(
        dialog, *Chart, [this] { ChangeXValues(*Chart); },
        [this] {
          CopySeriesToCurves(*Chart);
          Chart->Paint2D();
        });
  }
  void Export(int32_t Kind, const std::string& szFile) {
    TScriptedFileDialog dialog;
    dialog.Type(szFile);
    ExportData(dialog, Kind, *Chart);
  }
  std::unique_ptr<TChart2D> Chart;
};

// One run recorded by the program with the unpaced simulated board, shared by
// the tests of a suite.
class ToolTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Scratch = new TScratchDir;
    RunFile = Scratch->Path("run.vlx");
    const TToolRun run = RunTool({"record", "--time", "2", "-o", RunFile});
    ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  }
  static void TearDownTestSuite() {
    delete Scratch;
    Scratch = nullptr;
  }
  void SetUp() override { TestApplication(); }

  static TScratchDir* Scratch;
  static std::string RunFile;
};
inline TScratchDir* ToolTest::Scratch = nullptr;
inline std::string ToolTest::RunFile;
