/*
 * Stands in for the device library's C functions: each one takes its scripted answer from the one
 * shared TFakeBoard, writes the status through the caller's pointer and appends a TFakeCall
 * through Finish, which then runs OnCall. Tests reach the board through FakeBoard() and wipe it
 * with ResetFakeBoard(), so no script or record carries over from one test into the next.
 */
#include "FakeVorlina.h"

#include <cstring>

#include "acquisition/VorlinaUSB.h"

namespace {

TFakeBoard Board;

// The status is written only when the caller gave an address; the call is stored before OnCall
// runs, so the hook gets the stored copy and aCalls already holds it.
int32_t Finish(TFakeCall call, int32_t nStatus) {
  if (call.pStatus != nullptr) *call.pStatus = nStatus;
  Board.aCalls.push_back(call);
  if (Board.OnCall) Board.OnCall(Board.aCalls.back());
  return nStatus;
}

} // namespace

TFakeBoard& FakeBoard() {
  return Board;
}

void ResetFakeBoard() {
  Board = TFakeBoard{};
}

std::vector<TFakeCall> TFakeBoard::CallsOf(TFakeFunction f) const {
  std::vector<TFakeCall> a;
  for (const auto& c : aCalls)
    if (c.Function == f) a.push_back(c);
  return a;
}

std::vector<TFakeFunction> TFakeBoard::Sequence() const {
  std::vector<TFakeFunction> a;
  for (const auto& c : aCalls)
    a.push_back(c.Function);
  return a;
}

extern "C" {

int32_t VORLINA_InitBoard(int32_t* pStatus) {
  int32_t nStatus = Board.nInitStatus;
  // Queued statuses are used first, one per call; once the queue is empty every later call gets
  // nInitStatus, so {1, 1, 0} reports absent twice, then found.
  if (!Board.aInitStatuses.empty()) {
    nStatus = Board.aInitStatuses.front();
    Board.aInitStatuses.pop_front();
  }
  return Finish({TFakeFunction::InitBoard, pStatus}, nStatus);
}

int32_t VORLINA_CloseBoard(int32_t* pStatus) {
  return Finish({TFakeFunction::CloseBoard, pStatus}, Board.nStatus);
}

int32_t VORLINA_GetSerialNumber(int32_t* pStatus, int32_t* pSerialNumber) {
  if (pSerialNumber != nullptr) {
    *pSerialNumber = Board.nSerialNumber;
    if (Board.bWriteSerialCode) std::memcpy(pSerialNumber + 1, &Board.nSerialCode, 4);
  }
  return Finish({TFakeFunction::GetSerialNumber, pStatus, 0, pSerialNumber}, Board.nStatus);
}

int32_t VORLINA_SetTimeStep(int32_t* pStatus, int32_t nTicks) {
  return Finish({TFakeFunction::SetTimeStep, pStatus, nTicks}, Board.nStatus);
}

int32_t VORLINA_SetAcqNbPts(int32_t* pStatus, int32_t nGroups) {
  return Finish({TFakeFunction::SetAcqNbPts, pStatus, nGroups}, Board.nStatus);
}

int32_t VORLINA_StartAcquisition(int32_t* pStatus) {
  Board.nSamplesSinceStart = 0;
  return Finish({TFakeFunction::StartAcquisition, pStatus}, Board.nStatus);
}

int32_t VORLINA_MakeAcquisition(int32_t* pStatus, int32_t* pN, uint16_t* pBuffer) {
  TFakeCall call{TFakeFunction::MakeAcquisition, pStatus, pN != nullptr ? *pN : 0, pBuffer};
  if (pBuffer != nullptr) {
    // The buffer is copied before anything writes to it, so a test sees what the caller passed;
    // the 6 bytes are the three 16-bit words.
    std::memcpy(call.aBufferOnEntry.data(), pBuffer, sizeof call.aBufferOnEntry);
    if (!Board.aScriptedWords.empty()) {
      std::memcpy(pBuffer, Board.aScriptedWords.front().data(), 6);
      Board.aScriptedWords.pop_front();
    } else if (!Board.bLeaveBufferUntouched) {
      std::memcpy(pBuffer, Board.DefaultWords.data(), 6);
    }
    if (Board.OnMakeAcquisition) Board.OnMakeAcquisition(Board.nSamplesSinceStart, pBuffer);
  }
  ++Board.nSamplesSinceStart;
  return Finish(call, Board.nStatus);
}

int32_t VORLINA_StopAcquisition(int32_t* pStatus) {
  return Finish({TFakeFunction::StopAcquisition, pStatus}, Board.nStatus);
}

} // extern "C"
