#include "run/LiveCopy.h"

#include "acquisition/Global.h"

void TLiveCopy::Progress(const TChart2D& Chart, int32_t nSamples) {
  if ((nSamples - FCopied) * dTimeStep < SAMPLE_SECONDS) return;
  const auto now = std::chrono::steady_clock::now();
  if (FCopied > 0 && now - FLast < MIN_INTERVAL) return;
  FStore.Write(FRun, FStart, std::make_shared<const TRunRecord>(CaptureRun(Chart, nSamples)));
  FCopied = nSamples;
  FLast = now;
}
