#pragma once
// Replacing a file goes through a temporary file beside it and a rename, so a
// failed write never destroys the old file and never leaves a half-written one.

#include <stdexcept>
#include <string>
#include <string_view>

// An input/output error; the message names the file and what went wrong.
class EInOutError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Writes the bytes as the whole new content of the file (created or replaced).
void WriteFileAtomic(const std::string& szFileName, std::string_view Bytes);
// Reads the whole file.
std::string ReadWholeFile(const std::string& szFileName);
