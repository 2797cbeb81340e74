/*
 * Moves a run between the chart's globals, a TRunRecord and the acquisition file's bytes.
 * CaptureRun copies the shown series, all of them or a first part, into a record. ShowRun puts a
 * record back into the globals and the chart, and bumps nLoadCount, which a recording loop
 * watches. AcqFileBytes lays a record out as a version-3 file, and RunRecordFromBytes reads one
 * back after TAcqFile's checks.
 */
#include "files/RunRecord.h"

#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "files/Message.h"
#include "files/OpenSaveExport.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends the value's raw bytes in the machine's own order; Get reads them back the same way.
template <typename T> void Put(std::string& Bytes, const T& Value) {
  Bytes.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

// Reads a T at nPos and moves nPos past it; the caller keeps nPos plus sizeof T within Bytes.
template <typename T> T Get(const std::string& Bytes, size_t& nPos) {
  T Value;
  std::memcpy(&Value, Bytes.data() + nPos, sizeof Value);
  nPos += sizeof Value;
  return Value;
}

} // namespace

TRunRecord CaptureRun(const TChart2D& Chart, int32_t nPoints) {
  const int32_t nAll = Chart.Signal()->NbPts();
  // A negative count, or one at or past the signal's length, takes the whole run. With 1000
  // points, 250 keeps the first 250 and sets dTotalTime to 249 steps; -1 or 1000 keep all points
  // and the global total time.
  const bool bPart = nPoints >= 0 && nPoints < nAll;
  const size_t n = size_t(bPart ? nPoints : nAll);
  TRunRecord r;
  r.dTimeStep = dTimeStep;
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
  aDataAngle1 = Record.aAngle1;
  aDataAngle2 = Record.aAngle2;
  // ChangeXValues runs once the step, point count and series are in place, and before the total
  // time and axis width change.
  if (ChangeXValues) ChangeXValues();
  dTotalTime = Record.dTotalTime;
  signal.SetWidth(dTotalTime);
  signal.SetOffsetX(0);
  if (DisplayMainConfig) DisplayMainConfig();
}

std::string AcqFileBytes(const TRunRecord& Record) {
  const int32_t N = Record.NbPts();
  std::string bytes;
  bytes.reserve(ACQ_HEADER_SIZE + ACQ_BYTES_PER_POINT * size_t(N));
  // nFileVersion's value; it never changes, and this runs on the recovery writer's thread.
  const int32_t nVersion = 3;
  // Version, point count, step, total time, serial number, then angle 1's doubles and angle 2's
  // doubles; RunRecordFromBytes reads them in this order.
  Put(bytes, nVersion);
  Put(bytes, N);
  Put(bytes, Record.dTimeStep);
  Put(bytes, Record.dTotalTime);
  Put(bytes, Record.nSerialNumber);
  bytes.append(reinterpret_cast<const char*>(Record.aAngle1.data()), size_t(N) * sizeof(double));
  bytes.append(reinterpret_cast<const char*>(Record.aAngle2.data()), size_t(N) * sizeof(double));
  return bytes;
}

std::string SaveRunAs(TFileDialog& Dialog, const TRunRecord& Record, const std::string& szName) {
  SetAcqFileDialog(Dialog);
  Dialog.FileName = szName;
  // An empty name tells the caller nothing was written, either because the dialog was cancelled or
  // because the name does not end in .vlx.
  if (!Dialog.Execute()) return {};
  if (ExtractFileExt(Dialog.FileName) != ".vlx") return {};
  WriteFileAtomic(Dialog.FileName, AcqFileBytes(Record));
  // As every save of an acquisition file leaves it.
  SetDecimalSeparator(".");
  return Dialog.FileName;
}

TRunRecord RunRecordFromBytes(std::string Bytes, const std::string& szFileName) {
  // The same length and count checks as an open.
  const TAcqFile file = TAcqFile::FromBytes(std::move(Bytes), szFileName);
  const std::string& b = file.Bytes();
  size_t nPos = 0;
  const auto nVersion = Get<int32_t>(b, nPos);
  if (nVersion <= 2)
    throw EAcqFileError(
        Message(QT_TRANSLATE_NOOP("Messages", "The file %1 is of an old format (version %2)."),
                {QuotedFileName(szFileName), std::to_string(nVersion)}));
  const auto N = Get<int32_t>(b, nPos);
  TRunRecord r;
  r.dTimeStep = Get<double>(b, nPos);
  Get<double>(b, nPos); // replaced, as an open replaces it
  r.nSerialNumber = Get<int32_t>(b, nPos);
  r.aAngle1.resize(size_t(N));
  r.aAngle2.resize(size_t(N));
  std::memcpy(r.aAngle1.data(), b.data() + nPos, size_t(N) * sizeof(double));
  std::memcpy(r.aAngle2.data(), b.data() + nPos + size_t(N) * sizeof(double),
              size_t(N) * sizeof(double));
  r.dTotalTime = AcqFileSpan(N, r.dTimeStep);
  return r;
}
