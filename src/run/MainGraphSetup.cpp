/*
 * Sets up a TChart2D to plot the two recorded angle series against time, and fills it from the
 * shared acquisition state. SetMainGraphDesign and InitMainGraph apply the chart's fixed settings,
 * ChangeXValues lays out the time axis from dTimeStep, and CopySeriesToCurves copies aDataAngle1
 * and aDataAngle2 into curves 0 and 1. StartMainGraph chains these for a fresh chart after sizing
 * the global series to the chart's point count. OpenAcqFileInto reruns the axis and curve steps
 * once a file has replaced the state.
 */
#include "run/MainGraphSetup.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "chart/Grid.h"
#include "chart/Rules.h"
#include "files/OpenSaveExport.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void SetMainGraphDesign(TChart2D& Chart) {
  // In the order the chart's properties are declared.
  Chart.SetCursorNumber(4);
  TRules* rules = Chart.Rules();
  rules->SetHUnitText("Unités X");
  rules->SetHDUnitText("X");
  rules->SetVUnitText("Unités Y");
  rules->SetVbUnitText("Unités Yb");
  rules->SetVisible(true);
  rules->SetAxisColor(clBlack);
  rules->SetPrincipalColor(clRed);
  rules->SetSecondColor(clBlue);
  rules->SetDigitsX(1);
  rules->SetDigitsY(1);
  rules->SetFloatFormatX(ffGeneral);
  rules->SetFloatFormatY(ffGeneral);
  rules->SetXPLine(4);
  rules->SetYPLine(4);
  TAppearance* appearance = Chart.Appearance();
  appearance->SetRightLane(15);
  appearance->SetBottomLane(50);
  appearance->SetWorkXOrigin(40);
  appearance->SetWorkYOrigin(25);
  appearance->SetBackgroundColor(clBtnFace);
  appearance->SetBackgroundStyle(bsSolid);
  appearance->SetGraphBackgroundColor(clWhite);
  appearance->SetGraphBackgroundStyle(bsSolid);
  TZoom* zoom = Chart.Zoom();
  zoom->SetBrushColor(15658734);
  zoom->SetBrushStyle(bsDiagCross);
  zoom->SetZYMax(0.001);
  zoom->SetZY2Max(0.001);
  zoom->SetZXMax(0.001);
  TGrid* grid = Chart.Grid();
  grid->SetLineXNumber(5);
  grid->SetLineYNumber(5);
  grid->SetLineY2Number(5);
  TSignal* signal = Chart.Signal();
  signal->SetNbPts(2048);
  signal->SetNbCrv(2);
  signal->SetWidth(2047);
  signal->SetHeight(512);
  signal->SetHeight2(100);
  signal->SetLink(LINKED);
  Chart.SetDrawingMode(CHART2D_NORMAL);
  Chart.SetAxisXMode(LINEAR);
  Chart.SetAxisYMode(LINEAR);
  Chart.SetTriAxisEnabled(false);
  Chart.SetSpectre("None");
}

// The window's growth beyond 800 x 600 is added to the chart's minimum size. An outer 1024 x 768
// gives 1009 x 621, and a window far below the minimum gives 0 rather than a negative size.
void SizeMainGraph(TChart2D& Chart, int32_t nOuterWidth, int32_t nOuterHeight) {
  Chart.resize(std::max(0, nOuterWidth - 800 + MAIN_GRAPH_WIDTH),
               std::max(0, nOuterHeight - 600 + MAIN_GRAPH_HEIGHT));
}

void InitMainGraph(TChart2D& Chart) {
  TSignal* signal = Chart.Signal();
  signal->SetNbCrv(2);
  signal->SetOffsetX(0);
  // Offset -360 with height 720 gives the angle axis its -360 to 360 degree span.
  signal->SetOffsetY(-360);
  signal->SetHeight(720);
  TRules* rules = Chart.Rules();
  rules->SetHUnitText("s");
  rules->SetVUnitText("deg");
  TUCursor& c0 = *Chart.aCursor.at(0);
  c0.SetOrientation(VERTICAL);
  c0.SetValue(10);
  TUCursor& c1 = *Chart.aCursor.at(1);
  c1.SetOrientation(VERTICAL);
  c1.SetValue(20);
  c1.SetColor(clRed);
  TUCursor& c2 = *Chart.aCursor.at(2);
  c2.SetOrientation(HORIZONTAL);
  c2.SetValue(30);
  TUCursor& c3 = *Chart.aCursor.at(3);
  c3.SetOrientation(HORIZONTAL);
  c3.SetValue(50);
  Chart.RestoreCursPos();
  rules->SetDigitsX(3);
}

void ChangeXValues(TChart2D& Chart) {
  TSignal* signal = Chart.Signal();
  const int32_t nPts = signal->NbPts();
  for (int32_t k = 0; k < nPts; ++k) {
    // Both curves share one time axis. With dTimeStep 0.01, point 150 sits at 1.5 s.
    signal->XData[0][k] = k * dTimeStep;
    signal->XData[1][k] = k * dTimeStep;
  }
}

void CopySeriesToCurves(TChart2D& Chart, int32_t nFrom) {
  TSignal* signal = Chart.Signal();
  // Every change of the point count leaves only curve 0 active.
  signal->SetCurveState(0, true);
  signal->Color[0] = clBlack;
  signal->SetCurveState(1, true);
  signal->Color[1] = 150;
  const int32_t nPts = signal->NbPts();
  // The check comes before any copy, so a throw leaves the curves untouched rather than half
  // written.
  if (aDataAngle1.size() < size_t(nPts) || aDataAngle2.size() < size_t(nPts))
    throw std::logic_error("The recorded series are shorter than the chart's point count.");
  // A negative nFrom counts as 0, and an nFrom at or past the point count copies nothing. A run
  // can thus refresh only the points it added.
  for (int32_t k = std::max(nFrom, 0); k < nPts; ++k) {
    signal->SetYData(0, k, aDataAngle1[size_t(k)]);
    signal->SetYData(1, k, aDataAngle2[size_t(k)]);
  }
}

void StartMainGraph(TChart2D& Chart, int32_t nWidth, int32_t nHeight) {
  Chart.resize(nWidth, nHeight);
  Chart.Paint2D();
  // The series are sized to the point count before CopySeriesToCurves, whose length check would
  // otherwise throw.
  aDataAngle1.resize(size_t(Chart.Signal()->NbPts()));
  aDataAngle2.resize(size_t(Chart.Signal()->NbPts()));
  InitMainGraph(Chart);
  CopySeriesToCurves(Chart);
  Chart.Paint2D();
}

void OpenAcqFileInto(TChart2D& Chart, const char* szFileName) {
  TAcqFile file = TAcqFile::ForReading(szFileName);
  int32_t nVersion = 0;
  // The first four bytes are taken as the version, in the machine's byte order.
  std::memcpy(&nVersion, file.Bytes().data(), sizeof nVersion); // the reader checked 4 bytes
  // The window only tells the user so; here nothing could be shown of it.
  if (nVersion <= 2)
    throw EAcqFileError(
        Message(QT_TRANSLATE_NOOP("Messages",
                                  "The file %1 is of an old format (version %2). Old file format."),
                {QuotedFileName(szFileName), std::to_string(nVersion)}));
  // The version is checked before the transfer, so a refused file leaves the state and the chart
  // as they were.
  TransferAcqFile(file, Chart, false);
  // Once the transfer is done, the time axis is rebuilt from the new dTimeStep, then the curves
  // are refilled and redrawn.
  CompleteOpen(
      Chart, true, [&] { ChangeXValues(Chart); },
      [&] {
        CopySeriesToCurves(Chart);
        Chart.Paint2D();
      });
}
