#include "acquisition/Acquisition.h"

#include <cmath>
#include <limits>

#include "acquisition/Global.h"
#include "acquisition/VorlinaUSB.h"

namespace {

// count + word - 32000 in 32-bit signed arithmetic, wrapping rather than
// overflowing (the counts stay within +-2048 anyway).
int32_t AddMovement(int32_t nCount, uint16_t nWord) {
  return static_cast<int32_t>(static_cast<uint32_t>(nCount) + nWord - uint32_t{kNoMovement});
}

// A count past a full turn either way is brought back by exactly one turn, so
// that the angle stays within +-360 degrees and no motion is lost (2049 gives 1,
// -2049 gives -1; exactly +-2048 stays). A count further out than a second turn
// comes from a step of more than a turn in one sample, which no encoder
// reports (a word the library left untouched): that resets to 0 as it always
// has.
int32_t FoldTurn(int32_t nCount) {
  if (nCount > kCountsPerTurn && nCount <= 2 * kCountsPerTurn) return nCount - kCountsPerTurn;
  if (nCount < -kCountsPerTurn && nCount >= -2 * kCountsPerTurn) return nCount + kCountsPerTurn;
  if (nCount > kCountsPerTurn || nCount < -kCountsPerTurn) return 0;
  return nCount;
}

} // namespace

void UpdateAngles() {
  nCount1 = FoldTurn(AddMovement(nCount1, aRawCounts[0]));
  nCount2 = FoldTurn(AddMovement(nCount2, aRawCounts[1]));
  aAngle[0] = nCount1 * kDegreesPerCount;
  aAngle[1] = nCount2 * kDegreesPerCount;
}

int32_t TimeStepToTicks(double dStep) {
  // nearbyint rounds ties to even in the default rounding mode.
  const double dTicks = std::nearbyint(dStep * 625000.0);
  if (std::isnan(dTicks)) return 0;
  if (dTicks < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (dTicks > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(dTicks);
}

int32_t BoardInit() {
  VORLINA_InitBoard(&nBoardStatus);
  return nBoardStatus;
}

void BoardClose() {
  VORLINA_CloseBoard(&nBoardStatus);
}

void BoardGetSerialNumber(int32_t* pSerialNumber) {
  VORLINA_GetSerialNumber(&nBoardStatus, pSerialNumber);
}

void BoardSetTimeStep(int32_t nTicks) {
  VORLINA_SetTimeStep(&nBoardStatus, nTicks);
}

void BoardSetAcqNbPts(int32_t nGroups) {
  VORLINA_SetAcqNbPts(&nBoardStatus, nGroups);
}

void BoardStart() {
  nCount1 = 0;
  nCount2 = 0;
  VORLINA_StartAcquisition(&nBoardStatus);
}

void BoardAcquireSample(int32_t n) {
  // A word the library leaves untouched reads 0, a step of -32000 counts,
  // which UpdateAngles turns into angle 0.
  std::array<uint16_t, 3> aBuffer{};
  int32_t nCount = n;
  VORLINA_MakeAcquisition(&nBoardStatus, &nCount, aBuffer.data());
  aRawCounts[0] = aBuffer[0];
  aRawCounts[1] = aBuffer[1];
  UpdateAngles();
}

void BoardStop() {
  VORLINA_StopAcquisition(&nBoardStatus);
}
