/*
 * Moves a run between three places: the acquisition state with the chart's signal, a standalone
 * TRunRecord, and acquisition-file bytes. CaptureRun and ShowRun copy in opposite directions
 * between the state and a record. AcqFileBytes and RunRecordFromBytes both go through
 * TransferAcqFields, one in write mode and one in read mode, so the layout is defined in one
 * place. SaveRunAs adds the file dialog and an atomic write.
 */
#include "run/RunRecord.h"

#include "acquisition/Global.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "files/AcqFileLayout.h"
#include "files/OpenSaveExport.h"

#include <algorithm>
#include <cstring>

TRunRecord CaptureRun(const TChart2D& Chart, int32_t nPoints) {
  const int32_t nAll = Chart.Signal()->NbPts();
  // A negative nPoints, or one not below the signal's count, takes the whole run.
  const bool bPart = nPoints >= 0 && nPoints < nAll;
  const size_t n = size_t(bPart ? nPoints : nAll);
  TRunRecord r;
  r.dTimeStep = dTimeStep;
  // Example: 301 points at a 0.01 s step give a total time of 3.00 s, the time of the last point.
  r.dTotalTime = bPart ? (nPoints - 1) * dTimeStep : dTotalTime;
  r.nSerialNumber = nSerialNumber;
  // A series shorter than the point count is written as zeros, as a save does.
  auto take = [n](const TDataArray& a) {
    TDataArray out(n, 0.0);
    std::copy_n(a.begin(), std::min(n, a.size()), out.begin());
    return out;
  };
  r.aAngle1 = take(aDataAngle1);
  r.aAngle2 = take(aDataAngle2);
  return r;
}

void ShowRun(const TRunRecord& Record, TChart2D& Chart, const std::function<void()>& ChangeXValues,
             const std::function<void()>& DisplayMainConfig) {
  TSignal& signal = *Chart.Signal();
  // The series are replaced: a run in progress leaves them alone.
  ++nLoadCount;
  dTimeStep = Record.dTimeStep;
  nSerialNumber = Record.nSerialNumber;
  signal.SetNbPts(Record.NbPts());
  signal.SetTrailingPoint(true);
  aDataAngle1 = Record.aAngle1;
  aDataAngle2 = Record.aAngle2;
  if (ChangeXValues) ChangeXValues();
  dTotalTime = Record.dTotalTime;
  signal.SetWidth(dTotalTime);
  signal.SetOffsetX(0);
  if (DisplayMainConfig) DisplayMainConfig();
}

std::string AcqFileBytes(const TRunRecord& Record) {
  int32_t N = Record.NbPts();
  double dStep = Record.dTimeStep, dTotal = Record.dTotalTime;
  int32_t nSerial = Record.nSerialNumber;
  std::string bytes;
  // The header plus a fixed size per point, reserved so that appending never has to grow the
  // string.
  bytes.reserve(ACQ_HEADER_SIZE + ACQ_BYTES_PER_POINT * size_t(N));
  // nFileVersion's value; it never changes, and this runs on the recovery writer's thread.
  const int32_t nVersion = 3;
  TransferAcqFields(
      true,
      [&](const void* Buffer, size_t Count) {
        bytes.append(static_cast<const char*>(Buffer), Count);
      },
      nVersion, [](int32_t) { return true; },
      TAcqFields<const TDataArray>{N, dStep, dTotal, nSerial, Record.aAngle1, Record.aAngle2},
      [] {});
  return bytes;
}

std::string SaveRunAs(TFileDialog& Dialog, const TRunRecord& Record, const std::string& szName) {
  SetAcqFileDialog(Dialog);
  Dialog.FileName = szName;
  if (!Dialog.Execute()) return {};
  // Any other extension the user picks gets nothing written and returns empty, just like a cancel.
  if (ExtractFileExt(Dialog.FileName) != ".vlx") return {};
  WriteFileAtomic(Dialog.FileName, AcqFileBytes(Record));
  // As every save of an acquisition file leaves it.
  SetDecimalSeparator(".");
  return Dialog.FileName;
}

TRunRecord RunRecordFromBytes(std::string Bytes, const std::string& szFileName) {
  // The same length and count checks as an open.
  TAcqFile file = TAcqFile::FromBytes(std::move(Bytes), szFileName);
  TRunRecord r;
  int32_t N = 0;
  double dTotal = 0; // replaced, as an open replaces it
  TransferAcqFields(
      false, [&](void* Buffer, size_t Count) { file.Transfer(Buffer, Count, false); }, 0,
      [&](int32_t nVersion) {
        // Versions 2 and below are refused here, which is why an old file reads as damaged.
        if (nVersion <= 2)
          throw EAcqFileError(Message(
              QT_TRANSLATE_NOOP("Messages", "The file %1 is of an old format (version %2)."),
              {QuotedFileName(szFileName), std::to_string(nVersion)}));
        return true;
      },
      TAcqFields<TDataArray>{N, r.dTimeStep, dTotal, r.nSerialNumber, r.aAngle1, r.aAngle2},
      [&] {
        // Both series are given the point count N read from the file.
        r.aAngle1.resize(size_t(N));
        r.aAngle2.resize(size_t(N));
      });
  // The total time read from the file goes into dTotal and is dropped; the total time is
  // recomputed from N and the step.
  r.dTotalTime = AcqFileSpan(N, r.dTimeStep);
  return r;
}
