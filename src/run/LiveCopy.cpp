/*
 * Hands the recovery store, at each call, only the samples recorded since the last copy it
 * accepted.
 */
#include "run/LiveCopy.h"

#include "acquisition/Global.h"

#include <algorithm>

void TLiveCopy::Progress(int32_t nSamples) {
  nSamples = std::min<int32_t>(
      nSamples, int32_t(std::min(aDataAngle1.size(), aDataAngle2.size())));
  // Nothing is copied until at least half a second is new. With dTimeStep 0.01 that is 50 samples.
  if (nSamples <= FCopied || (nSamples - FCopied) * dTimeStep < SAMPLE_SECONDS) return;
  recovery::TGrowingHeader header;
  header.nSerialNumber = nSerialNumber;
  header.dTimeStep = dTimeStep;
  header.dRequestedTime = FRequested;
  const auto from = aDataAngle1.begin() + FCopied, to = aDataAngle1.begin() + nSamples;
  std::vector<double> a1(from, to);
  std::vector<double> a2(aDataAngle2.begin() + FCopied, aDataAngle2.begin() + nSamples);
  // FCopied moves only when the store accepts the slice, so a refused slice is offered again, from
  // the same first sample, at the next call.
  if (FStore.Append(FRun, FStart, header, FCopied, std::move(a1), std::move(a2)))
    FCopied = nSamples;
}
