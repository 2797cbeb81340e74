#pragma once
// A recording fake of the device library (the eight functions of
// acquisition/VorlinaUSB.h), linked into a test in place of the simulated
// board: link the target `vorlina_fake` instead of `VorlinaUSB`.
//
// Every call is recorded in FakeBoard().aCalls, in order, with the status
// address it received and its arguments, so the call contract can be checked.
// A test scripts the board through the same object:
//
//   ResetFakeBoard();                           // before each test
//   FakeBoard().nInitStatus = 1;                // InitBoard reports "absent"
//   FakeBoard().aInitStatuses = {1, 1, 0};      // absent twice, then found
//   FakeBoard().nSerialNumber = 77;             // written by GetSerialNumber
//   FakeBoard().aScriptedWords = {{32010, 32000, 0}, {31990, 32000, 0}};
//   FakeBoard().OnMakeAcquisition = [](int32_t nIndex, uint16_t* pWords) {
//     pWords[0] = 32001; // or stop the run, click a button, ...
//   };
//   FakeBoard().OnCall = [](const TFakeCall& c) { ... }; // after every call
//
// VORLINA_MakeAcquisition fills the buffer, in this order: the next scripted
// words if any are left (consumed one per call); otherwise DefaultWords unless
// bLeaveBufferUntouched; then OnMakeAcquisition may change them. It never
// waits.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

enum class TFakeFunction {
  InitBoard,
  CloseBoard,
  GetSerialNumber,
  SetTimeStep,
  SetAcqNbPts,
  StartAcquisition,
  MakeAcquisition,
  StopAcquisition,
};

struct TFakeCall {
  TFakeFunction Function;
  int32_t* pStatus;                // status address the call received
  int32_t nValue = 0;              // SetTimeStep ticks, SetAcqNbPts groups, *pN of MakeAcquisition
  const void* pArgument = nullptr; // GetSerialNumber's address, MakeAcquisition's buffer
  std::array<uint16_t, 3> aBufferOnEntry{}; // MakeAcquisition: the buffer as the caller passed it
};

struct TFakeBoard {
  std::vector<TFakeCall> aCalls;

  std::deque<int32_t> aInitStatuses; // statuses of the next InitBoard calls, one each
  int32_t nInitStatus = 0; // status left by InitBoard once those are used (0: board found)
  int32_t nStatus = 0;     // status left by every other call
  int32_t nSerialNumber = 4712;
  bool bWriteSerialCode = false; // GetSerialNumber also writes the word after the number
  uint32_t nSerialCode = 0;

  std::deque<std::array<uint16_t, 3>> aScriptedWords;
  std::array<uint16_t, 3> DefaultWords{32000, 32000, 0};
  bool bLeaveBufferUntouched = false;
  // Index of the MakeAcquisition call since the last StartAcquisition.
  std::function<void(int32_t nIndex, uint16_t* pWords)> OnMakeAcquisition;
  std::function<void(const TFakeCall&)> OnCall;

  int32_t nSamplesSinceStart = 0;

  // Calls of one function, in order.
  std::vector<TFakeCall> CallsOf(TFakeFunction f) const;
  // The functions called, in order.
  std::vector<TFakeFunction> Sequence() const;
};

TFakeBoard& FakeBoard();
void ResetFakeBoard();
