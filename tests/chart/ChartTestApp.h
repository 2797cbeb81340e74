#pragma once
// The one QApplication of the chart tests that draw or build widgets (offscreen).

#include "../support/TestApplication.h"

inline void EnsureChartTestApp() {
  TestApplication();
}

// For a fixture whose chart is a member: the application exists before the member is built.
struct WithChartTestApp {
  WithChartTestApp() { EnsureChartTestApp(); }
};
