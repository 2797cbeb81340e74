// vlxtool end to end: a run recorded with the simulated board, its exports
// against the window's commands, a damaged file in a batch, the command line,
// and a recording stopped by SIGINT.

#include "VlxToolFixture.h"

#include "acquisition/Acquisition.h"
#include "vlxtool/VlxTool.h"

#include <QImage>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Counts "/Type /Page" followed by any character but "s", which leaves out the page tree; a match
// at the very last byte has no following character and is not counted.
int CountPdfPages(const std::string& Bytes) {
  // Page objects, not the page tree ("/Type /Pages").
  static const std::regex page(R"(/Type\s*/Page[^s])");
  return int(std::distance(std::sregex_iterator(Bytes.begin(), Bytes.end(), page),
                           std::sregex_iterator()));
}

// Reads the recorded bytes directly: a 28-byte header (version, N, time step, total time, serial),
// then each series as N doubles.
TEST_F(ToolTest, RecordedFileHoldsTheRunAndItsTrailingPoint) {
  const std::string bytes = FileBytes(RunFile);
  const TAcqHeader h = ReadHeader(bytes);
  EXPECT_EQ(h.nVersion, 3);
  ASSERT_EQ(h.N, 205); // 204 samples for 2 s at 10 ms, and the unwritten point
  // Each point holds one double per series, 16 bytes in all: 28 + 16 * 205 = 3308.
  EXPECT_EQ(bytes.size(), 28u + 16u * 205u);
  EXPECT_DOUBLE_EQ(h.dTimeStep, 0.01);
  // The total time is (N - 2) steps: 203 * 0.01 = 2.03.
  EXPECT_DOUBLE_EQ(h.dTotalTime, 2.03);
  EXPECT_EQ(h.nSerial, 4712);
  // SeriesValue reads at 28 + 8 * (series * N + i); for series 1 and point 204 that is 28 + 8 *
  // 409 = 3300, the file's last 8 bytes. The trailing point is zero in both series.
  EXPECT_EQ(SeriesValue(bytes, 0, h.N, 204), 0.0);
  EXPECT_EQ(SeriesValue(bytes, 1, h.N, 204), 0.0);
  // At least one nonzero angle shows that the simulated board delivered a moving signal rather
  // than an all-zero file.
  bool bMoved = false;
  for (int i = 0; i < 204; ++i)
    bMoved = bMoved || SeriesValue(bytes, 0, h.N, i) != 0.0;
  EXPECT_TRUE(bMoved);
}

TEST_F(ToolTest, TextExportsAreTheWindowsBytes) {
  const struct {
    const char* szKind;
    int32_t nWindowKind;
    const char* szWindowName;
  } cases[] = {{"txt", EXPORT_TEXT, "w.txt"},
               {"rw3", EXPORT_REGRESSI, "w.rw3"},
               {"synchronie", EXPORT_SYNCHRONIE, "w.txt"}};
  // Each kind is compared byte for byte with the file that the window's own export command writes
  // from the same run.
  for (const auto& c : cases) {
    const std::string szOut = Scratch->Path(std::string("tool-") + c.szKind);
    const TToolRun run = RunTool({"export", "--to", c.szKind, "-o", szOut, RunFile});
    ASSERT_EQ(run.nExitCode, 0) << run.szErr;
    // A new window for each case, so every comparison starts from the chart as set up at start-up.
    TWindowSide window;
    window.Open(RunFile);
    const std::string szWindow = Scratch->Path(c.szWindowName);
    window.Export(c.nWindowKind, szWindow);
    const std::string expected = FileBytes(szWindow);
    // Without this, two empty files would compare equal and the case would pass with nothing
    // checked.
    ASSERT_FALSE(expected.empty()) << c.szKind;
    EXPECT_EQ(FileBytes(szOut), expected) << c.szKind;
  }
}

TEST_F(ToolTest, SpreadsheetHoldsTheWindowsSheet) {
  const std::string szDir = Scratch->Path("xlsx");
  fs::create_directory(szDir);
  ASSERT_EQ(RunTool({"export", "--to", "xlsx", "-o", szDir, RunFile}).nExitCode, 0);
  TWindowSide window;
  window.Open(RunFile);
  // The window is given a .xls name, and its workbook is then read from the .xlsx path beside it.
  window.Export(EXPORT_EXCEL, Scratch->Path("w.xls"));
  const std::string expected = ZipMember(Scratch->Path("w.xlsx"), "xl/worksheets/sheet1.xml");
  // Row 205 is the title row plus the 204 exported points.
  ASSERT_NE(expected.find("<row r=\"205\""), std::string::npos); // titles and 204 rows
  EXPECT_EQ(ZipMember(szDir + "/run.xlsx", "xl/worksheets/sheet1.xml"), expected);
}

TEST_F(ToolTest, PngIsTheWindowsBitmap) {
  const struct {
    std::vector<std::string> sizeArgs;
    int nWidth, nHeight;
  } cases[] = {{{}, 785, 453}, {{"--size", "400x300"}, 400, 300}};
  for (const auto& c : cases) {
    const std::string szPng = Scratch->Path("tool-" + std::to_string(c.nWidth) + ".png");
    std::vector<std::string> args = {"export", "--to", "png", "-o", szPng};
    args.insert(args.end(), c.sizeArgs.begin(), c.sizeArgs.end());
    args.push_back(RunFile);
    const TToolRun run = RunTool(args);
    ASSERT_EQ(run.nExitCode, 0) << run.szErr;
    TWindowSide window(c.nWidth, c.nHeight);
    window.Open(RunFile);
    const std::string szBmp = Scratch->Path("window.bmp");
    window.Export(EXPORT_BITMAP, szBmp);
    // Both images are converted to RGB32 so that a BMP and a PNG of the same pixels compare equal,
    // whatever format each file was stored in.
    const QImage expected =
        QImage(QString::fromStdString(szBmp)).convertToFormat(QImage::Format_RGB32);
    const QImage png = QImage(QString::fromStdString(szPng)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(c.nWidth, c.nHeight));
    ASSERT_EQ(expected.size(), png.size());
    EXPECT_TRUE(png == expected) << c.nWidth;
    // A picture of the run, not a blank one: the black curve is in it.
    int nBlack = 0;
    for (int y = 0; y < png.height(); ++y)
      for (int x = 0; x < png.width(); ++x)
        nBlack += png.pixel(x, y) == qRgb(0, 0, 0);
    // Over 200 pure black pixels means a curve was drawn, so two blank images cannot match by
    // accident.
    EXPECT_GT(nBlack, 200);
  }
  // bmp is the window's file itself.
  const std::string szBmp = Scratch->Path("tool.bmp");
  // A bitmap at the default size must be byte-identical to the window's file, not just equal in
  // pixels.
  ASSERT_EQ(RunTool({"export", "--to", "bmp", "-o", szBmp, RunFile}).nExitCode, 0);
  TWindowSide window;
  window.Open(RunFile);
  window.Export(EXPORT_BITMAP, Scratch->Path("window.bmp"));
  EXPECT_EQ(FileBytes(szBmp), FileBytes(Scratch->Path("window.bmp")));
}

TEST_F(ToolTest, PdfHasOnePagePerRun) {
  const std::string second = Scratch->Path("second.vlx");
  fs::copy_file(RunFile, second, fs::copy_options::overwrite_existing);
  const std::string szDir = Scratch->Path("pdf");
  // With two inputs, -o names a folder, and each output takes its input's name: run.pdf and
  // second.pdf.
  const TToolRun run = RunTool({"export", "--to", "pdf", "-o", szDir, RunFile, second});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  for (const char* name : {"run.pdf", "second.pdf"}) {
    const std::string bytes = FileBytes(szDir + "/" + name);
    // rfind with position 0 matches only at the start, so the file must begin with "%PDF-".
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << name;
    EXPECT_EQ(CountPdfPages(bytes), 1) << name;
    // An A4 page in landscape, as the print command sets it.
    EXPECT_NE(bytes.find("/MediaBox [0 0 842.000000 595.000000]"), std::string::npos) << name;
  }
}

TEST_F(ToolTest, CsvAndInfoTellTheRunsValues) {
  const std::string bytes = FileBytes(RunFile);
  const int32_t N = ReadHeader(bytes).N;
  const std::string szCsv = Scratch->Path("run.csv");
  ASSERT_EQ(RunTool({"export", "--to", "csv", "-o", szCsv, RunFile}).nExitCode, 0);
  std::istringstream csv(FileBytes(szCsv));
  std::string line;
  std::getline(csv, line);
  // The header row comes first, then one row per point: index, time, and both angles.
  EXPECT_EQ(line, "index,time_s,angle1_deg,angle2_deg");
  double dMin1 = 1e9, dMax1 = -1e9;
  int32_t i = 0;
  for (; std::getline(csv, line); ++i) {
    int32_t n;
    double t, a1, a2;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%lf", &n, &t, &a1, &a2), 4) << line;
    ASSERT_EQ(n, i);
    // Times are rebuilt as index times the 0.01 s step, within 1e-12.
    EXPECT_NEAR(t, i * 0.01, 1e-12);
    // Exact equality: each angle must be printed with enough digits to read back as the very
    // double stored in the file.
    EXPECT_EQ(a1, SeriesValue(bytes, 0, N, i));
    EXPECT_EQ(a2, SeriesValue(bytes, 1, N, i));
    dMin1 = std::min(dMin1, a1);
    dMax1 = std::max(dMax1, a1);
  }
  // For N = 205 the loop reads 204 rows, since the trailing point is not exported.
  EXPECT_EQ(i, N - 1); // every point but the last, as the window's exports

  // info runs in this process, and its report is matched line by line with its fixed column
  // alignment.
  const TToolRun info = RunInProcess({"info", RunFile});
  ASSERT_EQ(info.nExitCode, 0) << info.szErr;
  EXPECT_NE(info.szOut.find("points:        205\n"), std::string::npos) << info.szOut;
  EXPECT_NE(info.szOut.find("time step:     0.01 s\n"), std::string::npos);
  // info reports 2.04 s here, while the header holds 2.03 s.
  EXPECT_NE(info.szOut.find("duration:      2.04 s\n"), std::string::npos);
  EXPECT_NE(info.szOut.find("serial number: 4712\n"), std::string::npos);
  // The expected line uses the same %.15g format, with the minimum and maximum taken over the 204
  // exported rows, not the trailing zero.
  char angle1[128];
  std::snprintf(angle1, sizeof angle1, "angle 1:       min %.15g deg, max %.15g deg\n", dMin1,
                dMax1);
  EXPECT_NE(info.szOut.find(angle1), std::string::npos) << info.szOut;
}

// A batch of five inputs: two good copies, one cut short, one of an older version and one that
// does not exist.
TEST_F(ToolTest, DamagedFileInABatchIsNamedAndTheOthersConverted) {
  const std::string bytes = FileBytes(RunFile);
  const std::string good2 = Scratch->Path("good2.vlx");
  WriteBytes(good2, bytes);
  const std::string damaged = Scratch->Path("truncated-second-series.vlx");
  // Dropping the last 100 bytes leaves the second series, which spans bytes 1668 to 3308, short of
  // what the header's N promises.
  WriteBytes(damaged, bytes.substr(0, bytes.size() - 100));
  const std::string old = Scratch->Path("old-version.vlx");
  std::string oldBytes = bytes;
  // On a little-endian host, setting the first byte to 2 turns version 3 into version 2.
  oldBytes[0] = 2;
  WriteBytes(old, oldBytes);
  const std::string szDir = Scratch->Path("batch");
  const TToolRun run =
      RunTool({"export", "--to", "txt", "-o", szDir, RunFile, damaged, old, good2, "missing.vlx"});
  // Exit code 1 whenever any input fails, even though the good ones are converted.
  EXPECT_EQ(run.nExitCode, 1);
  EXPECT_TRUE(fs::exists(szDir + "/run.txt"));
  EXPECT_TRUE(fs::exists(szDir + "/good2.txt"));
  EXPECT_FALSE(fs::exists(szDir + "/truncated-second-series.txt"));
  EXPECT_FALSE(fs::exists(szDir + "/old-version.txt"));
  EXPECT_NE(run.szErr.find("truncated-second-series.vlx\" is not a valid acquisition file"),
            std::string::npos)
      << run.szErr;
  EXPECT_NE(run.szErr.find("cut short"), std::string::npos);
  EXPECT_NE(run.szErr.find("old-version.vlx\" is of an old format"), std::string::npos);
  EXPECT_NE(run.szErr.find("missing.vlx"), std::string::npos);
  // Three failures (truncated, old, missing) out of five inputs.
  EXPECT_NE(run.szErr.find("3 of 5 files failed"), std::string::npos);
  // Failures are reported only on the error stream, never on standard output.
  EXPECT_EQ(run.szOut.find("truncated"), std::string::npos);

  // info also keeps going: the good file's report is printed after the damaged one is named, and
  // the exit code is still 1.
  const TToolRun info = RunInProcess({"info", damaged, RunFile});
  EXPECT_EQ(info.nExitCode, 1);
  EXPECT_NE(info.szOut.find("points:        205"), std::string::npos);
  EXPECT_NE(info.szErr.find("truncated-second-series.vlx"), std::string::npos);
}

// Two inputs named x.vlx in different folders map to the same output name once -o gathers them
// into one folder.
TEST_F(ToolTest, OutputsOfTheSameNameAreNotOverwritten) {
  fs::create_directories(Scratch->Path("a"));
  fs::create_directories(Scratch->Path("b"));
  fs::copy_file(RunFile, Scratch->Path("a/x.vlx"), fs::copy_options::overwrite_existing);
  fs::copy_file(RunFile, Scratch->Path("b/x.vlx"), fs::copy_options::overwrite_existing);
  const TToolRun run = RunInProcess({"export", "--to", "csv", "-o", Scratch->Path("same"),
                                     Scratch->Path("a/x.vlx"), Scratch->Path("b/x.vlx")});
  // The first x.csv is kept and the second is refused with "already written", so the run fails
  // instead of overwriting.
  EXPECT_EQ(run.nExitCode, 1);
  EXPECT_NE(run.szErr.find("already written"), std::string::npos) << run.szErr;
  EXPECT_TRUE(fs::exists(Scratch->Path("same/x.csv")));
  // Without -o each output goes beside its input.
  ASSERT_EQ(
      RunInProcess({"export", "--to", "csv", Scratch->Path("a/x.vlx"), Scratch->Path("b/x.vlx")})
          .nExitCode,
      0);
  EXPECT_TRUE(fs::exists(Scratch->Path("a/x.csv")));
  EXPECT_TRUE(fs::exists(Scratch->Path("b/x.csv")));
}

// Usage errors return VLXTOOL_USAGE and failures at run time return VLXTOOL_FAILED; each case runs
// in this process.
TEST(VlxToolCommandLine, ErrorsAndHelp) {
  const struct {
    std::vector<std::string> args;
    int nCode;
    const char* szText; // in the output or the messages
  } cases[] = {
      {{}, VLXTOOL_USAGE, "Usage: vlxtool COMMAND"},
      {{"--help"}, VLXTOOL_OK, "Usage: vlxtool COMMAND"},
      {{"help", "export"}, VLXTOOL_OK, "Usage: vlxtool export"},
      {{"info", "--help"}, VLXTOOL_OK, "Usage: vlxtool info"},
      {{"export", "--help"}, VLXTOOL_OK, "index,time_s,angle1_deg,angle2_deg"},
      {{"record", "--help"}, VLXTOOL_OK, "Usage: vlxtool record"},
      {{"frobnicate"}, VLXTOOL_USAGE, "unknown command \"frobnicate\""},
      {{"info"}, VLXTOOL_USAGE, "info needs at least one FILE"},
      {{"export", "a.vlx"}, VLXTOOL_USAGE, "export needs --to KIND"},
      {{"export", "--to", "gif", "a.vlx"}, VLXTOOL_USAGE, "unknown export kind \"gif\""},
      {{"export", "--to=png", "--size", "10x10", "a.vlx"}, VLXTOOL_USAGE, "--size \"10x10\""},
      {{"export", "--to", "png", "--size", "800", "a.vlx"}, VLXTOOL_USAGE, "--size \"800\""},
      {{"export", "--to", "png", "--bogus", "a.vlx"}, VLXTOOL_USAGE, "unknown option --bogus"},
      {{"export", "--to"}, VLXTOOL_USAGE, "the option --to needs a value"},
      {{"record", "-o", "x.vlx"}, VLXTOOL_USAGE, "record needs --time SECONDS"},
      {{"record", "--time", "5"}, VLXTOOL_USAGE, "record needs -o FILE.vlx"},
      {{"record", "--time", "5", "-o", "x.txt"}, VLXTOOL_USAGE, "must end in .vlx"},
      {{"record", "--time", "abc", "-o", "x.vlx"}, VLXTOOL_USAGE, "--time \"abc\" is not a number"},
      {{"record", "--time", "5", "-o", "/no/such/folder/x.vlx"}, VLXTOOL_FAILED, "does not exist"},
      {{"info", "/no/such/file.vlx"}, VLXTOOL_FAILED, "/no/such/file.vlx"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunInProcess(c.args);
    std::string szArgs;
    for (const std::string& a : c.args)
      szArgs += a + " ";
    EXPECT_EQ(run.nExitCode, c.nCode) << szArgs << run.szErr;
    // The text may be on either stream, so both are searched together.
    EXPECT_NE((run.szOut + run.szErr).find(c.szText), std::string::npos) << szArgs << "\n"
                                                                         << run.szOut << run.szErr;
  }
}

TEST(VlxToolRecord, WithoutABoardSaysSoAndFails) {
  TScratchDir scratch;
  const std::string szOut = scratch.Path("none.vlx");
  // With VORLINA_ABSENT set, the tool finds no board.
  const TToolRun run = RunTool({"record", "--time", "1", "-o", szOut}, {"VORLINA_ABSENT=1"});
  EXPECT_EQ(run.nExitCode, 1);
  EXPECT_NE(run.szErr.find("VORLINEX not found. Check power supply and cables."), std::string::npos)
      << run.szErr;
  // A failed start creates no output file.
  EXPECT_FALSE(fs::exists(szOut));
}

TEST(VlxToolRecord, TotalTimeIsClampedAsInTheWindow) {
  TScratchDir scratch;
  const std::string szOut = scratch.Path("short.vlx");
  // "0,5" is read as a number below 1, not refused like "abc", and the time is raised to the 1 s
  // minimum.
  const TToolRun run = RunTool({"record", "--time", "0,5", "-o", szOut});
  ASSERT_EQ(run.nExitCode, 0) << run.szErr;
  EXPECT_NE(run.szErr.find("outside 1 to 2500 s; recording 1 s"), std::string::npos) << run.szErr;
  // The samples are 100 per second plus 4, with one trailing point after them: 1 s gives 104 + 1 =
  // 105, 2 s gives 205, and 30 s gives 3005.
  EXPECT_EQ(ReadHeader(FileBytes(szOut)).N, 105); // 104 samples
}

TEST(VlxToolRecord, SigintSavesWhatWasRecorded) {
  TestApplication();
  TScratchDir scratch;
  const std::string szOut = scratch.Path("stopped.vlx");
  QProcess process;
  // The recorded phase has begun, and some samples are in.
  std::string szBegun;
  ASSERT_NO_FATAL_FAILURE(StartTimedRecording(process, szOut, szBegun));
  // 3004 samples span 3003 steps of 0.01 s, which is 30.03 s.
  ASSERT_NE(szBegun.find("recording 3004 samples (30.03 s)"), std::string::npos) << szBegun;
  // On the timed board this leaves time for more than the 20 points checked below before the
  // signal arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // kill must succeed, so the process is still running when SIGINT is sent.
  ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
  ASSERT_TRUE(process.waitForFinished(10000));
  // Stopping on SIGINT is an ordinary exit with code 0, not a death by the signal.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const std::string szSaid = process.readAllStandardOutput().toStdString();

  const std::string bytes = FileBytes(szOut);
  const TAcqHeader h = ReadHeader(bytes);
  EXPECT_EQ(h.nVersion, 3);
  ASSERT_GT(h.N, 20);
  // Below 3005 shows the run was cut short rather than left to finish.
  EXPECT_LT(h.N, 3005); // not the whole run
  // The file is whole for the N it states: the header and two series of N doubles each.
  EXPECT_EQ(bytes.size(), 28u + 16u * size_t(h.N));
  const int32_t nSamples = h.N - 1;
  // With nSamples = N - 1, the total time is (nSamples - 1) steps, as in the full run where 204
  // samples give 2.03 s.
  EXPECT_NEAR(h.dTotalTime, (nSamples - 1) * 0.01, 1e-9);
  EXPECT_EQ(SeriesValue(bytes, 0, h.N, h.N - 1), 0.0);
  EXPECT_NE(szSaid.find("stopped early: recorded " + std::to_string(nSamples) + " samples"),
            std::string::npos)
      << szSaid;
  // The window opens it.
  TWindowSide window;
  window.Open(szOut);
  // The window's Open reads the stopped file with exactly the header's point count.
  EXPECT_EQ(window.Chart->Signal()->NbPts(), h.N);
}

} // namespace
