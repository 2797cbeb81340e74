#pragma once
// The one application object of a test program, named after the program (each test folder's
// CMake passes its name), so that every fixture header of one program defines it alike.

#include <QApplication>

#ifndef VORLINEX_TEST_PROGRAM
#error "VORLINEX_TEST_PROGRAM names the test program"
#endif

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = VORLINEX_TEST_PROGRAM;
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
