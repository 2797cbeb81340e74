// The tool on a faulty machine: outputs that cannot be created, a final save
// that fails, signals that end a run, inputs that are not files, names that
// are not UTF-8, and a real full file system.

#include "VlxToolFixture.h"
#include "base/CheckedFile.h"
#include "vlxtool/VlxTool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Sorted so the listing can be compared with a fixed list whatever order the directory yields.
std::vector<std::string> Names(const std::string& szDir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(szDir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

TEST(VlxToolRecordFaults, OutputThatCannotBeCreatedIsRefusedBeforeRecording) {
  TScratchDir dir;
  fs::create_directory(dir.Path("locked"));
  fs::create_directory(dir.Path("folder.vlx"));
  ASSERT_EQ(mkfifo(dir.Path("pipe.vlx").c_str(), 0600), 0);
  // Writing is taken away from "locked"; when that cannot be done, Ok() is false and the case is
  // not added.
  TLockedDir lock(dir.Path("locked"));
  struct TCase {
    std::string szOut, szWhy;
  };
  std::vector<TCase> cases = {
      {dir.Path("folder.vlx"), "it is a folder"},
      {dir.Path("pipe.vlx"), "FIFO"},
      {dir.Path("missing/run.vlx"), "does not exist"},
  };
  // Without write permission; for root, marked immutable.
  if (lock.Ok())
    cases.push_back({dir.Path("locked/run.vlx"),
                     geteuid() == 0 ? "Operation not permitted" : "Permission denied"});
  for (const TCase& c : cases) {
    // A long run: refused at once, it never starts.
    const auto t0 = std::chrono::steady_clock::now();
    // "VORLINA_UNPACED" without a value removes the variable, so the board keeps time and a 2500 s
    // run would really last that long.
    const TToolRun run = RunTool({"record", "--time", "2500", "-o", c.szOut}, {"VORLINA_UNPACED"});
    // Finishing in under 30 s shows that the output was refused before any recording began.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
    EXPECT_EQ(run.nExitCode, VLXTOOL_FAILED) << c.szOut;
    EXPECT_NE(run.szErr.find(c.szOut), std::string::npos) << run.szErr;
    EXPECT_NE(run.szErr.find(c.szWhy), std::string::npos) << run.szErr;
    // No "recording" message means that the acquisition never started.
    EXPECT_EQ(run.szErr.find("recording"), std::string::npos) << run.szErr;
  }
  // Only the three entries the test made remain, so no partial or temporary file was left.
  EXPECT_EQ(Names(dir.Root()), (std::vector<std::string>{"folder.vlx", "locked", "pipe.vlx"}));
}

TEST(VlxToolRecordFaults, FailedFinalSaveKeepsTheOldFileAndSavesTheRunBesideIt) {
  TScratchDir dir;
  const std::string szOut = dir.Path("run.vlx");
  WriteBytes(szOut, "old run");
  // The disk fills while the run records: only the output's own writes fail.
  SetWriteFault(TWriteFault{0, ENOSPC, false, szOut});
  const TToolRun run = RunInProcess({"record", "--time", "1", "-o", szOut});
  // The fault is cleared before the checks, so later tests write normally even if an expectation
  // here fails.
  SetWriteFault(std::nullopt);
  EXPECT_EQ(run.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(run.szErr.find("No space left on device"), std::string::npos) << run.szErr;
  // The failed save leaves the existing file's bytes as they were.
  EXPECT_EQ(FileBytes(szOut), "old run");
  const std::vector<std::string> names = Names(dir.Root());
  // Exactly two entries: the untouched run.vlx and one fallback file.
  ASSERT_EQ(names.size(), 2u) << run.szErr;
  const std::string szFallback = dir.Path(names[0] == "run.vlx" ? names[1] : names[0]);
  // The fallback sits in the same folder, its name starting with "run-unsaved-", and the error
  // message gives its full path.
  EXPECT_EQ(szFallback.find(dir.Path("run-unsaved-")), 0u) << szFallback;
  EXPECT_NE(run.szErr.find("saved as \"" + szFallback + "\""), std::string::npos) << run.szErr;
  const std::string bytes = FileBytes(szFallback);
  // A 1 s run: 104 samples plus the trailing point, 28 + 16 * 105 = 1708 bytes.
  EXPECT_EQ(ReadHeader(bytes).N, 105); // 104 samples and the trailing point
  EXPECT_EQ(bytes.size(), 28u + 16u * 105u);
}

TEST(VlxToolRecordFaults, SignalsEndTheRunAndSaveIt) {
  TestApplication();
  // Each signal must end the run like SIGINT: a normal exit with code 0 and a partial but whole
  // file.
  for (int nSignal : {SIGTERM, SIGHUP}) { // SIGINT: VlxToolRecord.SigintSavesWhatWasRecorded
    SCOPED_TRACE(strsignal(nSignal));
    TScratchDir dir;
    const std::string szOut = dir.Path("stopped.vlx");
    QProcess process;
    std::string szBegun;
    ASSERT_NO_FATAL_FAILURE(StartTimedRecording(process, szOut, szBegun));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(pid_t(process.processId()), nSignal), 0);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::string bytes = FileBytes(szOut);
    const TAcqHeader h = ReadHeader(bytes);
    EXPECT_EQ(h.nVersion, 3);
    EXPECT_GT(h.N, 20);
    EXPECT_LT(h.N, 3005) << "not the whole run";
    EXPECT_EQ(bytes.size(), 28u + 16u * size_t(h.N));
  }
}

TEST(VlxToolRecordFaults, AClosedOutputPipeStillSavesTheRunAndSaysSo) {
  // `vlxtool record ... | head -c0`: the reader has gone when the tool says what it saved.
  TestApplication();
  TScratchDir dir;
  const std::string szOut = dir.Path("piped.vlx");
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VORLINA_UNPACED", "1");
  process.setProcessEnvironment(env);
  // Its standard output a pipe whose reading end is closed before anything is written.
  int aPipe[2];
  ASSERT_EQ(::pipe(aPipe), 0);
  // Runs in the child before it starts the program: its standard output becomes the pipe's writing
  // end, and its copy of the reading end is closed.
  process.setChildProcessModifier([&aPipe] {
    ::dup2(aPipe[1], STDOUT_FILENO);
    ::close(aPipe[0]);
  });
  process.start(VLXTOOL_PROGRAM, {"record", "--time", "2", "-o", QString::fromStdString(szOut)});
  ::close(aPipe[0]);
  ::close(aPipe[1]);
  ASSERT_TRUE(process.waitForStarted(10000));
  ASSERT_TRUE(process.waitForFinished(30000));
  const std::string szErr = process.readAllStandardError().toStdString();
  // Death by SIGPIPE would show as a crash exit, so a normal exit shows that the tool outlived the
  // closed pipe.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "killed by SIGPIPE";
  EXPECT_EQ(process.exitCode(), 0) << szErr;
  EXPECT_NE(szErr.find("the standard output could not be written"), std::string::npos) << szErr;
  // The message about the saved run still goes to the error stream, which stays open.
  EXPECT_NE(szErr.find("saved in \"" + szOut + "\""), std::string::npos) << szErr;
  const std::string bytes = FileBytes(szOut);
  // A 2 s run recorded in full despite the failed output: 204 samples and the trailing point.
  EXPECT_EQ(ReadHeader(bytes).N, 205); // 204 samples and the trailing point
  EXPECT_EQ(bytes.size(), 28u + 16u * 205u);
}

// Not files: each named at once, the others converted, the batch goes on.
TEST_F(ToolTest, FifoDeviceAndFolderInABatch) {
  TScratchDir dir;
  const std::string fifo = dir.Path("pipe.vlx"), folder = dir.Path("folder.vlx");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  fs::copy_file(RunFile, dir.Path("a.vlx"));
  fs::copy_file(RunFile, dir.Path("b.vlx"));
  const auto t0 = std::chrono::steady_clock::now();
  const TToolRun run = RunTool(
      {"export", "--to", "csv", dir.Path("a.vlx"), fifo, "/dev/zero", folder, dir.Path("b.vlx")});
  // Opening a FIFO with no writer blocks and /dev/zero never ends, so finishing within 60 s shows
  // that neither was read.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));
  EXPECT_EQ(run.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(run.szErr.find("\"" + fifo + "\": it is a pipe (FIFO)"), std::string::npos)
      << run.szErr;
  EXPECT_NE(run.szErr.find("\"/dev/zero\": it is a device"), std::string::npos) << run.szErr;
  EXPECT_NE(run.szErr.find("\"" + folder + "\": it is a folder"), std::string::npos) << run.szErr;
  // The FIFO, the device and the folder fail; a.vlx and b.vlx are converted beside their inputs.
  EXPECT_NE(run.szErr.find("3 of 5 files failed"), std::string::npos) << run.szErr;
  EXPECT_TRUE(fs::exists(dir.Path("a.csv")));
  EXPECT_TRUE(fs::exists(dir.Path("b.csv")));
  // info reports a.vlx after naming the two that are not files, and still fails overall.
  const TToolRun info = RunTool({"info", fifo, "/dev/zero", dir.Path("a.vlx")});
  EXPECT_EQ(info.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(info.szOut.find("points:"), std::string::npos) << info.szOut;
}

TEST_F(ToolTest, NamesThatAreNotUtf8) {
  TScratchDir dir;
  const std::string szIn = dir.Path("r\xe9sum\xe9.vlx"); // Latin-1 "résumé"
  fs::copy_file(RunFile, szIn);
  // The output name keeps the input's raw bytes, only the extension changed.
  const TToolRun run = RunInProcess({"export", "--to", "csv", szIn});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  EXPECT_TRUE(fs::exists(dir.Path("r\xe9sum\xe9.csv")));
  // Bytes that are not UTF-8 are shown as \x escapes in the messages.
  EXPECT_NE(run.szOut.find("r\\xe9sum\\xe9.vlx -> "), std::string::npos) << run.szOut;
  // A missing file with such a name is reported with the same escapes and the system's error text.
  const TToolRun missing = RunInProcess({"info", dir.Path("gone\xff.vlx")});
  EXPECT_EQ(missing.nExitCode, VLXTOOL_FAILED);
  EXPECT_NE(missing.szErr.find("gone\\xff.vlx\": No such file or directory"), std::string::npos)
      << missing.szErr;
}

// The report's own case: a real file system, full, made for the test in a
// mount namespace of its own.
TEST_F(ToolTest, RealFullFileSystem) {
  TScratchDir dir;
  const std::string szMount = dir.Path("stick"), szHome = dir.Path("home");
  fs::create_directory(szMount);
  fs::create_directory(szHome);
  // Arguments: $1 the mount point, $2 the tool, $3 the recorded run. A 64 KiB tmpfs is filled by
  // dd, which writes until the space runs out, after each output was given the content "old". Exit
  // 77 marks a failed mount. The record of 10 s needs 28 + 16 * 1005 = 16108 bytes, which cannot
  // fit. Each export's exit code and resulting file content are echoed for the checks below.
  const std::string script =
      "set -u\n"
      "M=\"$1\"; T=\"$2\"; RUN=\"$3\"\n"
      "mount -t tmpfs -o size=64k tmpfs \"$M\" || exit 77\n"
      "cp \"$RUN\" \"$M/r.vlx\"\n"
      "for k in txt rw3 csv xlsx bmp png pdf; do echo old > \"$M/out.$k\"; done\n"
      "dd if=/dev/zero of=\"$M/fill\" bs=1k count=1000 2>/dev/null\n"
      "cmp -s \"$RUN\" \"$M/r.vlx\" || echo 'setup: r.vlx differs'\n"
      "VORLINA_UNPACED=1 \"$T\" record --time 10 -o \"$M/r.vlx\" >/dev/null 2>\"$M.err\"\n"
      "echo \"record rc=$?\"\n"
      "cmp -s \"$RUN\" \"$M/r.vlx\" && echo 'record old kept'\n"
      "for k in txt rw3 csv xlsx bmp png pdf; do\n"
      "  \"$T\" export --to $k -o \"$M/out.$k\" \"$RUN\" >/dev/null 2>>\"$M.err\"\n"
      "  echo \"$k rc=$? $(cat \"$M/out.$k\")\"\n"
      "done\n"
      "echo \"files: $(ls -A \"$M\" | tr '\\n' ' ')\"\n"
      "cat \"$M.err\"\n";
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The recovery copy of the run that could not be saved lands under szHome, where the test finds
  // it.
  env.insert("XDG_DATA_HOME", QString::fromStdString(szHome)); // the recovery folder
  process.setProcessEnvironment(env);
  // As root a mount namespace suffices; otherwise a user namespace may allow it.
  const QStringList unshare = geteuid() == 0 ? QStringList{"-m", "--propagation", "private"}
                                             : QStringList{"-r", "-m", "--propagation", "private"};
  process.start("unshare", unshare + QStringList{"sh", "-c", QString::fromStdString(script), "sh",
                                                 QString::fromStdString(szMount), VLXTOOL_PROGRAM,
                                                 QString::fromStdString(RunFile)});
  // Skipped, not failed, where unshare cannot be started.
  if (!process.waitForStarted(10000)) GTEST_SKIP() << "unshare is not available";
  ASSERT_TRUE(process.waitForFinished(120000));
  const std::string out = process.readAllStandardOutput().toStdString();
  // Exit 77 or no output means that the mount or namespace was refused.
  if (process.exitCode() == 77 || out.empty())
    GTEST_SKIP() << "this machine cannot mount a file system for the test: "
                 << process.readAllStandardError().toStdString();
  EXPECT_NE(out.find("record rc=1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("record old kept\n"), std::string::npos) << out;
  EXPECT_NE(out.find("No space left on device"), std::string::npos) << out;
  for (const char* k : {"txt", "rw3", "csv", "xlsx", "bmp", "png", "pdf"})
    EXPECT_NE(out.find(std::string(k) + " rc=1 old\n"), std::string::npos) << k << "\n" << out;
  // ls -A also lists hidden names, so any temporary file left on the full file system would show
  // in this line.
  EXPECT_NE(
      out.find("files: fill out.bmp out.csv out.pdf out.png out.rw3 out.txt out.xlsx r.vlx \n"),
      std::string::npos)
      << "no temporary left\n"
      << out;
  // The run went to the recovery folder, whole.
  std::vector<std::string> saved;
  for (const auto& e : fs::recursive_directory_iterator(szHome))
    if (e.path().extension() == ".vlx") saved.push_back(e.path().string());
  ASSERT_EQ(saved.size(), 1u) << out;
  EXPECT_NE(out.find("saved as \"" + saved[0] + "\""), std::string::npos) << out;
  // The recovered run is whole: 1005 points, 16108 bytes.
  EXPECT_EQ(FileBytes(saved[0]).size(), 28u + 16u * 1005u);
}
