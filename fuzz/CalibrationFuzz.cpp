// ReadCalibrationFile on any bytes: either the table holds exactly the count's
// values in file order, or a ECalibrationError leaves the table as it was.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "acquisition/Calibration.h"
#include "acquisition/Errors.h"
#include "acquisition/Global.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // One file per process, reused and truncated for every input.
  static const std::string szFileName = "/tmp/vorlinex-fuzz-" + std::to_string(::getpid()) + ".ETA";
  {
    std::ofstream file(szFileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
  }
  const std::vector<float> aBefore = {9.0f, 8.0f, 7.0f};
  aCalibration = aBefore;
  try {
    ReadCalibrationFile(szFileName);
  } catch (const ECalibrationError& e) {
    // A failure must leave the table unchanged and name the file.
    if (aCalibration != aBefore) std::abort();
    if (std::string(e.what()).find(szFileName) == std::string::npos) std::abort();
    return 0;
  }
  int32_t nCount = 0;
  if (nSize < 4) std::abort();
  std::memcpy(&nCount, pData, 4);
  // The first 4 bytes give the count, and it must match the table's size. With count 2, bytes 4 to
  // 11 hold the two floats, and any trailing bytes are allowed.
  if (nCount < 0 || aCalibration.size() != static_cast<size_t>(nCount)) std::abort();
  if (4 + aCalibration.size() * 4 > nSize) std::abort();
  if (!aCalibration.empty() &&
      std::memcmp(aCalibration.data(), pData + 4, aCalibration.size() * 4) != 0)
    std::abort();
  return 0;
}
