#pragma once
// The acquisition run without its window: the sample counts, the time axis and
// the sampling loop, shared by the main window and vlxtool so that both record
// the same samples on the same time axis. The window's parts (starting-angle
// display, chart refresh, message processing) are hooks.

#include <cstdint>
#include <functional>

class TChart2D;

// The total time a run accepts, in seconds.
constexpr double MIN_TOTAL_TIME = 1.0;
constexpr double MAX_TOTAL_TIME = 2500.0;

// A typed total time brought into 1..2500 s: above 2500 gives 2500, and
// anything not at least 1 (0 and NaN included) gives 1.
double ClampTotalTime(double dValue);

// Samples of a phase of dTime seconds: (Round(dTime / (dStep x 4)) + 1) x 4,
// Round to the nearest, halves to even. Throws when the step gives no usable
// count.
int32_t RunSampleCount(double dTime, double dStep);

// The SetAcqNbPoints action: nStartNbPts (0 without the starting-angle phase)
// and nAcqNbPts from dTimeStep and dTotalTime, then the board is told the run
// length in groups of four.
void SetAcqNbPoints(bool bDelay);

struct TRunHooks {
  // Called once before and once after the starting-angle phase (shown True,
  // then False), even when that phase has no samples.
  std::function<void(bool bShown)> OnStartingPhase;
  // After each sample of the starting-angle phase, with its number.
  std::function<void(int32_t i)> OnStartingSample;
  // The RefreshMainDisplay moments: before the recorded phase (i = -1) and
  // after samples 0, 20, 40, ..., then once more at the end (i = samples
  // taken). Clearing bAcquiring here ends the run after the sample in hand;
  // returning false ends it at once, leaving the chart and the series alone
  // (they were replaced meanwhile).
  std::function<bool(int32_t i)> OnRefresh;
};

// The StartRealTime action on Chart's signal and the two series: the counts,
// the time axis, BoardStart, the starting-angle phase, the recorded phase
// until nAcqNbPts samples or until bAcquiring is cleared, the end of the time
// axis, BoardStop. Returns the samples recorded; after n > 0 of them the
// signal and the series hold n + 1 points (the last one unwritten) and
// dTotalTime is the time of the last sample. A run that recorded nothing
// leaves dTotalTime and the signal's width as the start of the run set them.
int32_t RecordRun(TChart2D& Chart, bool bDelay, const TRunHooks& Hooks);
