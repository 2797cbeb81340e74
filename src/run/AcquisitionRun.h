#pragma once
// The acquisition run without its window: the sample counts, the time axis and
// the sampling loop, shared by the main window and vlxtool so that both record
// the same samples on the same time axis. The window's parts (starting-angle
// display, chart refresh, message processing) are hooks.

#include <cstdint>
#include <functional>
#include <string>

class TChart2D;

// The total time a run accepts, in seconds.
constexpr double MIN_TOTAL_TIME = 1.0;
constexpr double MAX_TOTAL_TIME = 2500.0;

// A typed total time brought into 1..2500 s: above 2500 gives 2500, and
// anything not at least 1 (0 and NaN included) gives 1.
double ClampTotalTime(double dValue);

// A typed total time as the next run's length: the decimal entry's parser (a
// comma or a point), then ClampTotalTime. False for a text that is not a
// number: one the parser rejects, or one without a digit (empty, a lone sign
// or separator). An integer part beyond 32 bits raises the parser's error.
bool ParseTotalTime(const std::string& szText, double& dValue);

// Samples of a phase of dTime seconds: (Round(dTime / (dStep x 4)) + 1) x 4,
// Round to the nearest, halves to even. Throws when the step gives no usable
// count.
int32_t RunSampleCount(double dTime, double dStep);

// The SetAcqNbPoints action: nStartNbPts (0 without the starting-angle phase)
// and nAcqNbPts from dTimeStep and dRequestedTime, then the board is told the run
// length in groups of four.
void SetAcqNbPoints(bool bDelay);

// How a run ended, given to OnEnd.
struct TRunResult {
  // Samples of the recorded phase; 0 when the run was stopped before it began.
  int32_t nSamples = 0;
  // A file read during the run replaced the series: the run left them alone
  // from then on, and the time axis is the file's.
  bool bReplaced = false;
  // The signal and the series hold this run (samples taken, not replaced).
  bool Recorded() const { return nSamples > 0 && !bReplaced; }
};

// What a caller adds to the run. Every hook may be left empty. Hooks run in
// the user-interface thread, between two samples; the board waits meanwhile.
struct TRunHooks {
  // The starting-angle phase begins (True) and ends (False); called even when
  // that phase has no samples. May show or hide a window; must not touch the
  // signal or the series.
  std::function<void(bool bShown)> OnStartingPhase;
  // After each sample of the starting-angle phase, with its number; aAngle
  // holds the sample. May draw it; commands must not run here.
  std::function<void(int32_t i)> OnStartingSample;
  // The recorded phase begins: the signal and the series now belong to this
  // run (one point, room for sample 0), the time axis spans the run's length.
  std::function<void()> OnRecordStart;
  // The refresh moments: before the recorded phase (i = -1, the series still
  // hold the previous run), after samples 0, 20, 40, ... (the signal and the
  // series hold samples 0 to i), and once more at the end (i = samples taken,
  // bAcquiring False). This is where the caller redraws and may process
  // events, that is run any command: clearing bAcquiring ends the run after
  // the sample in hand; a file read here (nLoadCount moves) ends it at once
  // and leaves the new series alone. Returning false says the chart is gone:
  // the run then touches neither it nor the series again.
  std::function<bool(int32_t i)> OnRefresh;
  // Once, after the board is stopped and the last refresh was made (not when
  // a hook threw, nor when the chart is gone).
  std::function<void(const TRunResult& Result)> OnEnd;
};

// The StartRealTime action on Chart's signal and the two series: the counts,
// BoardStart, the starting-angle phase, the refresh before recording, the
// recorded phase until nAcqNbPts samples or until bAcquiring is cleared, the
// end of the time axis, BoardStop, the last refresh. Returns the samples
// recorded; after n > 0 of them the signal and the series hold n + 1 points
// (the last one unwritten) and dTotalTime is the time of the last sample. A
// run stopped before its recorded phase leaves the signal, the series and
// dTotalTime as they were.
int32_t RecordRun(TChart2D& Chart, bool bDelay, const TRunHooks& Hooks);
