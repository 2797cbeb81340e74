#pragma once
// The process-wide acquisition parameters, counters, serial number, program
// directory and calibration table. Touched only from the user-interface thread.
//
// The state lives in one record so that tests can return it to its initial
// values; the rest of the program uses the plain names below (dTimeStep,
// nSerialNumber, ...), which are references into that record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The acquisition file writes and reads this pair as one 16-byte block, time
// step first.
struct TTimeParams {
  double dTimeStep = 0.01;  // seconds between two samples
  double dTotalTime = 10.0; // total acquisition time in seconds
};
static_assert(sizeof(TTimeParams) == 16 && offsetof(TTimeParams, dTotalTime) == 8);

// The device library receives the address of nSerialNumber; the word after it
// is the serial code shown in the menu.
struct TSerialInfo {
  int32_t nSerialNumber = 0;
  uint32_t nSerialCode = 0;
};
static_assert(sizeof(TSerialInfo) == 8 && offsetof(TSerialInfo, nSerialCode) == 4);

struct TGlobalState {
  TTimeParams Time;
  int32_t nAcqNbPts = 1;   // samples of the recorded phase of a run
  int32_t nStartNbPts = 0; // samples of the starting-angle phase
  int32_t nFileVersion = 3;
  int32_t nCount1 = 0; // accumulated encoder count of angle 1
  int32_t nCount2 = 0; // accumulated encoder count of angle 2
  bool bAcquiring = false;
  // Counts the acquisition files read into the state: a run tells by it that
  // a file replaced its series, whatever that file's point count.
  uint32_t nLoadCount = 0;
  TSerialInfo Serial;
  std::string szAppDir; // program directory, with its trailing separator
  std::vector<float> aCalibration;
};

extern TGlobalState GlobalState;

inline TTimeParams& TimeParams = GlobalState.Time;
inline TSerialInfo& SerialInfo = GlobalState.Serial;

inline double& dTimeStep = GlobalState.Time.dTimeStep;
inline double& dTotalTime = GlobalState.Time.dTotalTime;
inline int32_t& nAcqNbPts = GlobalState.nAcqNbPts;
inline int32_t& nStartNbPts = GlobalState.nStartNbPts;
inline int32_t& nFileVersion = GlobalState.nFileVersion;
inline int32_t& nCount1 = GlobalState.nCount1;
inline int32_t& nCount2 = GlobalState.nCount2;
inline bool& bAcquiring = GlobalState.bAcquiring;
inline uint32_t& nLoadCount = GlobalState.nLoadCount;
inline int32_t& nSerialNumber = GlobalState.Serial.nSerialNumber;
inline uint32_t& nSerialCode = GlobalState.Serial.nSerialCode;
inline std::string& szAppDir = GlobalState.szAppDir;
inline std::vector<float>& aCalibration = GlobalState.aCalibration;

// Returns every variable of Global and Acquisition to its value at program
// start (for tests, which each need a fresh state).
void ResetAcquisitionState();
