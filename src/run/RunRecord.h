#pragma once
// One recorded run apart from the acquisition state: its time base, its board and
// its two angle series, point for point as its acquisition file holds them. The
// runs a session keeps and the recovery copies written on a worker thread are
// made of these, so neither touches the shared state.

#include "acquisition/Acquisition.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TChart2D;

struct TRunRecord {
  double dTimeStep = 0.01;
  double dTotalTime = 0;
  int32_t nSerialNumber = 0;
  TDataArray aAngle1; // both the file's point count long
  TDataArray aAngle2;

  int32_t NbPts() const { return static_cast<int32_t>(aAngle1.size()); }
  // A run's duration, as every place that shows one gives it: its samples (every point but
  // the trailing one) times the time step; 3.04 s for the 304 samples of a 3 s run.
  double Duration() const { return NbPts() > 1 ? (NbPts() - 1) * dTimeStep : 0.0; }
  // Memory the two series take.
  size_t SeriesBytes() const { return (aAngle1.size() + aAngle2.size()) * sizeof(double); }
};

// The run the acquisition state and Chart's signal hold: all NbPts points with
// the total time as it stands, or, while a run goes on, its first nPoints
// points with the time of the last of them as the total time.
TRunRecord CaptureRun(const TChart2D& Chart, int32_t nPoints = -1);

// Puts a run back into the acquisition state and Chart's signal as it was
// captured (time step, total time and span, serial number, point count, both
// series), then runs ChangeXValues and DisplayMainConfig, the main window's
// actions, as the end of an open does.
void ShowRun(const TRunRecord& Record, TChart2D& Chart, const std::function<void()>& ChangeXValues,
             const std::function<void()>& DisplayMainConfig);

// The acquisition file of the run, byte for byte what saving it writes.
std::string AcqFileBytes(const TRunRecord& Record);

class TFileDialog;

// Saves a run that is not on display, as the Save command saves the one that
// is: the acquisition file dialog, starting from szName, the ".vlx" check and
// the file replaced whole. Returns the file written, empty when the user
// cancelled or chose another extension.
std::string SaveRunAs(TFileDialog& Dialog, const TRunRecord& Record, const std::string& szName);

// The run an acquisition file holds, with the checks opening it makes; an old
// format counts as damaged here. The total time is the open's, the time of the
// last sample (AcqFileSpan). Throws EAcqFileError naming szFileName.
TRunRecord RunRecordFromBytes(std::string Bytes, const std::string& szFileName);
