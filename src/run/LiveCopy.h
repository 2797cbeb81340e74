#pragma once
// The recovery copy of a run while it records.

#include "run/RecoveryStore.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>

class TChart2D;

// The copy of a run while it records: at the run's refresh moments it hands
// the samples taken so far to the store once 10 s of samples have passed since
// the last copy, but not more than once a second, so that a board faster than
// real time does not keep the writer busy.
class TLiveCopy {
public:
  static constexpr double SAMPLE_SECONDS = 10.0;
  static constexpr std::chrono::milliseconds MIN_INTERVAL{1000};

  TLiveCopy(TRecoveryStore& Store, int32_t nRun, QDateTime tStart)
      : FStore(Store), FRun(nRun), FStart(std::move(tStart)) {}
  // nSamples recorded so far (in the acquisition state and Chart's signal).
  void Progress(const TChart2D& Chart, int32_t nSamples);

private:
  TRecoveryStore& FStore;
  int32_t FRun;
  QDateTime FStart;
  int32_t FCopied = 0;
  std::chrono::steady_clock::time_point FLast{};
};
