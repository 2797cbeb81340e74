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

namespace {

[[noreturn]] void Fail(const std::string& szFileName, const std::string& szFault) {
  throw ECalibrationError("Calibration file \"" + szFileName + "\": " + szFault);
}

uint32_t LittleEndian32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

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
  if (status.type() == fs::file_type::not_found) return;
  if (ec) Fail(szFileName, "it cannot be examined: " + ec.message());
  if (!fs::is_regular_file(status)) Fail(szFileName, "it is not a regular file");
  // The file is checked against its size before anything is allocated or
  // changed, so a damaged count neither leaves a half-filled table nor asks
  // for gigabytes.
  const std::uintmax_t nSize = fs::file_size(szFileName, ec);
  if (ec) Fail(szFileName, "its size cannot be read: " + ec.message());

  std::ifstream file(szFileName, std::ios::binary);
  if (!file) Fail(szFileName, std::string("it cannot be opened: ") + std::strerror(errno));

  std::array<unsigned char, 4> aWord{};
  if (nSize < 4 || !file.read(reinterpret_cast<char*>(aWord.data()), 4))
    Fail(szFileName, "it is " + std::to_string(nSize) + " bytes long, too short for its count");
  const auto nCount = static_cast<int32_t>(LittleEndian32(aWord.data()));
  if (nCount < 0)
    Fail(szFileName, "its count of values is negative (" + std::to_string(nCount) + ")");
  const std::uintmax_t nHeld = (nSize - 4) / 4;
  if (static_cast<std::uintmax_t>(nCount) > nHeld)
    Fail(szFileName, "it announces " + std::to_string(nCount) + " values but holds only " +
                         std::to_string(nHeld));

  std::vector<unsigned char> aBytes(static_cast<std::size_t>(nCount) * 4);
  if (!aBytes.empty() && !file.read(reinterpret_cast<char*>(aBytes.data()),
                                    static_cast<std::streamsize>(aBytes.size())))
    Fail(szFileName, "reading its values failed");

  std::vector<float> aTable(static_cast<std::size_t>(nCount));
  for (std::size_t i = 0; i < aTable.size(); ++i)
    aTable[i] = std::bit_cast<float>(LittleEndian32(&aBytes[i * 4]));
  aCalibration = std::move(aTable);
}
