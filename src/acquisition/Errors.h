#pragma once
// Error types of the acquisition core. They derive from std::runtime_error so
// the one error handler of the user interface can show e.what() to the user.

#include <stdexcept>

// A text that cannot be turned into a number (an integer part beyond 32 bits).
// The message shows the text.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A calibration file that cannot be read or is damaged. The message names the
// file and what is wrong with it.
class ECalibrationError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
