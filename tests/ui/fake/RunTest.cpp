// The main window against the recording fake of the device library: the call order of
// start-up and closing, and runs steered from inside the board's sample calls.
#include "WindowFilesTest.h"

#include "FakeVorlina.h"
#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using F = TFakeFunction;

class FakeBoardTest : public WindowFilesTest {
protected:
  void SetUp() override {
    ResetFakeBoard();
    WindowFilesTest::SetUp();
  }
  void TearDown() override {
    WindowFilesTest::TearDown();
    ResetFakeBoard();
  }
  static int Count(F f) { return static_cast<int>(FakeBoard().CallsOf(f).size()); }
  // The calls made from now on.
  void Mark() { nMark = FakeBoard().aCalls.size(); }
  std::vector<F> SinceMark() const {
    std::vector<F> seq = FakeBoard().Sequence();
    return std::vector<F>(seq.begin() + static_cast<std::ptrdiff_t>(nMark), seq.end());
  }
  int CountSinceMark(F f) const {
    std::vector<F> seq = SinceMark();
    return static_cast<int>(std::count(seq.begin(), seq.end(), f));
  }
  // At the given sample call, queue a click on a button: it is handled at the run's next
  // moment of message processing, as a user's click would be.
  void ClickAtSample(QAbstractButton* button, int nIndex, int nClicks = 1) {
    FakeBoard().OnMakeAcquisition = [=](int32_t n, uint16_t*) {
      if (n == nIndex)
        for (int k = 0; k < nClicks; ++k)
          QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    };
  }
  std::size_t nMark = 0;

  // An acquisition file of n points, angle 1 all a1 and angle 2 all a2, at a 0.01 s step.
  std::string WriteRun(const std::string& name, int32_t n, double a1, double a2) {
    TRunRecord r;
    r.dTimeStep = 0.01;
    r.dTotalTime = (n - 2) * 0.01; // as a run of n - 1 samples writes it
    r.nSerialNumber = 99;
    r.aAngle1.assign(size_t(n), a1);
    r.aAngle2.assign(size_t(n), a2);
    return WriteRecord(r, name);
  }
  // The bytes the save of the window's run must give: its header and both series.
  std::string ExpectedFile() const {
    const int32_t n = Window->MainGraph->Signal()->NbPts();
    std::string bytes(28, '\0');
    const int32_t head[2] = {3, n};
    std::memcpy(&bytes[0], head, 8);
    std::memcpy(&bytes[8], &TimeParams, 16);
    std::memcpy(&bytes[24], &nSerialNumber, 4);
    bytes.append(reinterpret_cast<const char*>(aDataAngle1.data()), 8 * size_t(n));
    bytes.append(reinterpret_cast<const char*>(aDataAngle2.data()), 8 * size_t(n));
    return bytes;
  }
  // A first run of 10 s, unsaved, then the delay button down and a 2 s total time, so the
  // next run's length differs from the one on screen.
  void RunThenArmAShorterOne() {
    FakeBoard().DefaultWords = {32003, 31998, 0};
    StartUp();
    Click(Window->btnTpsReel);
    ASSERT_EQ(Window->MainGraph->Signal()->NbPts(), 1005);
    ASSERT_TRUE(Window->RunUnsaved());
    QTest::mouseClick(Window->btnDelay, Qt::LeftButton);
    EnterTotalTime("2");
    Shown = ExpectedFile();
    ShownA1 = aDataAngle1;
  }
  std::string Shown; // the run on screen, as a file
  TDataArray ShownA1;
};

} // namespace

TEST_F(FakeBoardTest, StartUpTalksToTheBoardInOrder) {
  FakeBoard().bWriteSerialCode = true;
  FakeBoard().nSerialCode = 0x00BEEF12;
  StartUp();
  EXPECT_EQ(FakeBoard().Sequence(),
            (std::vector<F>{F::InitBoard, F::GetSerialNumber, F::SetTimeStep, F::SetAcqNbPts}));
  EXPECT_EQ(FakeBoard().CallsOf(F::SetTimeStep)[0].nValue, 6250);
  EXPECT_EQ(FakeBoard().CallsOf(F::SetAcqNbPts)[0].nValue, 251);
  EXPECT_EQ(FakeBoard().CallsOf(F::GetSerialNumber)[0].pArgument, &nSerialNumber);
  for (const TFakeCall& c : FakeBoard().aCalls)
    EXPECT_EQ(c.pStatus, &nBoardStatus);
  EXPECT_EQ(Window->MenuSN->text(), "SN: 00BEEF12");
  EXPECT_EQ(nSerialNumber, 4712);

  Window->close();
  EXPECT_EQ(FakeBoard().Sequence().back(), F::CloseBoard);
  Window->close();
  EXPECT_EQ(Count(F::CloseBoard), 1);
}

TEST_F(FakeBoardTest, AbortClosesTheBoardAfterwhichTheRemainingStepsRun) {
  FakeBoard().nInitStatus = 1;
  Boxes.Answers = {mbRetry, mbAbort};
  StartUp();
  EXPECT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_FALSE(Window->isVisible());
  EXPECT_EQ(FakeBoard().Sequence(),
            (std::vector<F>{F::InitBoard, F::InitBoard, F::CloseBoard, F::GetSerialNumber,
                            F::SetTimeStep, F::SetAcqNbPts}));
  EXPECT_EQ(Window->ebxTotalTime->text(), "10");
}

TEST_F(FakeBoardTest, DamagedCalibrationFileIsReportedAndStartUpFinishes) {
  FakeBoard().nSerialNumber = 987651;
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("987651.ETA");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const int32_t nCount = 10; // announces ten values, holds two
    const float values[2] = {1.5f, 2.5f};
    file.write(reinterpret_cast<const char*>(&nCount), 4);
    file.write(reinterpret_cast<const char*>(values), 8);
  }
  StartUp();
  QFile::remove(path);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(Boxes.Shown[0].Text.find("987651.ETA"), std::string::npos) << Boxes.Shown[0].Text;
  EXPECT_EQ(aCalibration, (std::vector<float>{0.0f, 0.0f}));
  // Everything after the calibration still ran.
  EXPECT_EQ(aDataAngle1.size(), 2048u);
  EXPECT_EQ(Window->MainGraph->Signal()->Height(), 720);
  EXPECT_EQ(Window->ebxTotalTime->text(), "10");
  EXPECT_EQ(Window->MenuSN->text(), "SN: 00000000");
  EXPECT_EQ(Count(F::SetTimeStep), 1);
  EXPECT_EQ(Count(F::SetAcqNbPts), 1);
}

TEST_F(FakeBoardTest, DefaultRunCallsTheBoardOncePerSample) {
  StartUp();
  Mark();
  Click(Window->btnTpsReel);
  std::vector<F> expected{F::SetAcqNbPts, F::StartAcquisition};
  expected.insert(expected.end(), 1004, F::MakeAcquisition);
  expected.push_back(F::StopAcquisition);
  EXPECT_EQ(SinceMark(), expected);
  EXPECT_EQ(FakeBoard().CallsOf(F::SetAcqNbPts).back().nValue, 251);
  for (const TFakeCall& c : FakeBoard().CallsOf(F::MakeAcquisition))
    ASSERT_EQ(c.nValue, 1);
}

TEST_F(FakeBoardTest, CurvesAreRefreshedEveryTwentySamples) {
  FakeBoard().DefaultWords = {32001, 31999, 0}; // both encoders move every sample
  StartUp();
  TSignal& s = *Window->MainGraph->Signal();
  std::vector<std::pair<int, bool>> seen; // (sample call, curve holds the sample before it)
  FakeBoard().OnMakeAcquisition = [&](int32_t n, uint16_t*) {
    if (n >= 1 && n <= 62) {
      const int k = n - 1;
      seen.emplace_back(n, s.YData[0][k] == aDataAngle1[k] && s.YData[1][k] == aDataAngle2[k]);
    }
  };
  Click(Window->btnTpsReel);
  for (auto [n, bShown] : seen)
    EXPECT_EQ(bShown, (n - 1) % 20 == 0) << "sample " << n - 1;
  for (int k = 0; k < s.NbPts(); ++k) {
    ASSERT_EQ(s.YData[0][k], aDataAngle1[k]) << k;
    ASSERT_EQ(s.YData[1][k], aDataAngle2[k]) << k;
  }
  EXPECT_EQ(aDataAngle1[9], 10 * kDegreesPerCount);
  EXPECT_EQ(aDataAngle2[9], -10 * kDegreesPerCount);
}

TEST_F(FakeBoardTest, DelayButtonAddsTheStartingAnglePhase) {
  FakeBoard().DefaultWords = {32001, 32000, 0};
  StartUp();
  QTest::mouseClick(Window->btnDelay, Qt::LeftButton);
  ASSERT_TRUE(Window->btnDelay->isChecked());
  std::vector<QString> label;
  bool bShownDuringPhase = false;
  FakeBoard().OnMakeAcquisition = [&](int32_t n, uint16_t*) {
    if (n < 304) {
      label.push_back(AngleWindow->lblAngle->text());
      bShownDuringPhase = bShownDuringPhase || (n == 50 && AngleWindow->isVisible());
    }
  };
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(FakeBoard().CallsOf(F::SetAcqNbPts).back().nValue, 327);
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 304 + 1004);
  EXPECT_EQ(nStartNbPts, 304);
  EXPECT_TRUE(bShownDuringPhase);
  EXPECT_FALSE(AngleWindow->isVisible());
  // The big label changes only right after every tenth sample.
  int nChanges = 0;
  for (std::size_t n = 1; n < label.size(); ++n)
    if (label[n] != label[n - 1]) {
      ++nChanges;
      EXPECT_EQ((n - 1) % 10, 0u) << "changed before sample call " << n;
    }
  EXPECT_GE(nChanges, 20);
  EXPECT_EQ(label[11], "2 \u00B0"); // one count per sample: sample 10 at 11 x 0.17578125 degrees
  // The recorded phase goes on from the starting angle without a new zero.
  EXPECT_EQ(aDataAngle1[0], 305 * kDegreesPerCount);
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 1005);
}

TEST_F(FakeBoardTest, ReleasingTheButtonAtTheRefreshOfSample40) {
  StartUp();
  ClickAtSample(Window->btnTpsReel, 40);
  Mark();
  Click(Window->btnTpsReel);
  TSignal& s = *Window->MainGraph->Signal();
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 41);
  EXPECT_EQ(SinceMark().back(), F::StopAcquisition);
  EXPECT_EQ(s.NbPts(), 42);
  EXPECT_EQ(aDataAngle1.size(), 42u);
  EXPECT_DOUBLE_EQ(dTotalTime, 0.40);
  EXPECT_DOUBLE_EQ(s.Width(), 0.40);
  EXPECT_DOUBLE_EQ(s.XData[0][40], 0.40);
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
  EXPECT_FALSE(bAcquiring);
}

TEST_F(FakeBoardTest, ReleasingTheButtonAtTheRefreshOfSample0) {
  StartUp();
  ClickAtSample(Window->btnTpsReel, 0);
  Click(Window->btnTpsReel);
  TSignal& s = *Window->MainGraph->Signal();
  EXPECT_EQ(s.NbPts(), 2);
  EXPECT_EQ(dTotalTime, 0);
  EXPECT_DOUBLE_EQ(s.Width(), 10.03) << "a width of 0 is ignored";
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
}

TEST_F(FakeBoardTest, AClickDuringTheStartingPhaseKeepsThePreviousRun) {
  FakeBoard().DefaultWords = {32003, 31998, 0};
  StartUp();
  Click(Window->btnTpsReel);
  TSignal& s = *Window->MainGraph->Signal();
  const TDataArray a1 = aDataAngle1, a2 = aDataAngle2;
  const std::vector<double> x(s.XData[0].begin(), s.XData[0].end());
  ASSERT_EQ(s.NbPts(), 1005);

  QTest::mouseClick(Window->btnDelay, Qt::LeftButton);
  EnterTotalTime("20"); // a longer run: the signal first grows to its size
  ClickAtSample(Window->btnTpsReel, 100);
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 304);
  EXPECT_EQ(SinceMark().back(), F::StopAcquisition);
  EXPECT_EQ(s.NbPts(), 1005);
  EXPECT_EQ(dRequestedTime, 20) << "the typed total time is kept for the next run";
  EXPECT_DOUBLE_EQ(dTotalTime, 10.03) << "the time span of the run on screen";
  EXPECT_DOUBLE_EQ(s.Width(), 10.03);
  EXPECT_EQ(aDataAngle1, a1);
  EXPECT_EQ(aDataAngle2, a2);
  EXPECT_EQ(std::vector<double>(s.XData[0].begin(), s.XData[0].end()), x);
  for (int k = 0; k < 1005; ++k)
    ASSERT_EQ(s.YData[1][k], a2[k]);
  EXPECT_FALSE(Window->btnTpsReel->isChecked());

  // Likewise when the previous run was longer than the new one.
  EnterTotalTime("2");
  ClickAtSample(Window->btnTpsReel, 100);
  Click(Window->btnTpsReel);
  EXPECT_EQ(s.NbPts(), 1005);
  EXPECT_EQ(dRequestedTime, 2);
  EXPECT_EQ(aDataAngle1, a1);
  EXPECT_EQ(std::vector<double>(s.XData[0].begin(), s.XData[0].end()), x);
}

TEST_F(FakeBoardTest, PressingAgainDuringARunStartsNoSecondRun) {
  StartUp();
  ClickAtSample(Window->btnTpsReel, 40, 2); // release, then press again at once
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(CountSinceMark(F::StartAcquisition), 1);
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 41);
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
  EXPECT_FALSE(Window->IsRunning());
}

TEST_F(FakeBoardTest, ClosingTheWindowDuringARun) {
  StartUp();
  Boxes.Answers = {mbDiscard}; // the run is not saved
  FakeBoard().OnMakeAcquisition = [this](int32_t n, uint16_t*) {
    if (n == 100) QMetaObject::invokeMethod(Window.get(), "close", Qt::QueuedConnection);
  };
  Mark();
  Click(Window->btnTpsReel);
  std::vector<F> expected{F::SetAcqNbPts, F::StartAcquisition};
  expected.insert(expected.end(), 101, F::MakeAcquisition);
  expected.push_back(F::StopAcquisition);
  expected.push_back(F::CloseBoard);
  EXPECT_EQ(SinceMark(), expected) << "the sample in hand ends the run, the board is closed once";
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Window->IsRunning());
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 102);
}

TEST_F(FakeBoardTest, AFileOpenedDuringARunIsKeptWhateverItsPointCount) {
  StartUp();
  TSignal& s = *Window->MainGraph->Signal();
  // At the refresh of sample 60 the run holds 61 points: so does the file.
  const std::string other = WriteRun("other.vlx", 61, 7.0, -7.0);
  Scripted(Window->OpenDialog, TFileDialogKind::fdOpen).Type(other);
  Boxes.Answers = {mbDiscard}; // the run in progress is let go
  ClickAtSample(Window->btnOuvrir, 60);
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 61);
  EXPECT_EQ(SinceMark().back(), F::StopAcquisition);
  EXPECT_EQ(s.NbPts(), 61);
  EXPECT_EQ(aDataAngle1, TDataArray(61, 7.0));
  EXPECT_EQ(aDataAngle2, TDataArray(61, -7.0));
  EXPECT_DOUBLE_EQ(dTotalTime, 0.59);
  EXPECT_DOUBLE_EQ(s.XData[0][60], 0.60) << "the file's time axis, not the run's";
  EXPECT_EQ(s.YData[0][60], 7.0) << "the last refresh shows the file";
  EXPECT_EQ(Window->CurrentFile().toStdString(), other);
  EXPECT_FALSE(Window->RunUnsaved());
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
}

// Commands made while the starting angle is shown work on the run on screen, whole.
TEST_F(FakeBoardTest, SaveDuringTheStartingPhaseSavesTheRunOnScreen) {
  RunThenArmAShorterOne();
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("first.vlx"));
  ClickAtSample(Window->btnEnregistrer, 100);
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 304) << "the save ended the run before it recorded";
  EXPECT_TRUE(Bytes(Path("first.vlx")) == Shown);
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 1005);
  EXPECT_EQ(aDataAngle1, ShownA1);
  EXPECT_EQ(Window->MainGraph->Signal()->YData[0][1003], ShownA1[1003]);
  EXPECT_EQ(Window->windowTitle(), "first.vlx - Vorlinex");
  EXPECT_FALSE(Window->RunUnsaved());
}

TEST_F(FakeBoardTest, CloseWithSaveDuringTheStartingPhaseSavesTheRunOnScreen) {
  RunThenArmAShorterOne();
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("first.vlx"));
  Boxes.Answers = {mbSave};
  FakeBoard().OnMakeAcquisition = [this](int32_t n, uint16_t*) {
    if (n == 100) QMetaObject::invokeMethod(Window.get(), "close", Qt::QueuedConnection);
  };
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_TRUE(Bytes(Path("first.vlx")) == Shown);
  EXPECT_FALSE(Window->isVisible());
  std::vector<F> seq = SinceMark();
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq[seq.size() - 2], F::StopAcquisition);
  EXPECT_EQ(seq.back(), F::CloseBoard);
}

TEST_F(FakeBoardTest, OpenDuringTheStartingPhaseShowsTheFileUnderItsName) {
  RunThenArmAShorterOne();
  const std::string other = WriteRun("other.vlx", 500, 7.0, -7.0);
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("first.vlx"));
  Scripted(Window->OpenDialog, TFileDialogKind::fdOpen).Type(other);
  Boxes.Answers = {mbSave}; // the unsaved run is saved first
  ClickAtSample(Window->btnOuvrir, 100);
  Click(Window->btnTpsReel);
  EXPECT_TRUE(Bytes(Path("first.vlx")) == Shown);
  TSignal& s = *Window->MainGraph->Signal();
  EXPECT_EQ(s.NbPts(), 500);
  EXPECT_EQ(aDataAngle1, TDataArray(500, 7.0));
  EXPECT_EQ(s.YData[1][499], -7.0);
  EXPECT_EQ(Window->CurrentFile().toStdString(), other);
  EXPECT_EQ(Window->windowTitle(), "other.vlx - Vorlinex");
  EXPECT_FALSE(Window->RunUnsaved());
  // What the window now shows is the file: saving it again gives the same bytes.
  Scripted(Window->SaveDialog, TFileDialogKind::fdSave).Type(Path("again.vlx"));
  Click(Window->btnEnregistrer);
  EXPECT_TRUE(Bytes(Path("again.vlx")) == Bytes(other));
}

// The box shows the length of the next run, and the run lasts what the box shows.
TEST_F(FakeBoardTest, TheBoxHoldsTheLengthOfTheNextRun) {
  StartUp();
  auto typeOnly = [this](const QString& text) {
    QLineEdit* edit = Window->ebxTotalTime;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  };
  // Typed without Enter.
  typeOnly("3");
  Click(Window->btnTpsReel);
  EXPECT_EQ(nAcqNbPts, 304);
  EXPECT_EQ(Window->ebxTotalTime->text(), "3");

  // Stopped early at 3 s of a 10 s run: the next run lasts 10 s.
  EnterTotalTime("10");
  ClickAtSample(Window->btnTpsReel, 300);
  Click(Window->btnTpsReel);
  EXPECT_DOUBLE_EQ(dTotalTime, 3.00);
  EXPECT_EQ(Window->ebxTotalTime->text(), "10");
  FakeBoard().OnMakeAcquisition = nullptr;

  // Full runs in a row: each as long, whatever rounding to groups of four gives.
  for (int k = 0; k < 3; ++k) {
    Mark();
    Click(Window->btnTpsReel);
    EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 1004) << k;
    EXPECT_DOUBLE_EQ(dTotalTime, 10.03) << k;
    EXPECT_EQ(Window->ebxTotalTime->text(), "10") << k;
  }

  // Text that is not a number: said so, by name, and no run.
  typeOnly("ten");
  Boxes.Shown.clear();
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(CountSinceMark(F::StartAcquisition), 0);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(Boxes.Shown[0].Text.find("\"ten\""), std::string::npos) << Boxes.Shown[0].Text;
  EXPECT_EQ(Window->ebxTotalTime->text(), "10");
  EXPECT_FALSE(Window->btnTpsReel->isChecked());
  EXPECT_FALSE(Window->IsRunning());

  // After opening a file of 500 points: its length, 4.99 s, and the next run is as long:
  // (Round(4.99 / 0.04) + 1) x 4 = 504 samples.
  Scripted(Window->OpenDialog, TFileDialogKind::fdOpen).Type(WriteRun("f.vlx", 500, 1, 2));
  Boxes.Answers = {mbDiscard};
  Click(Window->btnOuvrir);
  EXPECT_EQ(Window->ebxTotalTime->text(), "4.99");
  Mark();
  Click(Window->btnTpsReel);
  EXPECT_EQ(CountSinceMark(F::MakeAcquisition), 504);
  EXPECT_EQ(Window->ebxTotalTime->text(), "4.99");
}
