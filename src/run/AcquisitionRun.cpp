#include "run/AcquisitionRun.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "acquisition/Saisie.h"
#include "base/Message.h"
#include "chart/Chart2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

double ClampTotalTime(double dValue) {
  if (dValue > MAX_TOTAL_TIME) dValue = MAX_TOTAL_TIME;
  if (!(dValue >= MIN_TOTAL_TIME)) dValue = MIN_TOTAL_TIME;
  return dValue;
}

bool ParseTotalTime(const std::string& szText, double& dValue) {
  double dParsed = 0;
  if (StrToDecimal(szText, dParsed) < 0) return false;
  if (std::none_of(szText.begin(), szText.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  dValue = ClampTotalTime(dParsed);
  return true;
}

namespace {

// The step as it is: 1e-300 reads 1e-300, not 0.000000.
std::string StepText(double dStep) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", dStep);
  return buf;
}

} // namespace

int32_t RunSampleCount(double dTime, double dStep) {
  // Counts in groups of four samples; nearbyint rounds halves to even.
  const double dGroups = std::nearbyint(dTime / (dStep * 4)) + 1;
  // The board is told both phases together, in groups: keep the sum in range.
  if (!(dGroups >= 1 && dGroups <= std::numeric_limits<int32_t>::max() / 8))
    throw std::runtime_error(
        Message(QT_TRANSLATE_NOOP("Messages", "No run can be made with a time step of %1 s."),
                {StepText(dStep)}));
  return static_cast<int32_t>(dGroups) * 4;
}

void SetAcqNbPoints(bool bDelay) {
  nStartNbPts = bDelay ? RunSampleCount(3, dTimeStep) : 0;
  nAcqNbPts = RunSampleCount(dRequestedTime, dTimeStep);
  BoardSetAcqNbPts((nAcqNbPts + nStartNbPts) / 4);
}

int32_t RecordRun(TChart2D& Chart, bool bDelay, const TRunHooks& Hooks) {
  TSignal& signal = *Chart.Signal();
  bool bChartGone = false;
  auto refresh = [&](int32_t i) {
    if (Hooks.OnRefresh && !Hooks.OnRefresh(i)) bChartGone = true;
    return !bChartGone;
  };

  SetAcqNbPoints(bDelay);
  bAcquiring = true;
  bool bArming = true;
  BoardStart();
  // The board is stopped however the run ends, an error in a hook included.
  struct TStopBoard {
    bool bOn = true;
    ~TStopBoard() {
      if (bOn) BoardStop();
    }
  } stopBoard;

  if (Hooks.OnStartingPhase) Hooks.OnStartingPhase(true);
  // Shown only, not stored; nothing else runs meanwhile.
  int32_t i = 0;
  while (bArming && nStartNbPts > 0) {
    BoardAcquireSample(1);
    if (Hooks.OnStartingSample) Hooks.OnStartingSample(i);
    ++i;
    if (i >= nStartNbPts) bArming = false;
  }
  if (Hooks.OnStartingPhase) Hooks.OnStartingPhase(false);

  // Commands made during the starting phase run here, on the previous run,
  // which is still whole: what they save or show is what the window shows.
  TRunResult result;
  if (refresh(-1) && bAcquiring) {
    // The series become this run's only now, holding nothing of the previous
    // one; the time axis spans the run from the start.
    const uint32_t nLoads = nLoadCount;
    signal.SetNbPts(1);
    // While it records, every point of the signal is a sample by the time it is drawn.
    signal.SetTrailingPoint(false);
    aDataAngle1.assign(1, 0.0);
    aDataAngle2.assign(1, 0.0);
    dTotalTime = (nAcqNbPts - 1) * dTimeStep;
    signal.SetWidth(dTotalTime);
    signal.SetOffsetX(0);
    if (Hooks.OnRecordStart) Hooks.OnRecordStart();

    i = 0;
    while (bAcquiring) {
      BoardAcquireSample(1);
      signal.XData[0][i] = i * dTimeStep;
      signal.XData[1][i] = i * dTimeStep;
      aDataAngle1[size_t(i)] = aAngle[0];
      aDataAngle2[size_t(i)] = aAngle[1];
      if (i % 20 == 0) {
        if (!refresh(i)) break;
        if (nLoadCount != nLoads) {
          result.bReplaced = true;
          break;
        }
      }
      ++i;
      // Room for the next sample.
      signal.SetNbPts(i + 1);
      aDataAngle1.resize(size_t(i) + 1);
      aDataAngle2.resize(size_t(i) + 1);
      if (i >= nAcqNbPts) bAcquiring = false;
    }
    // Ended at a refresh: the sample in hand counts.
    result.nSamples = (result.bReplaced || bChartGone) ? i + 1 : i;
    // Stopped early: the time axis ends on the last sample.
    if (!result.bReplaced && !bChartGone && i < nAcqNbPts) {
      dTotalTime = (i - 1) * dTimeStep;
      signal.SetWidth(dTotalTime);
    }
  }
  // From now on the last point is the room made for a sample that never came.
  if (result.Recorded() && !bChartGone) signal.SetTrailingPoint(true);
  bAcquiring = false;
  stopBoard.bOn = false;
  BoardStop();
  if (bChartGone || !refresh(result.nSamples)) return result.nSamples;
  if (Hooks.OnEnd) Hooks.OnEnd(result);
  return result.nSamples;
}
