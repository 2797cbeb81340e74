// The simulated board through its C contract, as the program sees it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BoardMotion.h"
#include "acquisition/VorlinaUSB.h"

namespace {

using TClock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Sets environment variables for one test and puts the old values back.
class TEnv {
public:
  // Records the variable's current state before overwriting it, so the destructor can put it back;
  // the 1 passed to setenv replaces any existing value.
  void Set(const char* szName, const char* szValue) {
    Save(szName);
    setenv(szName, szValue, 1);
  }
  void Unset(const char* szName) {
    Save(szName);
    unsetenv(szName);
  }
  // Restores in reverse order so that a name saved twice ends with its first, pre-test state:
  // after Set("VORLINA_SEED", "42") and then Set("VORLINA_SEED", "43"), "42" is restored first and
  // the original value last.
  ~TEnv() {
    for (auto it = aSaved.rbegin(); it != aSaved.rend(); ++it) {
      if (it->bWasSet)
        setenv(it->szName.c_str(), it->szValue.c_str(), 1);
      else
        unsetenv(it->szName.c_str());
    }
  }

private:
  // bWasSet tells an unset variable apart from one set to an empty string; szValue only matters
  // when bWasSet is true.
  struct TSaved {
    std::string szName;
    bool bWasSet;
    std::string szValue;
  };
  // Copies the getenv result into a std::string at once, because a later setenv or unsetenv may
  // change the storage that getenv points to.
  void Save(const char* szName) {
    const char* sz = std::getenv(szName);
    aSaved.push_back({szName, sz != nullptr, sz != nullptr ? sz : ""});
  }
  std::vector<TSaved> aSaved;
};

// One acquisition: two movement words, each offset by 32000, and a counter word that the tests
// expect to equal the sample index modulo 65536.
struct TSample {
  uint16_t w0, w1, w2;
  bool operator==(const TSample&) const = default;
};

// Runs a whole session (init, time step, length, start, one-sample reads, stop, close) and returns
// the samples in order; nStatus is written by every call.
std::vector<TSample> RunBoard(int32_t nTicks, int nSamples) {
  int32_t nStatus = -1;
  VORLINA_InitBoard(&nStatus);
  EXPECT_EQ(nStatus, 0);
  VORLINA_SetTimeStep(&nStatus, nTicks);
  // The length is given in blocks of four samples, rounded up: 5000 samples give 1250 blocks and 5
  // samples give 2.
  VORLINA_SetAcqNbPts(&nStatus, (nSamples + 3) / 4);
  VORLINA_StartAcquisition(&nStatus);
  std::vector<TSample> a;
  for (int k = 0; k < nSamples; ++k) {
    uint16_t aBuffer[3] = {0, 0, 0};
    int32_t n = 1;
    VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
    EXPECT_EQ(nStatus, 0);
    a.push_back({aBuffer[0], aBuffer[1], aBuffer[2]});
  }
  VORLINA_StopAcquisition(&nStatus);
  VORLINA_CloseBoard(&nStatus);
  return a;
}

// With the same seed, two unpaced runs give identical data, and changing the seed changes it.
TEST(VorlinaBoard, UnpacedRunIsReproducibleFromTheSeed) {
  TEnv env;
  env.Set("VORLINA_UNPACED", "1");
  env.Set("VORLINA_SEED", "42");
  const auto a = RunBoard(6250, 5000);
  const auto b = RunBoard(6250, 5000);
  EXPECT_EQ(a, b);
  env.Set("VORLINA_SEED", "43");
  EXPECT_NE(RunBoard(6250, 5000), a);
}

TEST(VorlinaBoard, MovementsAddUpToTheModelPositionAndLookLikeTheLab) {
  TEnv env;
  env.Set("VORLINA_UNPACED", "1");
  env.Set("VORLINA_SEED", "7");
  constexpr int32_t nTicks = 6250;
  constexpr int nSamples = 250000; // about 42 minutes at 10 ms, far beyond one 16-bit word
  const auto a = RunBoard(nTicks, nSamples);
  const TBoardMotion motion(7);

  // Positions are sums of up to 250000 movements, so they are held in int64_t.
  int64_t nPos1 = 0, nPos2 = 0;
  int32_t nMin1 = 0, nMax1 = 0, nMin2 = 0, nMax2 = 0;
  int nReversals2 = 0, nLastSign2 = 0;
  for (int k = 0; k < nSamples; ++k) {
    // Subtracting 32000 turns each word into a signed movement; 32000 itself means no movement.
    nPos1 += int32_t{a[k].w0} - 32000;
    nPos2 += int32_t{a[k].w1} - 32000;
    // At this length the counter wraps past 65535 several times, which the mask follows.
    EXPECT_EQ(a[k].w2, k & 0xFFFF) << k;
    if (k < 300) { // the first three seconds of the pendulum
      nMin1 = std::min<int32_t>(nMin1, nPos1);
      nMax1 = std::max<int32_t>(nMax1, nPos1);
    }
    nMin2 = std::min<int32_t>(nMin2, nPos2);
    nMax2 = std::max<int32_t>(nMax2, nPos2);
    // Zero movements are skipped, so a pause between two moves the same way is not counted as a
    // reversal.
    const int nMove2 = int32_t{a[k].w1} - 32000;
    if (nMove2 != 0) {
      const int nSign = nMove2 > 0 ? 1 : -1;
      if (nLastSign2 != 0 && nSign != nLastSign2) ++nReversals2;
      nLastSign2 = nSign;
    }
  }
  // 250000 samples × 6250 ticks × 1600 ns is 2.5e12 ns (2500 s), which overflows 32 bits, so the
  // product is widened to 64 bits first.
  const int64_t nEndNs = int64_t{nSamples} * nTicks * 1600;
  const auto aEnd = motion.CountsAt(nEndNs);
  const auto aStart = motion.CountsAt(0);
  // The summed movements must equal the model's count difference between start and end, which
  // shows that no movement was lost or duplicated across the word wraps.
  EXPECT_EQ(nPos1, aEnd[0] - aStart[0]);
  EXPECT_EQ(nPos2, aEnd[1] - aStart[1]);

  // Encoder 1 swings tens of degrees; encoder 2 turns and comes back.
  const double dSwing1 = (nMax1 - nMin1) * 360.0 / 2048;
  // Counts become degrees at 2048 per turn; for example, a range of 256 counts is 45°.
  EXPECT_GT(dSwing1, 20.0);
  EXPECT_LT(dSwing1, 100.0);
  EXPECT_GT((nMax2 - nMin2) * 360.0 / 2048, 100.0);
  // Within one turn either way of the start, where the program wraps an angle.
  EXPECT_GE(nMin2, -2048);
  EXPECT_LE(nMax2, 2048);
  EXPECT_GT(nReversals2, 2);
}

TEST(VorlinaBoard, PendulumPeriodIsAboutOneAndAHalfSeconds) {
  for (uint64_t nSeed : {1u, 2u, 3u, 1000u}) {
    const TBoardMotion motion(nSeed);
    // Count upward zero crossings of the pendulum angle over 30 s.
    int nCrossings = 0;
    double dLast = motion.AnglesAt(0)[0];
    // Samples the angle every 10 ms from 10 ms up to 30 s, which is 3000 samples after the first.
    for (int64_t t = 10'000'000; t <= 30'000'000'000; t += 10'000'000) {
      const double d = motion.AnglesAt(t)[0];
      if (dLast < 0 && d >= 0) ++nCrossings;
      dLast = d;
    }
    EXPECT_GE(nCrossings, 18) << nSeed; // 30 s / 1.6 s
    EXPECT_LE(nCrossings, 22) << nSeed; // 30 s / 1.4 s
  }
}

// Sample k must not arrive before k+1 periods after the start; ASSERT stops at the first early
// sample.
TEST(VorlinaBoard, PacedRunNeverDeliversASampleBeforeItsDeadline) {
  TEnv env;
  env.Unset("VORLINA_UNPACED");
  int32_t nStatus = -1;
  VORLINA_InitBoard(&nStatus);
  constexpr int32_t nTicks = 3125; // 5 ms
  // 3125 ticks × 1600 ns = 5 ms.
  const nanoseconds period(int64_t{nTicks} * 1600);
  VORLINA_SetTimeStep(&nStatus, nTicks);
  const auto tBefore = TClock::now();
  VORLINA_StartAcquisition(&nStatus);
  for (int k = 0; k < 40; ++k) {
    uint16_t aBuffer[3] = {0, 0, 0};
    int32_t n = 1;
    VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
    ASSERT_GE(TClock::now() - tBefore, (k + 1) * period) << "sample " << k;
  }
  VORLINA_StopAcquisition(&nStatus);
}

// With a 40 ms period, sleeping 220 ms puts the deadlines of samples 0 to 4 (40 ms to 200 ms) in
// the past, so the next five reads must return at once and in counter order.
TEST(VorlinaBoard, PacedCallerThatFallsBehindCatchesUpWithoutWaiting) {
  TEnv env;
  env.Unset("VORLINA_UNPACED");
  int32_t nStatus = -1;
  VORLINA_InitBoard(&nStatus);
  constexpr int32_t nTicks = 25000; // 40 ms
  VORLINA_SetTimeStep(&nStatus, nTicks);
  VORLINA_StartAcquisition(&nStatus);
  std::this_thread::sleep_for(milliseconds(220)); // deadlines of samples 0..4 are past
  const auto tCatchUp = TClock::now();
  for (int k = 0; k < 5; ++k) {
    uint16_t aBuffer[3] = {0, 0, 0};
    int32_t n = 1;
    VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
    EXPECT_EQ(aBuffer[2], k);
  }
  // Waiting a period per call, as a drifting board would, takes 200 ms.
  EXPECT_LT(TClock::now() - tCatchUp, milliseconds(100));
  VORLINA_StopAcquisition(&nStatus);
}

TEST(VorlinaBoard, ACallerThatFallsBehindGetsTheSameDataOnlyLater) {
  TEnv env;
  env.Set("VORLINA_SEED", "99");
  env.Set("VORLINA_UNPACED", "1");
  // VORLINA_SEED stays at 99 for the paced run below; only pacing changes between the two runs.
  const auto aExpected = RunBoard(3125, 12);

  env.Unset("VORLINA_UNPACED");
  int32_t nStatus = -1;
  VORLINA_InitBoard(&nStatus);
  VORLINA_SetTimeStep(&nStatus, 3125); // 5 ms
  VORLINA_StartAcquisition(&nStatus);
  std::vector<TSample> a;
  for (int k = 0; k < 12; ++k) {
    // A 30 ms stall after four samples, six periods long, must change only when the data arrives,
    // not what it is.
    if (k == 4) std::this_thread::sleep_for(milliseconds(30));
    uint16_t aBuffer[3] = {0, 0, 0};
    int32_t n = 1;
    VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
    a.push_back({aBuffer[0], aBuffer[1], aBuffer[2]});
  }
  VORLINA_StopAcquisition(&nStatus);
  EXPECT_EQ(a, aExpected);
}

// One block announces four samples, but reads keep succeeding past that, with the counter still
// rising and a non-zero first word.
TEST(VorlinaBoard, KeepsDeliveringBeyondTheAnnouncedLength) {
  TEnv env;
  env.Set("VORLINA_UNPACED", "1");
  int32_t nStatus = -1;
  VORLINA_InitBoard(&nStatus);
  VORLINA_SetAcqNbPts(&nStatus, 1); // four samples announced
  VORLINA_StartAcquisition(&nStatus);
  for (int k = 0; k < 100; ++k) {
    uint16_t aBuffer[3] = {0, 0, 0};
    int32_t n = 1;
    VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
    ASSERT_EQ(nStatus, 0);
    ASSERT_EQ(aBuffer[2], k);
    ASSERT_NE(aBuffer[0], 0);
  }
}

TEST(VorlinaBoard, SerialNumberAndCodeFollowTheKnob) {
  TEnv env;
  env.Set("VORLINA_SERIAL", "-5");
  int32_t nStatus = -1;
  int32_t aSerial[2] = {0, 0};
  VORLINA_InitBoard(&nStatus);
  VORLINA_GetSerialNumber(&nStatus, aSerial);
  EXPECT_EQ(aSerial[0], -5);
  // Both sides are cast to uint32_t, so the product wraps modulo 2^32 in the same way on each
  // side.
  EXPECT_EQ(static_cast<uint32_t>(aSerial[1]), static_cast<uint32_t>(-5) * 2654435761u);
  env.Set("VORLINA_SERIAL", "not a number");
  VORLINA_InitBoard(&nStatus);
  VORLINA_GetSerialNumber(&nStatus, aSerial);
  // A value that does not parse falls back to 4712.
  EXPECT_EQ(aSerial[0], 4712);
}

TEST(VorlinaBoard, AbsentBoardReportsItAndLeavesTheBufferUntouched) {
  TEnv env;
  env.Set("VORLINA_ABSENT", "1");
  // Starting from 0 shows that InitBoard itself writes the non-zero status.
  int32_t nStatus = 0;
  EXPECT_NE(VORLINA_InitBoard(&nStatus), 0);
  EXPECT_NE(nStatus, 0);
  VORLINA_StartAcquisition(&nStatus);
  uint16_t aBuffer[3] = {0, 0, 0};
  int32_t n = 1;
  VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
  EXPECT_EQ(aBuffer[0], 0);
  EXPECT_EQ(aBuffer[1], 0);
  env.Unset("VORLINA_ABSENT");
  VORLINA_InitBoard(&nStatus);
  EXPECT_EQ(nStatus, 0);
}

// Without StartAcquisition, a read reports an error and sets both movement words to 32000, which
// means no movement.
TEST(VorlinaBoard, OutsideARunMakeAcquisitionReportsNoMovement) {
  TEnv env;
  env.Set("VORLINA_UNPACED", "1");
  int32_t nStatus = 0;
  VORLINA_InitBoard(&nStatus);
  uint16_t aBuffer[3] = {0, 0, 0};
  int32_t n = 1;
  VORLINA_MakeAcquisition(&nStatus, &n, aBuffer);
  EXPECT_NE(nStatus, 0);
  EXPECT_EQ(aBuffer[0], 32000);
  EXPECT_EQ(aBuffer[1], 32000);
}

} // namespace
