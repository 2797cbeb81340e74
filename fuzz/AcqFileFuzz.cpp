// The acquisition-file reader on any bytes: either the file is refused with an
// error naming it and the state is exactly as before, or the state holds the
// file's header and series.

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "files/OpenSaveExport.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// It counts the boxes shown, so a refusal reported by a message can be told apart from a silent
// change.
class TSilentBox : public TMessageBox {
public:
  TMsgDlgButton Show(const std::string&, const std::string&, TMsgDlgType, uint32_t) override {
    ++nShown;
    return mbOK;
  }
  int nShown = 0;
};

// The application and chart are created once and never deleted; every input reuses the same chart.
TChart2D& Chart() {
  static int argc = 1;
  static char name[] = "AcqFileFuzz";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)app;
  static TChart2D* chart = new TChart2D();
  return *chart;
}

// The arrays are compared bit for bit, so NaN matches an identical NaN, while 0.0 and -0.0 differ.
bool SameBits(const TDataArray& a, const TDataArray& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static TSilentBox box;
  SetMessageBoxes(&box);
  TChart2D& chart = Chart();
  // A known state is set before each input, so any change the reader makes can be detected
  // afterwards.
  ResetAcquisitionState();
  chart.Signal()->SetNbPts(3);
  aDataAngle1 = {1.0, 2.0, 3.0};
  aDataAngle2 = {4.0, 5.0, 6.0};
  dTimeStep = 0.25;
  nSerialNumber = 77;
  SetDecimalSeparator(",");
  const TDataArray a1 = aDataAngle1, a2 = aDataAngle2;
  const int nShownBefore = box.nShown;

  const std::string szName = "fuzz.vlx";
  std::string bytes(reinterpret_cast<const char*>(pData), nSize);
  try {
    TAcqFile file = TAcqFile::FromBytes(bytes, szName);
    TransferAcqFile(file, chart, false);
  } catch (const EInOutError& e) {
    // A refusal must name the file and leave every value seeded above untouched.
    if (std::string(e.what()).find(szName) == std::string::npos) std::abort();
    if (!SameBits(aDataAngle1, a1) || !SameBits(aDataAngle2, a2) || dTimeStep != 0.25 ||
        nSerialNumber != 77 || chart.Signal()->NbPts() != 3 ||
        GetFormatSettings().DecimalSeparator != ",")
      std::abort();
    return 0;
  }

  int32_t nVersion = 0, N = 0;
  // Any successful read requires at least the 4-byte version field.
  if (nSize < 4) std::abort();
  std::memcpy(&nVersion, pData, 4);
  // Versions up to 2 return without an exception but must show exactly one box and change nothing.
  if (nVersion <= 2) {
    // Refused with the message; nothing else changed.
    if (box.nShown != nShownBefore + 1 || !SameBits(aDataAngle1, a1) || nSerialNumber != 77)
      std::abort();
    return 0;
  }
  std::memcpy(&N, pData + 4, 4);
  // The layout checked is N at offset 4, the time step at 8, the serial number at 24, and angle 1
  // then angle 2 from offset 28, at 8 bytes each. For N = 3, the size must be exactly 76 bytes.
  if (N < 1 || nSize != 28 + 16 * size_t(N)) std::abort();
  if (chart.Signal()->NbPts() != N || aDataAngle1.size() != size_t(N) ||
      aDataAngle2.size() != size_t(N))
    std::abort();
  if (std::memcmp(aDataAngle1.data(), pData + 28, 8 * size_t(N)) != 0 ||
      std::memcmp(aDataAngle2.data(), pData + 28 + 8 * size_t(N), 8 * size_t(N)) != 0 ||
      std::memcmp(&dTimeStep, pData + 8, 8) != 0 || std::memcmp(&nSerialNumber, pData + 24, 4) != 0)
    std::abort();
  return 0;
}
