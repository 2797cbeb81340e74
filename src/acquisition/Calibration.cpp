/*
 * Reads the board's calibration table from the file named after the program directory and serial
 * number, or sets a table of two zeros when no such file exists. ReadCalibrationFile checks the
 * file's status, type, size and leading count before it allocates anything. It then decodes the
 * 32-bit words little-endian into floats and only at the end replaces aCalibration. A check that
 * fails throws ECalibrationError through Fail, so aCalibration is left as it was. szAppDir and
 * nSerialNumber must be set before LoadCalibration runs.
 */
#include "acquisition/Calibration.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "acquisition/Errors.h"
#include "acquisition/Global.h"
#include "base/Message.h"

namespace {

// Declared noreturn so each check below reads as a guard; the message joins the file name with the
// fault text.
[[noreturn]] void Fail(const std::string& szFileName, const std::string& szFault) {
  throw ECalibrationError(
      Message(QT_TRANSLATE_NOOP("Messages", "Calibration file \"%1\": %2"), {szFileName, szFault}));
}

// Joins the bytes least significant first, whatever the host's byte order: bytes 01 00 00 00 give
// 1.
uint32_t LittleEndian32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The error_code overload does not throw; only a definite not_found counts as absent, so any other
// status goes on to ReadCalibrationFile, which reports it.
bool IsAbsent(const std::string& szFileName) {
  std::error_code ec;
  return std::filesystem::status(szFileName, ec).type() == std::filesystem::file_type::not_found;
}

} // namespace

std::string CalibrationFileName() {
  return szAppDir + std::to_string(nSerialNumber) + ".ETA";
}

void LoadCalibration() {
  const std::string szFileName = CalibrationFileName();
  if (IsAbsent(szFileName))
    aCalibration = {0.0f, 0.0f};
  else
    ReadCalibrationFile(szFileName);
}

void ReadCalibrationFile(const std::string& szFileName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(szFileName, ec);
  // A missing file returns with aCalibration unchanged; other status errors are reported just
  // below.
  if (status.type() == fs::file_type::not_found) return;
  if (ec)
    Fail(szFileName,
         Message(QT_TRANSLATE_NOOP("Messages", "it cannot be examined: %1"), {ec.message()}));
  // A directory of that name, for example, is refused here.
  if (!fs::is_regular_file(status))
    Fail(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "it is not a regular file")));
  // The file is checked against its size before anything is allocated or
  // changed, so a damaged count neither leaves a half-filled table nor asks
  // for gigabytes.
  const std::uintmax_t nSize = fs::file_size(szFileName, ec);
  if (ec)
    Fail(szFileName,
         Message(QT_TRANSLATE_NOOP("Messages", "its size cannot be read: %1"), {ec.message()}));

  std::ifstream file(szFileName, std::ios::binary);
  if (!file)
    Fail(szFileName,
         Message(QT_TRANSLATE_NOOP("Messages", "it cannot be opened: %1"), {std::strerror(errno)}));

  std::array<unsigned char, 4> aWord{};
  // Requiring 4 bytes also keeps the subtraction nSize - 4 below from wrapping; a 3-byte file
  // fails here.
  if (nSize < 4 || !file.read(reinterpret_cast<char*>(aWord.data()), 4))
    Fail(szFileName,
         Message(QT_TRANSLATE_NOOP("Messages", "it is %1 bytes long, too short for its count"),
                 {std::to_string(nSize)}));
  // Read as signed, so a word with its top bit set is refused as negative rather than announcing
  // over two billion values.
  const auto nCount = static_cast<int32_t>(LittleEndian32(aWord.data()));
  if (nCount < 0)
    Fail(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "its count of values is negative (%1)"),
                             {std::to_string(nCount)}));
  // Only whole floats after the count are counted, and trailing bytes are ignored: a 14-byte file
  // holds (14 - 4) / 4 = 2 values, so a count of 3 fails.
  const std::uintmax_t nHeld = (nSize - 4) / 4;
  if (static_cast<std::uintmax_t>(nCount) > nHeld)
    Fail(szFileName,
         Message(QT_TRANSLATE_NOOP("Messages", "it announces %1 values but holds only %2"),
                 {std::to_string(nCount), std::to_string(nHeld)}));

  // A count of 0 gives an empty buffer, skips the read and leaves an empty table.
  std::vector<unsigned char> aBytes(static_cast<std::size_t>(nCount) * 4);
  if (!aBytes.empty() && !file.read(reinterpret_cast<char*>(aBytes.data()),
                                    static_cast<std::streamsize>(aBytes.size())))
    Fail(szFileName, Message(QT_TRANSLATE_NOOP("Messages", "reading its values failed")));

  std::vector<float> aTable(static_cast<std::size_t>(nCount));
  for (std::size_t i = 0; i < aTable.size(); ++i)
    aTable[i] = std::bit_cast<float>(LittleEndian32(&aBytes[i * 4]));
  // Reached only after every read has succeeded, so a failure never leaves a half-filled table.
  aCalibration = std::move(aTable);
}
