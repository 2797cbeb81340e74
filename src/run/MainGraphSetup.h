#pragma once
// The main chart's set-up, shared by the main window and vlxtool so that both
// draw the same picture of the same run: the design-time settings, the set-up
// for angle against time, the time axis and the copy of the recorded series
// into the curves.

#include <cstdint>

class TChart2D;

// The chart's size at the minimum window size (800 x 600 outer).
constexpr int32_t MAIN_GRAPH_WIDTH = 785;
constexpr int32_t MAIN_GRAPH_HEIGHT = 453;

// The chart's design-time settings (cursors, rules, appearance, zoom, grid,
// signal, modes).
void SetMainGraphDesign(TChart2D& Chart);

// The chart's size for the window's outer size: 785 x 453 at 800 x 600.
void SizeMainGraph(TChart2D& Chart, int32_t nOuterWidth, int32_t nOuterHeight);

// The InitMainGraph action without its closing refresh: two curves on a
// -360..360 degree scale, "s" and "deg", the four cursors, DigitsX 3.
void InitMainGraph(TChart2D& Chart);

// The ChangeXValues action: the time of point k of both curves is k x dTimeStep.
void ChangeXValues(TChart2D& Chart);

// Steps 1 to 3 of DisplayTime: both curves active in their colours, and the Y
// values of points nFrom to NbPts - 1 copied from aDataAngle1 and aDataAngle2.
// Throws when a series is shorter than the point count.
void CopySeriesToCurves(TChart2D& Chart, int32_t nFrom = 0);

// The start-up steps that concern the chart, for a chart that is shown: size,
// series sized to the point count, InitMainGraph and the refresh of the curves
// (drawn with Paint2D).
void StartMainGraph(TChart2D& Chart, int32_t nWidth, int32_t nHeight);

// Reads an acquisition file into the state and the chart as the Open command
// does (TransferAcqFile, then the completion steps) and redraws. An old format
// is refused with an EAcqFileError naming the file, and nothing changes.
void OpenAcqFileInto(TChart2D& Chart, const char* szFileName);
