#pragma once
// Error types of the program. They derive from std::runtime_error so the one
// error handler of the user interface can show e.what() to the user.

#include <stdexcept>
#include <string>

// A text that cannot be turned into a number (an integer part beyond 32 bits).
class TConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be read or written, or whose contents are damaged.
// The message names the file and what is wrong with it.
class TFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
