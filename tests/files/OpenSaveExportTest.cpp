// The acquisition file and the Save and Open commands.

#include "files/OpenSaveExport.h"

#include "../fakes/ScriptedDialogs.h"
#include "ChartFixture.h"
#include "TestFiles.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Reads a T from raw bytes with memcpy, which avoids misaligned access; nothing checks that offset
// + sizeof(T) fits in bytes.
template <typename T> T At(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// Appends v's bytes in the host's byte order, the order the files are read back in.
template <typename T> void Append(std::string& bytes, T v) {
  bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Compares bit patterns, so NaN matches NaN and -0.0 differs from 0.0, which == on doubles cannot
// show.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The bytes of an acquisition file.
std::string AcqFile(int32_t version, int32_t n, double step, double total, int32_t serial,
                    const std::vector<double>& a1, const std::vector<double>& a2) {
  // Header of int32 version, int32 count, double step, double total and int32 serial, 28 bytes in
  // all, then series 1 and series 2 with no padding; n is not checked against the vectors, so
  // damaged files can be built.
  std::string bytes;
  Append(bytes, version);
  Append(bytes, n);
  Append(bytes, step);
  Append(bytes, total);
  Append(bytes, serial);
  for (double v : a1)
    Append(bytes, v);
  for (double v : a2)
    Append(bytes, v);
  return bytes;
}

// Everything an open may change.
struct TStateSnapshot {
  double dTimeStep, dTotalTime;
  int32_t nSerialNumber, nNbPts;
  std::vector<double> a1, a2;
  std::string szSeparator;
  // Doubles are compared by their 8 bytes so that a NaN or a signed zero left by an open is still
  // told apart.
  bool operator==(const TStateSnapshot& o) const {
    return std::memcmp(&dTimeStep, &o.dTimeStep, 8) == 0 &&
           std::memcmp(&dTotalTime, &o.dTotalTime, 8) == 0 && nSerialNumber == o.nSerialNumber &&
           nNbPts == o.nNbPts && SameBits(a1, o.a1) && SameBits(a2, o.a2) &&
           szSeparator == o.szSeparator;
  }
};

// Fixture for Save and Open: helpers run the commands through scripted dialogs, and the two
// completion callbacks of Open record their names in calls, in call order.
class AcqFileTest : public ChartTest {
protected:
  // Holds every value an open may change: the globals, the chart's point count and the decimal
  // separator.
  TStateSnapshot Snapshot() const {
    return {dTimeStep,
            dTotalTime,
            nSerialNumber,
            chart->Signal()->NbPts(),
            aDataAngle1,
            aDataAngle2,
            GetFormatSettings().DecimalSeparator};
  }
  void Open(const std::string& szTyped) {
    TScriptedFileDialog dialog(TFileDialogKind::fdOpen);
    dialog.Type(szTyped);
    OpenCCDLine(
        dialog, *chart, [&] { calls.push_back("ChangeXValues"); },
        [&] { calls.push_back("DisplayMainConfig"); });
  }
  void Save(const std::string& szTyped) {
    TScriptedFileDialog dialog(TFileDialogKind::fdSave);
    dialog.Type(szTyped);
    SaveCCDLine(dialog, *chart);
  }
  // A recorded run of 2048 points with a pendulum-like angle 1 and a steady angle 2.
  void Record() {
    dTimeStep = 0.01;
    dTotalTime = 20.47;
    nSerialNumber = 40213;
    for (int i = 0; i < 2048; ++i) {
      // Angle 1 is rounded to a whole number of kDegreesPerCount steps; angle 2 adds 1/3 so its
      // values have no short binary form.
      aDataAngle1[size_t(i)] =
          std::round(90 * std::sin(i * 0.05) * std::exp(-i / 900.0) / kDegreesPerCount) *
          kDegreesPerCount;
      aDataAngle2[size_t(i)] = i * 0.1 + 1.0 / 3.0;
    }
  }

  TScratchDir dir;
  std::vector<std::string> calls;
};

} // namespace

// A save of 2048 points is 28 + 2 × 2048 × 8 = 32796 bytes: version 3 at offset 0, then count at
// 4, step at 8, total at 16, serial at 24, series 1 at 28 and series 2 at 28 + 16384.
TEST_F(AcqFileTest, SaveWritesTheExactLayout) {
  Record();
  TScriptedFileDialog dialog(TFileDialogKind::fdSave);
  dialog.Type(dir.Path("run1")); // the dialog adds the default extension
  SaveCCDLine(dialog, *chart);

  ASSERT_EQ(dialog.Shown.size(), 1u);
  EXPECT_EQ(dialog.Shown[0].DefaultExt, "vlx");
  EXPECT_EQ(dialog.Shown[0].Filter, "Vorlinex (*.vlx)|*.vlx");
  EXPECT_EQ(dialog.Shown[0].FileName, "*.vlx");
  EXPECT_EQ(dialog.Shown[0].FilterIndex, 1);
  EXPECT_EQ(dialog.Shown[0].Options, 1030u);

  std::string bytes = FileBytes(dir.Path("run1.vlx"));
  ASSERT_EQ(bytes.size(), 32796u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
  EXPECT_EQ(At<int32_t>(bytes, 4), 2048);
  EXPECT_EQ(At<double>(bytes, 8), 0.01);
  EXPECT_EQ(At<double>(bytes, 16), 20.47);
  EXPECT_EQ(At<int32_t>(bytes, 24), 40213);
  for (size_t i = 0; i < 2048; ++i) {
    ASSERT_EQ(At<double>(bytes, 28 + 8 * i), aDataAngle1[i]) << i;
    ASSERT_EQ(At<double>(bytes, 28 + 8 * 2048 + 8 * i), aDataAngle2[i]) << i;
  }
  // After the save the separator is ".", and no busy pointer is left behind.
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ".");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy pointer has ended";
}

// Series shorter than the point count are padded with zeros, both in memory and in the file: 5
// points give 28 + 16 × 5 = 108 bytes.
TEST_F(AcqFileTest, SeriesShorterThanTheCurvesAreWrittenWithZeros) {
  chart->Signal()->SetNbPts(5);
  aDataAngle1 = {1.5, 2.5};
  aDataAngle2.clear();
  Save(dir.Path("short.vlx"));
  std::string bytes = FileBytes(dir.Path("short.vlx"));
  ASSERT_EQ(bytes.size(), 28u + 16 * 5);
  EXPECT_EQ(aDataAngle1.size(), 5u);
  EXPECT_EQ(aDataAngle2.size(), 5u);
  std::vector<double> expected = {1.5, 2.5, 0, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(At<double>(bytes, 28 + 8 * i), expected[i]);
}

// A save followed by an open restores every value bit for bit, including a -0.0 in angle 1 and a
// NaN in angle 2.
TEST_F(AcqFileTest, SaveThenOpenRestoresEverythingBitForBit) {
  Record();
  aDataAngle1[3] = -0.0;
  aDataAngle2[7] = std::numeric_limits<double>::quiet_NaN();
  Save(dir.Path("run.vlx"));
  const TStateSnapshot saved = Snapshot();

  // The state is reset and made different so that the open visibly restores it.
  ResetAcquisitionState();
  aDataAngle1.assign(10, 7.0);
  chart->Signal()->SetNbPts(10);
  SetDecimalSeparator(",");
  Open(dir.Path("run.vlx"));

  EXPECT_TRUE(SameBits(aDataAngle1, saved.a1));
  EXPECT_TRUE(SameBits(aDataAngle2, saved.a2));
  EXPECT_EQ(dTimeStep, 0.01);
  EXPECT_EQ(nSerialNumber, 40213);
  EXPECT_EQ(chart->Signal()->NbPts(), 2048);
  EXPECT_EQ(chart->Signal()->NbSamples(), 2047) << "the chart leaves the trailing point out";
  // The next run as long as the file; the time axis to its last sample, the point before the
  // last (which a run leaves unwritten).
  EXPECT_EQ(dRequestedTime, 2047 * 0.01);
  EXPECT_EQ(dTotalTime, 2046 * 0.01);
  EXPECT_EQ(chart->Signal()->Width(), dTotalTime);
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ".");
  // The completion callbacks run once each, time axis first.
  EXPECT_EQ(calls, (std::vector<std::string>{"ChangeXValues", "DisplayMainConfig"}));
}

// The stored total of 999 is ignored: 4 points at 0.5 s give a requested time of 3 × 0.5 = 1.5 and
// a total time of 2 × 0.5 = 1.0.
TEST_F(AcqFileTest, TotalTimeComesFromThePointCountNotTheFile) {
  WriteBytes(dir.Path("t.vlx"), AcqFile(3, 4, 0.5, 999.0, 7, {1, 2, 3, 4}, {5, 6, 7, 8}));
  double dSeenByChangeX = -1;
  TScriptedFileDialog dialog(TFileDialogKind::fdOpen);
  dialog.Type(dir.Path("t.vlx"));
  OpenCCDLine(
      dialog, *chart, [&] { dSeenByChangeX = dTimeStep; }, [] {});
  // ChangeXValues already sees the file's step, so the step is set before the callback runs.
  EXPECT_EQ(dSeenByChangeX, 0.5);
  EXPECT_EQ(dRequestedTime, 1.5);
  EXPECT_EQ(dTotalTime, 1.0);
  EXPECT_EQ(nSerialNumber, 7);
  EXPECT_EQ(aDataAngle2, (std::vector<double>{5, 6, 7, 8}));
}

// A version 4 file is read with the version 3 layout, and the version held afterwards is 3.
TEST_F(AcqFileTest, VersionFourIsReadWithTheSameLayout) {
  WriteBytes(dir.Path("v4.vlx"), AcqFile(4, 2, 0.02, 0.02, 9, {1.25, -2.5}, {3, 4}));
  Open(dir.Path("v4.vlx"));
  EXPECT_EQ(chart->Signal()->NbPts(), 2);
  EXPECT_EQ(aDataAngle1, (std::vector<double>{1.25, -2.5}));
  EXPECT_EQ(dTimeStep, 0.02);
  EXPECT_EQ(nFileVersion, 3);
}

// A version 2 file shows one information message and changes no data, yet both completion
// callbacks still run.
TEST_F(AcqFileTest, OldVersionShowsTheMessageAndChangesNothing) {
  WriteBytes(dir.Path("old.vlx"), AcqFile(2, 2, 0.5, 0.5, 9, {1, 2}, {3, 4}));
  Record();
  const TStateSnapshot before = Snapshot();
  TScriptedMessageBox box;
  // The answer is set only to show that it makes no difference.
  box.Answer = mbAbort; // not used
  Open(dir.Path("old.vlx"));

  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Text, "Old file format.");
  EXPECT_EQ(box.Shown[0].Icon, TMsgDlgType::mtInformation);
  EXPECT_EQ(box.Shown[0].Buttons, uint32_t(mbAbort | mbRetry | mbIgnore));
  TStateSnapshot after = Snapshot();
  // The separator is left out of the comparison because the open may change it even while refusing
  // the file.
  after.szSeparator = before.szSeparator;
  EXPECT_TRUE(after == before) << "the total time and the time axis stay too";
  EXPECT_EQ(chart->Signal()->Width(), 2047);
  EXPECT_EQ(calls.size(), 2u) << "the completion steps still run";

  Save(dir.Path("again.vlx"));
  // A later save writes version 3 again.
  EXPECT_EQ(At<int32_t>(FileBytes(dir.Path("again.vlx")), 0), 3);
}

// Each damaged file makes Open throw EAcqFileError whose text names the path and the fault; no
// state changes, no callback runs and no busy pointer stays.
TEST_F(AcqFileTest, DamagedFilesChangeNothingAndSayWhatIsWrong) {
  // A valid 3-point file of 28 + 48 = 76 bytes, cut or changed to build the cases below.
  const std::string good = AcqFile(3, 3, 0.01, 0.02, 5, {1, 2, 3}, {4, 5, 6});
  struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty.vlx", "", "0 bytes long"},
      {"cut-in-version.vlx", good.substr(0, 3), "3 bytes long"},
      {"cut-in-header.vlx", good.substr(0, 20), "shorter than the 28-byte header"},
      {"truncated-second-series.vlx", good.substr(0, good.size() - 5), "cut short"},
      {"extra-bytes-after-series.vlx", good + "x", "but a file of 3 points is 76 bytes"},
      {"count-zero.vlx", AcqFile(3, 0, 0.01, 0, 5, {}, {}), "point count 0"},
      {"count-negative.vlx", AcqFile(3, -4, 0.01, 0, 5, {1, 2}, {3, 4}), "point count -4"},
      {"count-too-large.vlx", AcqFile(3, 1000000, 0.01, 0, 5, {1, 2, 3}, {4, 5, 6}),
       "a file of 1000000 points is 16000028 bytes"},
      {"count-overflowing.vlx", AcqFile(3, 0x7FFFFFFF, 0.01, 0, 5, {1}, {2}), "points is"},
      {"step-nan.vlx", AcqFile(3, 3, std::nan(""), 0.02, 5, {1, 2, 3}, {4, 5, 6}),
       "time step is not a number"},
      {"step-infinite.vlx",
       AcqFile(3, 3, std::numeric_limits<double>::infinity(), 0.02, 5, {1, 2, 3}, {4, 5, 6}),
       "time step is infinite"},
      {"step-zero.vlx", AcqFile(3, 3, 0.0, 0.02, 5, {1, 2, 3}, {4, 5, 6}), "time step is 0 s"},
      {"step-negative.vlx", AcqFile(3, 3, -0.01, 0.02, 5, {1, 2, 3}, {4, 5, 6}),
       "time step is -0.01"},
  };
  Record();
  // The separator is set to "," so the snapshot shows that even the separator is left as it was.
  SetDecimalSeparator(",");
  const TStateSnapshot before = Snapshot();
  for (const auto& c : cases) {
    std::string path = dir.Path(c.name);
    WriteBytes(path, c.bytes);
    // Cleared for each case so that a callback run by that case alone would show.
    calls.clear();
    try {
      Open(path);
      // Reaching this line means the damaged file was read without an error.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EAcqFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Snapshot() == before) << c.name;
    EXPECT_TRUE(calls.empty()) << c.name;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
  }
}

// A missing file throws EInOutError rather than EAcqFileError, and nothing changes.
TEST_F(AcqFileTest, MissingFileIsAnErrorNamingIt) {
  const TStateSnapshot before = Snapshot();
  EXPECT_THROW(Open(dir.Path("absent.vlx")), EInOutError);
  EXPECT_TRUE(Snapshot() == before);
}

// A name with an uppercase extension is not read, yet both completion callbacks still run.
TEST_F(AcqFileTest, OtherExtensionOrCancelReadsNothingButRefreshes) {
  WriteBytes(dir.Path("RUN1.VLX"), AcqFile(3, 2, 0.5, 0.5, 9, {1, 2}, {3, 4}));
  Record();
  const TStateSnapshot before = Snapshot();
  Open(dir.Path("RUN1.VLX"));
  EXPECT_TRUE(SameBits(aDataAngle1, before.a1));
  EXPECT_EQ(nSerialNumber, before.nSerialNumber);
  EXPECT_EQ(calls.size(), 2u);
  dTotalTime = 3.25;
  Open(dir.Path("RUN1.VLX"));
  // The time axis keeps the value set just before the open, so no part of it comes from the file.
  EXPECT_EQ(dTotalTime, 3.25) << "nothing read, so the time axis is not the file's";

  calls.clear();
  TScriptedFileDialog dialog(TFileDialogKind::fdOpen);
  dialog.Cancel();
  OpenCCDLine(
      dialog, *chart, [&] { calls.push_back("ChangeXValues"); },
      [&] { calls.push_back("DisplayMainConfig"); });
  // Cancelling also reads nothing and still runs both callbacks.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(nSerialNumber, before.nSerialNumber);
}

// Saving ends the run before the name is checked, so the run stops even though nothing is written.
TEST_F(AcqFileTest, SaveWithAnotherExtensionOrCancelWritesNothing) {
  bAcquiring = true;
  Save(dir.Path("run1.VLX"));
  EXPECT_FALSE(bAcquiring) << "saving ends a run first";
  TScriptedFileDialog dialog;
  dialog.Cancel();
  SaveCCDLine(dialog, *chart);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 0);
}

// A save during a run stops it and writes the series as they stand: the full 32796 bytes.
TEST_F(AcqFileTest, SavingDuringARunEndsItWithTheSeriesAsTheyStand) {
  Record();
  bAcquiring = true;
  Save(dir.Path("live.vlx"));
  EXPECT_FALSE(bAcquiring);
  std::string bytes = FileBytes(dir.Path("live.vlx"));
  ASSERT_EQ(bytes.size(), 32796u);
  EXPECT_EQ(At<double>(bytes, 28 + 8 * 100), aDataAngle1[100]);
}

// A save into a read-only folder throws EInOutError naming the path and leaves the old file's
// bytes intact.
TEST_F(AcqFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  std::filesystem::create_directory(dir.Path("locked"));
  std::string path = dir.Path("locked/run.vlx");
  const std::string old = AcqFile(3, 1, 0.01, 0, 1, {1}, {2});
  WriteBytes(path, old);
  TLockedDir lock(dir.Path("locked"));
  if (!lock.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  Record();
  try {
    Save(path);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(FileBytes(path), old);
}
