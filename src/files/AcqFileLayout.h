#pragma once
// The acquisition file's one list of field transfers, for both directions. The
// Save and Open commands run it on the acquisition state, the kept runs and
// the recovery copies on a run record of their own (on the recovery writer's
// thread too), so the layout is written down once.

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Where the fields after the version come from on writing and go to on
// reading. The series may be const when only written.
template <class TSeries> struct TAcqFields {
  int32_t& N;
  double& dTimeStep;
  double& dTotalTime;
  int32_t& nSerialNumber;
  TSeries& aAngle1;
  TSeries& aAngle2;
};

// Block(buffer, count) writes count bytes from the buffer or reads exactly
// count bytes into it. On reading, Accept(version) decides whether the rest
// is read; Sized() runs after the serial number in both directions, and must
// leave both series at least N values long. False when Accept refused.
template <class FBlock, class FAccept, class FSized, class TSeries>
bool TransferAcqFields(bool bWrite, FBlock&& Block, int32_t nVersion, FAccept&& Accept,
                       const TAcqFields<TSeries>& Fields, FSized&& Sized) {
  Block(&nVersion, sizeof nVersion);
  if (!bWrite && !Accept(nVersion)) return false;
  Block(&Fields.N, sizeof Fields.N);
  double time[2] = {Fields.dTimeStep, Fields.dTotalTime}; // one 16-byte block, in this order
  Block(time, sizeof time);
  if (!bWrite) {
    Fields.dTimeStep = time[0];
    Fields.dTotalTime = time[1];
  }
  Block(&Fields.nSerialNumber, sizeof Fields.nSerialNumber);
  Sized();
  // Element by element through a local copy, 8 bytes each.
  auto series = [&](TSeries& Values) {
    for (int32_t i = 0; i < Fields.N; ++i) {
      double dValue = bWrite ? Values[size_t(i)] : 0.0;
      Block(&dValue, sizeof dValue);
      if constexpr (!std::is_const_v<TSeries>) {
        if (!bWrite) Values[size_t(i)] = dValue;
      }
    }
  };
  series(Fields.aAngle1);
  series(Fields.aAngle2);
  return true;
}
