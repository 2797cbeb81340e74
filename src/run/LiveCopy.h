#pragma once
// The recovery copy of a run while it records.

#include "run/RecoveryStore.h"

#include <QDateTime>

#include <cstdint>

// The copy of a run while it records: at the run's refresh moments the samples
// taken since the last copy are appended to it once they span half a second,
// so that a kill loses at most a second of the run. Each append hands over
// only the new samples, whatever the run's length.
class TLiveCopy {
public:
  static constexpr double SAMPLE_SECONDS = 0.5;

  // dRequested: the total time the run was asked for.
  TLiveCopy(TRecoveryStore& Store, int32_t nRun, QDateTime tStart, double dRequested)
      : FStore(Store), FRun(nRun), FStart(std::move(tStart)), FRequested(dRequested) {}
  // nSamples recorded so far, in the acquisition state's series.
  void Progress(int32_t nSamples);

private:
  TRecoveryStore& FStore;
  int32_t FRun;
  QDateTime FStart;
  double FRequested;
  int32_t FCopied = 0;
};
