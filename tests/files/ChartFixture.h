#pragma once
// A main chart set up as the main window sets it (two curves of 2048 points,
// time in seconds against angle in degrees) over a fresh acquisition state.

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "chart/Rules.h"

#include "../support/TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class ChartTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    ResetAcquisitionState();
    SetDecimalSeparator(","); // as on a system whose own separator is ","
    chart = std::make_unique<TChart2D>();
    chart->resize(600, 400);
    TSignal& s = *chart->Signal();
    s.SetNbPts(2048);
    s.SetNbCrv(2);
    s.SetWidth(2047);
    s.SetHeight(512);
    s.SetHeight2(100);
    chart->Rules()->SetHDUnitText("X");
    chart->Rules()->SetHUnitText("s");
    chart->Rules()->SetVUnitText("deg");
    aDataAngle1.assign(2048, 0.0);
    aDataAngle2.assign(2048, 0.0);
  }
  void TearDown() override { chart.reset(); }

  // Fills both curves with n points: X i * dt, the angles as given.
  void SetCurves(int32_t n, double dt, const std::function<double(int)>& angle1,
                 const std::function<double(int)>& angle2) {
    TSignal& s = *chart->Signal();
    s.SetNbPts(n);
    for (int i = 0; i < n; ++i) {
      s.SetXData(0, i, i * dt);
      s.SetXData(1, i, i * dt);
      s.SetYData(0, i, angle1(i));
      s.SetYData(1, i, angle2(i));
    }
  }

  std::unique_ptr<TChart2D> chart;
};
