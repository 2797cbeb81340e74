#pragma once
// The raw sample, the current angles, the recorded series, the board status
// word, the angle conversion and the wrappers over the device library (the
// only callers of VorlinaUSB.h).

#include <array>
#include <cstdint>
#include <vector>

// One recorded angle series in degrees, one element per sample.
using TDataArray = std::vector<double>;

struct TAcquisitionState {
  std::array<uint16_t, 2> aRawCounts{}; // raw words of the last sample
  std::array<double, 2> aAngle{};       // current angles in degrees
  TDataArray aDataAngle1;
  TDataArray aDataAngle2;
  int32_t nBoardStatus = 0; // its address goes to every device-library call
};

extern TAcquisitionState AcquisitionState;

inline std::array<uint16_t, 2>& aRawCounts = AcquisitionState.aRawCounts;
inline std::array<double, 2>& aAngle = AcquisitionState.aAngle;
inline TDataArray& aDataAngle1 = AcquisitionState.aDataAngle1;
inline TDataArray& aDataAngle2 = AcquisitionState.aDataAngle2;
inline int32_t& nBoardStatus = AcquisitionState.nBoardStatus;

// One encoder count in degrees (360 / 2048).
inline constexpr double kDegreesPerCount = 0.17578125;
// Encoder counts in one turn; a count stays within +-kCountsPerTurn.
inline constexpr int32_t kCountsPerTurn = 2048;
// Raw word of a sample without movement.
inline constexpr uint16_t kNoMovement = 32000;

// Folds aRawCounts into nCount1, nCount2 and aAngle. A count that passes a
// full turn either way wraps by exactly one turn (2049 -> 1, -2049 -> -1).
void UpdateAngles();

// The board's tick count for a time step: dStep x 625000 (1 tick = 1.6 us),
// rounded to the nearest integer, ties to even; 6250 for 10 ms.
int32_t TimeStepToTicks(double dStep);

int32_t BoardInit(); // returns nBoardStatus after VORLINA_InitBoard
void BoardClose();
void BoardGetSerialNumber(int32_t* pSerialNumber);
void BoardSetTimeStep(int32_t nTicks);
void BoardSetAcqNbPts(int32_t nGroups);
void BoardStart(); // zeroes nCount1 and nCount2, then starts the board
void BoardAcquireSample(int32_t n);
void BoardStop();
