/*
 * Checks the acquisition layer against the fake board. It covers how each sample's two raw words
 * fold into wrapped counts and angles, how a time step becomes board ticks, and which library
 * calls the Board functions make, with which status address and arguments. The tests share the
 * acquisition globals (nCount1, aRawCounts, aAngle, nBoardStatus and the rest) and the fake's
 * recorded calls, so each fixture resets what its tests touch before they run. The fake's own
 * scripting of statuses, words and hooks is checked here too, because other tests script it.
 */
#include "acquisition/Acquisition.h"

#include <gtest/gtest.h>

#include "FakeVorlina.h"
#include "acquisition/Global.h"

namespace {

class AcquisitionTest : public ::testing::Test {
protected:
  // Both resets are needed: the globals would carry counts from earlier tests, and the fake would
  // keep its call log, scripts and hooks.
  void SetUp() override {
    ResetAcquisitionState();
    ResetFakeBoard();
  }
};

// One sample sequence for UpdateAngles. In these cases each word adds its difference from 32000 to
// its count, so 32010 steps forward ten. A count beyond ±2048 is brought back by one turn of 2048,
// and a step of more than 2048 resets the count to zero.
struct TUpdateCase {
  const char* szName;
  std::vector<std::array<uint16_t, 2>> aWords; // raw words of successive samples
  int32_t nStartCount1, nStartCount2;
  int32_t nCount1, nCount2; // counts after the last sample
  double dAngle1, dAngle2;
};

// Names the parameter in gtest's output by its case name instead of a byte dump.
void PrintTo(const TUpdateCase& c, std::ostream* os) {
  *os << c.szName;
}

class UpdateAnglesTest : public ::testing::TestWithParam<TUpdateCase> {
protected:
  void SetUp() override { ResetAcquisitionState(); }
};

// Each case starts from its own counts, then feeds its words one sample at a time. Angles can be
// compared exactly because each is a count times 360/2048 = 0.17578125, so 10 counts give
// 1.7578125 degrees.
TEST_P(UpdateAnglesTest, FoldsRawWordsIntoCountsAndAngles) {
  const TUpdateCase& c = GetParam();
  nCount1 = c.nStartCount1;
  nCount2 = c.nStartCount2;
  for (const auto& w : c.aWords) {
    aRawCounts = w;
    UpdateAngles();
  }
  EXPECT_EQ(nCount1, c.nCount1);
  EXPECT_EQ(nCount2, c.nCount2);
  EXPECT_EQ(aAngle[0], c.dAngle1);
  EXPECT_EQ(aAngle[1], c.dAngle2);
}

// The cases trace the wrap: 2047 + 1 = 2048 stays (360 degrees), 2048 + 1 = 2049 becomes 1, 2040 +
// 100 = 2140 becomes 92, and a word of 0 or 65535 is a step far beyond a turn, so the count
// resets.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAnglesTest,
    ::testing::Values(
        TUpdateCase{"NoMovement", {{32000, 32000}}, 0, 0, 0, 0, 0.0, 0.0},
        TUpdateCase{"TenForward", {{32010, 32000}}, 0, 0, 10, 0, 10 * 0.17578125, 0.0},
        TUpdateCase{"TenForwardThenBack", {{32010, 32000}, {31990, 32000}}, 0, 0, 0, 0, 0.0, 0.0},
        TUpdateCase{"Channel2Independent", {{32000, 31995}}, 0, 7, 0, 2, 0.0, 2 * 0.17578125},
        TUpdateCase{"Exactly2048Kept", {{32001, 31999}}, 2047, -2047, 2048, -2048, 360.0, -360.0},
        TUpdateCase{"Plus2049WrapsChannel1Only",
                    {{32001, 32000}},
                    2048,
                    100,
                    1,
                    100,
                    0.17578125,
                    100 * 0.17578125},
        TUpdateCase{"Minus2049WrapsChannel2Only",
                    {{32000, 31999}},
                    5,
                    -2048,
                    5,
                    -1,
                    5 * 0.17578125,
                    -0.17578125},
        // A fast step past the turn keeps its whole motion: 2040 + 100 - 2048.
        TUpdateCase{"FastStepKeepsItsMotion", {{32100, 31900}}, 2040, -2040, 92, -92,
                    92 * 0.17578125, -92 * 0.17578125},
        // A step of exactly one turn lands on the same angle.
        TUpdateCase{"StepOfOneTurn", {{34048, 29952}}, 2000, -2000, 2000, -2000,
                    2000 * 0.17578125, -2000 * 0.17578125},
        // 4096 is 360 degrees past a turn: one wrap leaves 2048, which stays.
        TUpdateCase{"TwoTurnsLandOn360", {{34048, 29952}}, 2048, -2048, 2048, -2048, 360.0,
                    -360.0},
        // More than a turn in one sample is no encoder's motion: reset as before.
        TUpdateCase{"StepOfMoreThanATurnResets", {{34049, 32000}}, 2048, 0, 0, 0, 0.0, 0.0},
        TUpdateCase{"UntouchedBufferReadsZero", {{0, 0}}, 0, 0, 0, 0, 0.0, 0.0},
        TUpdateCase{"UntouchedBufferFromMidway", {{0, 0}}, 300, -300, 0, 0, 0.0, 0.0},
        TUpdateCase{"LargestWord", {{65535, 32000}}, -2048, 0, 0, 0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.szName); });

// Seven counts a sample for 1000 samples, 7000 counts in all: the count keeps
// 7000 - 3 x 2048 = 856 and each turn shows as one step back of 2041 counts.
TEST_F(AcquisitionTest, ASteadyRotationWrapsOnceATurnAndLosesNothing) {
  int nWraps = 0;
  int32_t nLast = 0;
  for (int i = 0; i < 1000; ++i) {
    aRawCounts = {32007, 31993};
    UpdateAngles();
    // A wrap is the only way the count can fall here, so each fall is one turn. The fall is 7 -
    // 2048 because the step of 7 and the wrap of 2048 happen in the same sample.
    if (nCount1 < nLast) {
      ++nWraps;
      EXPECT_EQ(nCount1 - nLast, 7 - 2048);
    }
    // Channel 2 steps -7 a sample, the mirror of channel 1, so it wraps in the same samples.
    EXPECT_EQ(nCount2, -nCount1);
    EXPECT_LE(std::abs(aAngle[0]), 360.0);
    nLast = nCount1;
  }
  EXPECT_EQ(nWraps, 3);
  EXPECT_EQ(nCount1, 856);
  EXPECT_EQ(aAngle[0], 856 * 0.17578125);
  EXPECT_EQ(aAngle[1], -856 * 0.17578125);
}

TEST(TimeStepToTicks, RoundsToNearestTiesToEven) {
  EXPECT_EQ(TimeStepToTicks(0.01), 6250);
  EXPECT_EQ(TimeStepToTicks(0.001), 625);
  EXPECT_EQ(TimeStepToTicks(0.0000008), 0); // 0.5 ticks
  EXPECT_EQ(TimeStepToTicks(0.0000024), 2); // 1.5 ticks
  EXPECT_EQ(TimeStepToTicks(0.0000040), 2); // 2.5 ticks
  EXPECT_EQ(TimeStepToTicks(1e300), INT32_MAX);
}

// Drives one whole session and checks the fake's log: the calls come in order, each carries
// nBoardStatus's address, and the arguments pass through, so the reset dTimeStep of 0.01 s goes
// out as 6250 ticks.
TEST_F(AcquisitionTest, EveryCallPassesTheStatusAddressAndItsArguments) {
  int32_t nSerial = 0;
  EXPECT_EQ(BoardInit(), 0);
  BoardGetSerialNumber(&nSerial);
  BoardSetTimeStep(TimeStepToTicks(dTimeStep));
  BoardSetAcqNbPts(251);
  BoardStart();
  BoardAcquireSample(1);
  BoardStop();
  BoardClose();

  const auto& calls = FakeBoard().aCalls;
  using F = TFakeFunction;
  EXPECT_EQ(
      FakeBoard().Sequence(),
      (std::vector<F>{F::InitBoard, F::GetSerialNumber, F::SetTimeStep, F::SetAcqNbPts,
                      F::StartAcquisition, F::MakeAcquisition, F::StopAcquisition, F::CloseBoard}));
  for (const auto& c : calls)
    EXPECT_EQ(c.pStatus, &nBoardStatus);
  EXPECT_EQ(calls[1].pArgument, &nSerial);
  // Nothing here set the fake's serial, so 4712 is its default, and it must arrive through the
  // caller's pointer.
  EXPECT_EQ(nSerial, 4712);
  EXPECT_EQ(calls[2].nValue, 6250);
  EXPECT_EQ(calls[3].nValue, 251);
  EXPECT_EQ(calls[5].nValue, 1);
}

// The library's status is both stored in nBoardStatus and returned, so a caller can use either.
TEST_F(AcquisitionTest, BoardInitReturnsTheStatusTheLibraryLeft) {
  FakeBoard().nInitStatus = 17;
  EXPECT_EQ(BoardInit(), 17);
  EXPECT_EQ(nBoardStatus, 17);
}

// The fake's scripting, which the main window's tests rely on.
TEST_F(AcquisitionTest, FakeBoardPlaysItsScript) {
  // Scripted init statuses are used up in order; after them, init succeeds with 0.
  FakeBoard().aInitStatuses = {1, 2};
  EXPECT_EQ(BoardInit(), 1);
  EXPECT_EQ(BoardInit(), 2);
  EXPECT_EQ(BoardInit(), 0);

  std::vector<int32_t> aIndices;
  FakeBoard().aScriptedWords = {{32005, 32000, 0}};
  // The hook gets each sample's index since the last BoardStart and may edit the words before they
  // are converted. The index starts over at 0 after the second BoardStart.
  FakeBoard().OnMakeAcquisition = [&](int32_t nIndex, uint16_t* pWords) {
    aIndices.push_back(nIndex);
    if (nIndex == 2) pWords[1] = 32003;
  };
  BoardStart();
  for (int i = 0; i < 3; ++i)
    BoardAcquireSample(1);
  EXPECT_EQ(nCount1, 5); // scripted word, then the default no-movement words
  EXPECT_EQ(nCount2, 3); // changed by the hook
  BoardStart();
  BoardAcquireSample(1);
  EXPECT_EQ(aIndices, (std::vector<int32_t>{0, 1, 2, 0}));
}

// Only the serial number's address is passed, yet the fake's code must appear in nSerialCode
// beside it. The negative serial checks that the sign survives.
TEST_F(AcquisitionTest, SerialNumberGoesToTheSharedRecordWithItsCode) {
  FakeBoard().nSerialNumber = -5;
  FakeBoard().bWriteSerialCode = true;
  FakeBoard().nSerialCode = 0xCAFEF00Du;
  BoardGetSerialNumber(&nSerialNumber);
  EXPECT_EQ(nSerialNumber, -5);
  EXPECT_EQ(nSerialCode, 0xCAFEF00Du);
}

// The hook reads the counts at the moment the library's start is called, which shows they are
// zeroed before that call and not after it.
TEST_F(AcquisitionTest, StartZeroesBothCountsBeforeCallingTheLibrary) {
  nCount1 = 123;
  nCount2 = -45;
  int32_t nSeen1 = -1, nSeen2 = -1;
  FakeBoard().OnCall = [&](const TFakeCall& c) {
    if (c.Function == TFakeFunction::StartAcquisition) {
      nSeen1 = nCount1;
      nSeen2 = nCount2;
    }
  };
  BoardStart();
  EXPECT_EQ(nSeen1, 0);
  EXPECT_EQ(nSeen2, 0);
}

// The buffer must be zeroed before each call, and only words 0 and 1 count; the third word, 999,
// changes nothing. Two steps of ±10 from 32000 give ±20.
TEST_F(AcquisitionTest, AcquireSamplePassesAZeroedBufferAndConvertsWords0And1) {
  FakeBoard().aScriptedWords = {{32010, 31990, 999}, {32010, 31990, 999}};
  BoardStart();
  BoardAcquireSample(1);
  BoardAcquireSample(1);
  const auto calls = FakeBoard().CallsOf(TFakeFunction::MakeAcquisition);
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& c : calls) {
    EXPECT_EQ(c.nValue, 1);
    EXPECT_EQ(c.aBufferOnEntry, (std::array<uint16_t, 3>{0, 0, 0}));
  }
  EXPECT_EQ(aRawCounts, (std::array<uint16_t, 2>{32010, 31990}));
  EXPECT_EQ(nCount1, 20);
  EXPECT_EQ(nCount2, -20);
  EXPECT_EQ(aAngle[0], 20 * 0.17578125);
  EXPECT_EQ(aAngle[1], -20 * 0.17578125);
}

// When the library writes nothing, the zeroed words remain, and zero words read as a reset, so the
// angles stay 0.
TEST_F(AcquisitionTest, ABufferLeftUntouchedGivesAngleZero) {
  FakeBoard().bLeaveBufferUntouched = true;
  BoardStart();
  BoardAcquireSample(1);
  EXPECT_EQ(aRawCounts, (std::array<uint16_t, 2>{0, 0}));
  EXPECT_EQ(aAngle[0], 0.0);
  EXPECT_EQ(aAngle[1], 0.0);
  EXPECT_EQ(nCount1, 0);
}

} // namespace
