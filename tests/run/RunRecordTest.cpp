// A run apart from the acquisition state: the file it makes is the one Save
// writes, and it reads back what Open reads.

#include "run/RunRecord.h"

#include "../fakes/ScriptedDialogs.h"
#include "../files/ChartFixture.h"
#include "../files/TestFiles.h"
#include "files/OpenSaveExport.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Compares raw bytes, so the NaN and -0.0 samples planted by Recorded must come back exactly; ==
// would treat NaN as unequal and -0.0 as equal to 0.0.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Works on the shared acquisition globals (dTimeStep, the angle arrays, dTotalTime) through the
// ChartTest fixture and writes files into a scratch folder.
class RunRecordTest : public ChartTest {
protected:
  // A run of n samples as the run leaves it: n + 1 points, the last one unwritten.
  void Recorded(int32_t n) {
    dTimeStep = 0.01;
    nSerialNumber = 4712;
    // The chart has n + 1 points while only n samples are filled; the last stays 0.0, the trailing
    // unwritten point.
    chart->Signal()->SetNbPts(n + 1);
    aDataAngle1.assign(size_t(n) + 1, 0.0);
    aDataAngle2.assign(size_t(n) + 1, 0.0);
    for (int32_t i = 0; i < n; ++i) {
      aDataAngle1[size_t(i)] = 30 * std::sin(i * 0.04) + 1.0 / 3.0;
      aDataAngle2[size_t(i)] = -i * 0.17578125;
    }
    // A NaN and a negative zero test that every path copies bits and does not just compare values.
    aDataAngle2[5] = std::numeric_limits<double>::quiet_NaN();
    aDataAngle1[6] = -0.0;
    // The total time is the time of the last written sample: 1004 samples give 1003 * 0.01 s.
    dTotalTime = (n - 1) * dTimeStep;
  }
  // Runs the real Save through a scripted dialog that types the path, then returns the bytes Save
  // wrote, so capture can be compared byte for byte.
  std::string Saved() {
    TScriptedFileDialog dialog(TFileDialogKind::fdSave);
    dialog.Type(dir.Path("saved.vlx"));
    SaveCCDLine(dialog, *chart);
    return FileBytes(dir.Path("saved.vlx"));
  }
  TScratchDir dir;
};

} // namespace

TEST_F(RunRecordTest, ItsFileIsTheOneSaveWrites) {
  Recorded(1004);
  const TRunRecord whole = CaptureRun(*chart);
  // The captured run includes the trailing point: 1004 samples plus one make 1005.
  EXPECT_EQ(whole.NbPts(), 1005);
  EXPECT_EQ(whole.dTotalTime, 1003 * 0.01);
  EXPECT_EQ(AcqFileBytes(whole), Saved());
}

TEST_F(RunRecordTest, APartOfARunEndsOnItsLastSample) {
  Recorded(1004);
  // A count of 101 keeps the first 101 points, so the part ends at its last sample, 100 steps in.
  // The file is a 28-byte header plus 16 bytes (two doubles) per point: 28 + 1616.
  const TRunRecord part = CaptureRun(*chart, 101);
  ASSERT_EQ(part.NbPts(), 101);
  EXPECT_EQ(part.dTotalTime, 100 * 0.01);
  EXPECT_TRUE(SameBits(part.aAngle1, TDataArray(aDataAngle1.begin(), aDataAngle1.begin() + 101)));
  EXPECT_EQ(AcqFileBytes(part).size(), 28u + 16 * 101);
}

TEST_F(RunRecordTest, OpenReadsWhatItWritesAndSoDoesIt) {
  Recorded(300);
  const TRunRecord run = CaptureRun(*chart);
  WriteBytes(dir.Path("copy.vlx"), AcqFileBytes(run));

  // Reading back gives the total time an open makes: 300 samples end at 299 * 0.01 s.
  const TRunRecord back = RunRecordFromBytes(FileBytes(dir.Path("copy.vlx")), "copy.vlx");
  EXPECT_TRUE(SameBits(back.aAngle1, run.aAngle1));
  EXPECT_TRUE(SameBits(back.aAngle2, run.aAngle2));
  EXPECT_EQ(back.nSerialNumber, 4712);
  EXPECT_EQ(back.dTimeStep, 0.01);
  EXPECT_EQ(back.dTotalTime, 299 * 0.01) << "as an open makes it: the time of the last sample";

  // The globals are cleared so the check below shows that OpenCCDLine itself fills them with the
  // same bits.
  ResetAcquisitionState();
  TScriptedFileDialog dialog(TFileDialogKind::fdOpen);
  dialog.Type(dir.Path("copy.vlx"));
  OpenCCDLine(
      dialog, *chart, [&] {}, [] {});
  EXPECT_TRUE(SameBits(aDataAngle1, run.aAngle1));
  EXPECT_TRUE(SameBits(aDataAngle2, run.aAngle2));
  EXPECT_EQ(dTotalTime, back.dTotalTime);
}

TEST_F(RunRecordTest, DamagedBytesAreRefusedNamingTheFile) {
  Recorded(50);
  const std::string good = AcqFileBytes(CaptureRun(*chart));
  // The three inputs are half a file, a file whose first byte is changed, and two bytes. Each must
  // throw EAcqFileError whose message holds the path passed in.
  std::string old = good;
  old[0] = 2;
  for (const std::string& bytes : {good.substr(0, good.size() / 2), old, std::string("\3\0", 2)}) {
    try {
      RunRecordFromBytes(bytes, "/x/run-1.vlx");
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const EAcqFileError& e) {
      EXPECT_NE(std::string(e.what()).find("/x/run-1.vlx"), std::string::npos) << e.what();
    }
  }
}

TEST_F(RunRecordTest, ShowingARunPutsItBackAsItWasRecorded) {
  Recorded(200);
  const TRunRecord run = CaptureRun(*chart);
  // Something else on display meanwhile: another step, board and length.
  dTimeStep = 0.5;
  nSerialNumber = 1;
  dTotalTime = 3;
  chart->Signal()->SetNbPts(7);
  chart->Signal()->SetWidth(3);
  aDataAngle1.assign(7, 9.0);
  aDataAngle2.assign(7, 9.0);

  std::vector<std::string> calls;
  // ChangeXValues must run first, after the step and point count (201) are already the run's, and
  // DisplayMainConfig must come after it.
  ShowRun(
      run, *chart,
      [&] {
        calls.push_back("ChangeXValues");
        EXPECT_EQ(dTimeStep, 0.01) << "the X values follow the run's step";
        EXPECT_EQ(chart->Signal()->NbPts(), 201);
      },
      [&] { calls.push_back("DisplayMainConfig"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"ChangeXValues", "DisplayMainConfig"}));
  EXPECT_TRUE(SameBits(aDataAngle1, run.aAngle1));
  EXPECT_TRUE(SameBits(aDataAngle2, run.aAngle2));
  EXPECT_EQ(nSerialNumber, 4712);
  EXPECT_EQ(dTotalTime, 199 * 0.01);
  EXPECT_EQ(chart->Signal()->Width(), 199 * 0.01);
  // The decimal separator is still "," after ShowRun, so showing leaves the format settings alone.
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",") << "showing a run is not opening a file";
}
