#pragma once
// One QApplication for the chart tests that draw or build widgets (offscreen).

#include <QApplication>

inline void EnsureChartTestApp() {
  if (qApp != nullptr) return;
  static int argc = 1;
  static char name[] = "chart_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}
