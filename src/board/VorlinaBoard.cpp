// The simulated measuring board behind the device library's eight functions.
//
// Samples come from TBoardMotion, computed at each sample's deadline
// start + (k + 1) x ticks x 1.6 us on the monotonic clock. The call waits for
// that deadline when it comes early and returns at once when it comes late, so
// a caller that falls behind gets the same data, only later, and the deadlines
// never drift however long the run.
//
// Knobs, read from the environment at VORLINA_InitBoard (and at the first call
// when InitBoard was never called):
//   VORLINA_ABSENT=1      no board: InitBoard leaves status 1, the other calls
//                         do nothing and leave the sample buffer untouched
//   VORLINA_UNPACED=1     deliver every sample at once, without waiting
//   VORLINA_SERIAL=<n>    serial number (default 4712)
//   VORLINA_SEED=<n>      seed of the motion (default 1)
//
// Status words: 0 ready, 1 board absent, 2 no run in progress (MakeAcquisition
// then reports no movement), 3 bad argument.

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <type_traits>

#include "BoardMotion.h"
#include "acquisition/VorlinaUSB.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int32_t kStatusReady = 0;
constexpr int32_t kStatusAbsent = 1;
constexpr int32_t kStatusNoRun = 2;
constexpr int32_t kStatusBadArgument = 3;

constexpr int32_t kDefaultSerial = 4712;
constexpr uint64_t kDefaultSeed = 1;
constexpr int32_t kDefaultTicks = 6250; // 10 ms
constexpr int64_t kNsPerTick = 1600;
constexpr int32_t kNoMovement = 32000;

struct TBoard {
  bool bConfigured = false;
  bool bAbsent = false;
  bool bUnpaced = false;
  int32_t nSerial = kDefaultSerial;
  uint64_t nSeed = kDefaultSeed;
  std::optional<TBoardMotion> Motion;

  int32_t nTicks = kDefaultTicks;
  int32_t nGroups = 0;

  bool bRunning = false;
  TClock::time_point tStart;
  int64_t nSample = 0; // index of the next sample of the run
  std::array<int32_t, 2> aLastCounts{};
};

TBoard Board;

bool EnvFlag(const char* szName) {
  const char* sz = std::getenv(szName);
  return sz != nullptr && std::strcmp(sz, "1") == 0;
}

template <typename T> T EnvNumber(const char* szName, T nDefault) {
  const char* sz = std::getenv(szName);
  if (sz == nullptr || *sz == '\0') return nDefault;
  char* pEnd = nullptr;
  errno = 0;
  if constexpr (std::is_signed_v<T>) {
    const long long n = std::strtoll(sz, &pEnd, 10);
    if (errno != 0 || *pEnd != '\0' || n < std::numeric_limits<T>::min() ||
        n > std::numeric_limits<T>::max())
      return nDefault;
    return static_cast<T>(n);
  } else {
    if (*sz == '-') return nDefault;
    const unsigned long long n = std::strtoull(sz, &pEnd, 10);
    if (errno != 0 || *pEnd != '\0') return nDefault;
    return static_cast<T>(n);
  }
}

void Configure() {
  Board.bAbsent = EnvFlag("VORLINA_ABSENT");
  Board.bUnpaced = EnvFlag("VORLINA_UNPACED");
  Board.nSerial = EnvNumber<int32_t>("VORLINA_SERIAL", kDefaultSerial);
  Board.nSeed = EnvNumber<uint64_t>("VORLINA_SEED", kDefaultSeed);
  Board.Motion.emplace(Board.nSeed);
  Board.bConfigured = true;
}

TBoard& ConfiguredBoard() {
  if (!Board.bConfigured) Configure();
  return Board;
}

int32_t Report(int32_t* pStatus, int32_t nStatus) {
  if (pStatus != nullptr) *pStatus = nStatus;
  return nStatus;
}

// Time of sample k from the start of the run, saturating instead of
// overflowing on absurd runs.
int64_t SampleTimeNs(int64_t nSample, int32_t nTicks) {
  int64_t nNs = 0;
  if (__builtin_mul_overflow(nSample + 1, int64_t{nTicks} * kNsPerTick, &nNs))
    return std::numeric_limits<int64_t>::max() / 2;
  return nNs;
}

uint16_t MovementWord(int32_t nMovement) {
  // The motion moves far less than 32000 counts between two samples; the clamp
  // only guards the word's range.
  return static_cast<uint16_t>(std::clamp(kNoMovement + nMovement, 0, 65535));
}

} // namespace

extern "C" {

int32_t VORLINA_InitBoard(int32_t* pStatus) {
  Board = TBoard{};
  Configure();
  return Report(pStatus, Board.bAbsent ? kStatusAbsent : kStatusReady);
}

int32_t VORLINA_CloseBoard(int32_t* pStatus) {
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  b.bRunning = false;
  return Report(pStatus, kStatusReady);
}

int32_t VORLINA_GetSerialNumber(int32_t* pStatus, int32_t* pSerialNumber) {
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  if (pSerialNumber == nullptr) return Report(pStatus, kStatusBadArgument);
  pSerialNumber[0] = b.nSerial;
  // The serial code: a scramble of the number (Knuth's multiplicative hash).
  const uint32_t nCode = static_cast<uint32_t>(b.nSerial) * 2654435761u;
  std::memcpy(pSerialNumber + 1, &nCode, sizeof nCode);
  return Report(pStatus, kStatusReady);
}

int32_t VORLINA_SetTimeStep(int32_t* pStatus, int32_t nTicks) {
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  if (nTicks <= 0) return Report(pStatus, kStatusBadArgument);
  b.nTicks = nTicks;
  return Report(pStatus, kStatusReady);
}

int32_t VORLINA_SetAcqNbPts(int32_t* pStatus, int32_t nGroups) {
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  if (nGroups < 0) return Report(pStatus, kStatusBadArgument);
  // Only announced: a run that goes on longer keeps getting samples.
  b.nGroups = nGroups;
  return Report(pStatus, kStatusReady);
}

int32_t VORLINA_StartAcquisition(int32_t* pStatus) {
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  b.bRunning = true;
  b.tStart = TClock::now();
  b.nSample = 0;
  b.aLastCounts = b.Motion->CountsAt(0);
  return Report(pStatus, kStatusReady);
}

int32_t VORLINA_MakeAcquisition(int32_t* pStatus, int32_t* pN, uint16_t* pBuffer) {
  // One sample per call whatever *pN asks: the buffer holds three words.
  (void)pN;
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  if (pBuffer == nullptr) return Report(pStatus, kStatusBadArgument);
  if (!b.bRunning) {
    pBuffer[0] = pBuffer[1] = kNoMovement;
    pBuffer[2] = 0;
    return Report(pStatus, kStatusNoRun);
  }
  const int64_t nTimeNs = SampleTimeNs(b.nSample, b.nTicks);
  if (!b.bUnpaced) {
    const auto tDeadline = b.tStart + std::chrono::nanoseconds(nTimeNs);
    while (TClock::now() < tDeadline)
      std::this_thread::sleep_until(tDeadline);
  }
  const auto aCounts = b.Motion->CountsAt(nTimeNs);
  pBuffer[0] = MovementWord(aCounts[0] - b.aLastCounts[0]);
  pBuffer[1] = MovementWord(aCounts[1] - b.aLastCounts[1]);
  pBuffer[2] = static_cast<uint16_t>(b.nSample & 0xFFFF); // sample number, modulo 65536
  b.aLastCounts = aCounts;
  ++b.nSample;
  return Report(pStatus, kStatusReady);
}

int32_t VORLINA_StopAcquisition(int32_t* pStatus) {
  TBoard& b = ConfiguredBoard();
  if (b.bAbsent) return Report(pStatus, kStatusAbsent);
  b.bRunning = false;
  return Report(pStatus, kStatusReady);
}

} // extern "C"
