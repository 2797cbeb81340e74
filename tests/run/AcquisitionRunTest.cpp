// The shared run on the simulated board (unpaced): counts, time axis, the
// trailing unwritten point, and the stops at a refresh.

#include "../vlxtool/VlxToolFixture.h"

#include "acquisition/Acquisition.h"
#include "run/AcquisitionRun.h"

#include <cmath>

namespace {

// Each test gets a fresh window side and an opened simulated board whose step is set from
// dTimeStep. The ASSERT on BoardInit ends SetUp early if the board does not open. TearDown closes
// the board before the side is destroyed.
class RunTest : public ::testing::Test {
protected:
  void SetUp() override {
    side = std::make_unique<TWindowSide>();
    ASSERT_EQ(BoardInit(), 0);
    BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  }
  void TearDown() override {
    BoardClose();
    side.reset();
  }
  // Returns the chart's signal, which can be reached only between SetUp and TearDown, while side
  // is set.
  TSignal& Signal() { return *side->Chart->Signal(); }
  std::unique_ptr<TWindowSide> side;
};

// Values are kept within 1 to 2500. 5000 comes back as 2500, and 0.5, 0, -12 and NaN all come back
// as 1.
TEST(ClampTotalTime, KeepsTheEntryRange) {
  const struct {
    double dIn, dOut;
  } cases[] = {{5000, 2500}, {2500, 2500}, {30, 30}, {1, 1}, {0.5, 1}, {0, 1}, {-12, 1}, {NAN, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(ClampTotalTime(c.dIn), c.dOut) << c.dIn;
}

// Both a comma and a dot are taken as the decimal mark, and numbers go through the same clamp, so
// "5000" gives 2500 and ",5" (0.5) gives 1. Text that is not a whole number gives false.
TEST(ParseTotalTime, TheEntrysNumbersClampedAndTheRestRefused) {
  const struct {
    const char* szText;
    bool bNumber;
    double dValue;
  } cases[] = {{"30", true, 30},    {"2,5", true, 2.5}, {"2.5", true, 2.5}, {"5000", true, 2500},
               {"0.5", true, 1},    {"-12", true, 1},   {",5", true, 1},    {"abc", false, 0},
               {"1.2.3", false, 0}, {"5 s", false, 0},  {"", false, 0},     {"-", false, 0},
               {".", false, 0}};
  for (const auto& c : cases) {
    // -7 lies outside the clamped range, so it shows whether a refused entry left the value
    // untouched.
    double dValue = -7;
    EXPECT_EQ(ParseTotalTime(c.szText, dValue), c.bNumber) << c.szText;
    EXPECT_EQ(dValue, c.bNumber ? c.dValue : -7) << c.szText;
  }
  double dValue = 0;
  // A number with too many digits throws instead of being refused with false.
  EXPECT_THROW(ParseTotalTime("12345678901", dValue), std::exception);
}

// The expected counts are four times the rounded quarter of duration over step, plus four. For
// example, 10 s at 0.01 gives 1000, so 250 groups and 1004; 1 s gives 100, so 25 groups and 104.
TEST(RunSampleCount, GroupsOfFourAndTheStartingPhase) {
  EXPECT_EQ(RunSampleCount(10, 0.01), 1004);
  EXPECT_EQ(RunSampleCount(1, 0.01), 104);
  EXPECT_EQ(RunSampleCount(3, 0.01), 304);
  EXPECT_EQ(RunSampleCount(10.03, 0.01), 1008); // 250.75 rounds to 251
  EXPECT_THROW(RunSampleCount(10, 0), std::runtime_error);
  EXPECT_THROW(RunSampleCount(10, NAN), std::runtime_error);
  // A step so small that the count cannot be used must throw, and its message must name the step
  // as given.
  try {
    RunSampleCount(10, 1e-300);
    ADD_FAILURE() << "a step of 1e-300 s gives no usable count";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("a time step of 1e-300 s"), std::string::npos)
        << e.what();
  }
}

// The default requested time is 10 s, so the run records 1004 samples and the signal holds 1005
// points, the last one left unwritten at zero.
TEST_F(RunTest, DefaultRunRecordsAllSamplesAndLeavesTheTrailingPoint) {
  std::vector<int32_t> refreshes;
  int32_t nStarting = 0;
  std::vector<TRunResult> ends;
  TRunHooks hooks;
  // OnEnd runs once, after the refresh of the last sample.
  hooks.OnEnd = [&](const TRunResult& r) {
    ends.push_back(r);
    EXPECT_EQ(refreshes.back(), 1004) << "after the last refresh";
  };
  hooks.OnStartingSample = [&](int32_t) { ++nStarting; };
  // During recording, a refresh at sample i shows i + 1 samples. The final refresh at 1004 shows
  // the 1004 samples and flags the trailing point. Refresh -1 comes before recording and is not
  // checked.
  hooks.OnRefresh = [&](int32_t i) {
    refreshes.push_back(i);
    // While it records, every point is a sample; at the end the last one is not.
    if (i >= 0) {
      EXPECT_EQ(Signal().TrailingPoint(), i == 1004) << i;
      EXPECT_EQ(Signal().NbSamples(), i == 1004 ? 1004 : i + 1) << i;
    }
    return true;
  };
  // Without a starting phase, no starting sample is counted or reported.
  ASSERT_EQ(RecordRun(*side->Chart, false, hooks), 1004);
  EXPECT_EQ(nStartNbPts, 0);
  EXPECT_EQ(nStarting, 0);
  EXPECT_FALSE(bAcquiring);
  ASSERT_EQ(Signal().NbPts(), 1005);
  ASSERT_EQ(aDataAngle1.size(), 1005u);
  ASSERT_EQ(aDataAngle2.size(), 1005u);
  // 10.03 is the time of the last sample, 1003 × 0.01, not the requested 10 s; the width follows
  // it.
  EXPECT_DOUBLE_EQ(dTotalTime, 10.03);
  EXPECT_DOUBLE_EQ(Signal().Width(), 10.03);
  EXPECT_DOUBLE_EQ(Signal().XData[0][1003], 1003 * 0.01);
  EXPECT_DOUBLE_EQ(Signal().XData[1][500], 500 * 0.01);
  // The unwritten trailing point.
  EXPECT_EQ(Signal().XData[0][1004], 0.0);
  EXPECT_EQ(aDataAngle1[1004], 0.0);
  EXPECT_EQ(aDataAngle2[1004], 0.0);
  // The board moved: the series are not all zero.
  EXPECT_NE(*std::max_element(aDataAngle1.begin(), aDataAngle1.end()), 0.0);
  // Before the phase, every 20 samples, and at the end.
  ASSERT_GE(refreshes.size(), 3u);
  // Refresh -1 comes before recording, then one at every 20th sample from 0 to 1000 (51 of them),
  // then one at 1004: 53 in all.
  EXPECT_EQ(refreshes.front(), -1);
  EXPECT_EQ(refreshes[1], 0);
  EXPECT_EQ(refreshes[2], 20);
  EXPECT_EQ(refreshes.back(), 1004);
  EXPECT_EQ(refreshes.size(), 2u + 51u); // 0, 20, ..., 1000
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].nSamples, 1004);
  EXPECT_TRUE(ends[0].Recorded());

  // The asked length is the run's to keep: a second run is as long.
  EXPECT_EQ(dRequestedTime, 10);
  ASSERT_EQ(RecordRun(*side->Chart, false, {}), 1004);
  EXPECT_DOUBLE_EQ(dTotalTime, 10.03);
}

// A 1 s run with the starting phase. Its 304 samples reach OnStartingSample but not the signal,
// which holds only the 104 recorded samples plus the trailing point. OnStartingPhase reports the
// phase's start and then its end.
TEST_F(RunTest, StartingPhaseIsShownButNotStored) {
  dRequestedTime = 1;
  std::vector<bool> phases;
  int32_t nStarting = 0;
  TRunHooks hooks;
  hooks.OnStartingPhase = [&](bool b) { phases.push_back(b); };
  hooks.OnStartingSample = [&](int32_t) { ++nStarting; };
  ASSERT_EQ(RecordRun(*side->Chart, true, hooks), 104);
  EXPECT_EQ(nStartNbPts, 304);
  EXPECT_EQ(nStarting, 304);
  EXPECT_EQ(phases, (std::vector<bool>{true, false}));
  EXPECT_EQ(Signal().NbPts(), 105);
  // 103 × 0.01 s, the time of the last of the 104 samples.
  EXPECT_DOUBLE_EQ(dTotalTime, 1.03);
}

// Clearing bAcquiring at the refresh of sample n stops the run with n + 1 samples and a total time
// of n × 0.01 s. A stop at 40 gives 41 samples and 0.40 s; a stop at 0 gives one sample and 0 s.
TEST_F(RunTest, StopsAtARefresh) {
  const struct {
    int32_t nStopAt, nSamples;
    double dTotal;
  } cases[] = {{40, 41, 0.40}, {0, 1, 0.0}};
  for (const auto& c : cases) {
    dRequestedTime = 10;
    // The width is set unlike the run's, so the check below shows the run setting its own.
    Signal().SetWidth(5);
    TRunHooks hooks;
    hooks.OnRefresh = [&](int32_t i) {
      if (i == c.nStopAt) bAcquiring = false;
      return true;
    };
    ASSERT_EQ(RecordRun(*side->Chart, false, hooks), c.nSamples) << c.nStopAt;
    EXPECT_EQ(Signal().NbPts(), c.nSamples + 1);
    EXPECT_EQ(Signal().NbSamples(), c.nSamples) << "the last point is not drawn";
    EXPECT_NEAR(dTotalTime, c.dTotal, 1e-12);
    // A width of 0 is ignored: the start of the run's width stays.
    EXPECT_NEAR(Signal().Width(), c.dTotal > 0 ? c.dTotal : 10.03, 1e-12);
  }
}

// Stopping at refresh -1, before any sample, must leave the previous run's points, series, total
// time and width as they were. OnRecordStart is never called, and OnEnd reports no samples.
TEST_F(RunTest, StoppedBeforeTheRecordedPhaseLeavesThePreviousRunWhole) {
  // A previous run of 7 points, as a command at the first refresh sees it.
  Signal().SetNbPts(7);
  Signal().SetWidth(0.05);
  aDataAngle1.assign(7, 1.5);
  aDataAngle2.assign(7, -2.5);
  dTotalTime = 0.05;
  int32_t nSeenPts = 0;
  bool bRecordStart = false;
  std::vector<TRunResult> ends;
  TRunHooks hooks;
  hooks.OnRecordStart = [&] { bRecordStart = true; };
  hooks.OnRefresh = [&](int32_t i) {
    if (i < 0) {
      nSeenPts = Signal().NbPts();
      bAcquiring = false;
    }
    return true;
  };
  hooks.OnEnd = [&](const TRunResult& r) { ends.push_back(r); };
  EXPECT_EQ(RecordRun(*side->Chart, true, hooks), 0);
  EXPECT_EQ(nSeenPts, 7) << "the previous run is whole at the refresh before recording";
  EXPECT_FALSE(bRecordStart);
  EXPECT_EQ(Signal().NbPts(), 7);
  EXPECT_EQ(aDataAngle1, TDataArray(7, 1.5));
  EXPECT_EQ(aDataAngle2, TDataArray(7, -2.5));
  EXPECT_DOUBLE_EQ(dTotalTime, 0.05);
  EXPECT_DOUBLE_EQ(Signal().Width(), 0.05);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].nSamples, 0);
  EXPECT_FALSE(ends[0].Recorded());
}

// The previous run's series is filled with 99, so a 99 seen at a refresh would be a leftover. At
// record start the signal has one point, and at refresh i it has i + 1 points.
TEST_F(RunTest, TheRecordedPhaseHoldsOnlyItsOwnSamples) {
  // What a refresh sees: the samples taken so far, nothing of the previous run.
  aDataAngle1.assign(size_t(Signal().NbPts()), 99.0);
  std::vector<std::pair<int32_t, int32_t>> seen; // (sample, points)
  bool bOnlyOwn = true;
  TRunHooks hooks;
  hooks.OnRecordStart = [&] { seen.emplace_back(-2, Signal().NbPts()); };
  hooks.OnRefresh = [&](int32_t i) {
    // Only the refreshes at 0, 20 and 40 are checked.
    if (i >= 0 && i <= 40) {
      seen.emplace_back(i, Signal().NbPts());
      for (int32_t k = 0; k < Signal().NbPts(); ++k)
        bOnlyOwn = bOnlyOwn && aDataAngle1[size_t(k)] != 99.0;
    }
    return true;
  };
  dRequestedTime = 1;
  ASSERT_EQ(RecordRun(*side->Chart, false, hooks), 104);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{-2, 1}, {0, 1}, {20, 21}, {40, 41}}));
  EXPECT_TRUE(bOnlyOwn);
}

// A 21-point file is written from another window side, which overwrites the shared series. The
// acquisition state is then reset and the board's step set again before the run.
TEST_F(RunTest, AFileReadAtARefreshEndsTheRunWhateverItsPointCount) {
  // A file of 21 points read at the refresh of sample 20, when the run holds 21
  // points too.
  TScratchDir dir;
  const std::string path = dir.Path("other.vlx");
  {
    TWindowSide other;
    other.Chart->Signal()->SetNbPts(21);
    aDataAngle1.assign(21, 1.0);
    aDataAngle2.assign(21, 2.0);
    TAcqFile file = TAcqFile::ForWriting(path);
    TransferAcqFile(file, *other.Chart, true);
    file.Commit();
  }
  ResetAcquisitionState();
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  std::vector<TRunResult> ends;
  std::vector<int32_t> refreshes;
  TRunHooks hooks;
  hooks.OnRefresh = [&](int32_t i) {
    refreshes.push_back(i);
    // At sample 20 the run also holds 21 points, so the end cannot be told from a point count;
    // opening the file must end the run.
    if (i == 20) {
      EXPECT_EQ(Signal().NbPts(), 21);
      side->Open(path);
    }
    return true;
  };
  hooks.OnEnd = [&](const TRunResult& r) { ends.push_back(r); };
  EXPECT_EQ(RecordRun(*side->Chart, false, hooks), 21);
  EXPECT_FALSE(bAcquiring);
  EXPECT_EQ(Signal().NbPts(), 21);
  EXPECT_EQ(aDataAngle1, TDataArray(21, 1.0));
  EXPECT_EQ(aDataAngle2, TDataArray(21, 2.0));
  // Of the 21 points, the last is the trailing one. That leaves 20 samples, the last at 19 × 0.01
  // = 0.19 s.
  EXPECT_DOUBLE_EQ(dTotalTime, 0.19) << "the file's time axis, to its last sample";
  EXPECT_EQ(refreshes.back(), 21) << "one last refresh, of the file";
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].bReplaced);
  EXPECT_FALSE(ends[0].Recorded());
}

// OnRefresh returning false at sample 40 means the chart is gone: there is no further refresh and
// no OnEnd. The signal keeps the 41 points it had, instead of the 42 that a stop at 40 leaves.
TEST_F(RunTest, AChartThatIsGoneIsNotTouchedAgain) {
  int32_t nCalls = 0;
  bool bEnded = false;
  TRunHooks hooks;
  hooks.OnRefresh = [&](int32_t i) {
    ++nCalls;
    return i != 40;
  };
  hooks.OnEnd = [&](const TRunResult&) { bEnded = true; };
  EXPECT_EQ(RecordRun(*side->Chart, false, hooks), 41);
  EXPECT_EQ(nCalls, 4); // -1, 0, 20, 40
  EXPECT_FALSE(bEnded);
  EXPECT_FALSE(bAcquiring);
  EXPECT_EQ(Signal().NbPts(), 41) << "not resized after the refresh that lost it";
}

} // namespace
