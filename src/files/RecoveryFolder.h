#pragma once
// The recovery folder's layout and the bytes of its copies.
//
//   FOLDER/session-DATE-TIME-PID/  one per running program: its lock, held while
//                                  it runs, and a copy of each run not saved
//   FOLDER/discarded/              copies of runs the user discarded; the
//                                  oldest are removed first once the folder
//                                  passes its bound
//   FOLDER/damaged/                copies found damaged at start-up
//
// A run's copy is an acquisition file, run-N-DATE-TIME.vlx, written whole at
// the run's end. While the run records, its copy grows instead:
// run-N-DATE-TIME.vlxpart, the samples appended as they come, each pair of
// angles one after the other, behind a header whose sample count is written
// only once the samples it counts are in the file. A kill at any moment leaves
// a valid copy; it converts to the acquisition file of the samples it counts.
//
// Growing copy (little-endian, no padding):
//   0   8   "VLXPART1"
//   8   4   samples written n (int32)
//   12  4   serial number of the board (int32)
//   16  8   time step, s
//   24  8   total time the run was asked for, s
//   32  16n angle 1 and angle 2 of sample 0, then of sample 1, ...
// Bytes past the n samples are an append the program did not finish.

#include <QDateTime>

#include <cstddef>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The recovery folder: the one set, else <application data>/recovery
// (QStandardPaths::AppDataLocation).
std::string RecoveryFolder();
// Sets the recovery folder of the stores made afterwards; empty restores the
// default.
void SetRecoveryFolder(const std::string& szFolder);

namespace recovery {

inline constexpr char LOCK_NAME[] = "session.lock";
inline constexpr char DISCARDED[] = "discarded";
inline constexpr char DAMAGED[] = "damaged";
inline constexpr char SESSION_PREFIX[] = "session-";
inline constexpr char COPY_EXT[] = ".vlx";
inline constexpr char GROWING_EXT[] = ".vlxpart";

// session-DATE-TIME-PID
std::string SessionName(const QDateTime& tNow, int64_t nPid);
// run-N-DATE-TIME.vlx, and its growing copy's name.
std::string CopyName(int32_t nRun, const QDateTime& tStart);
std::string GrowingName(int32_t nRun, const QDateTime& tStart);
// The growing copy beside a copy's path, and back.
std::string GrowingPathOf(const std::string& szCopyPath);
// Run number and start time from a copy's name (either kind); false when the
// name does not tell them.
bool ParseCopyName(const std::string& szName, int32_t& nRun, QDateTime& tStart);
// Whether a file name is one the program writes into a session folder: a
// copy, a growing copy, or the temporary of a copy being written.
bool IsCopyName(const std::string& szName);
bool IsGrowingName(const std::string& szName);
// The temporary file the checked writer leaves beside szName when killed
// before its rename (".NAME.NNN.tmp"); the copy's own name, else empty.
std::string CopyNameOfTemporary(const std::string& szName);
// Where a file of a session goes in discarded/ or damaged/: the session's
// name before its own, "-2", "-3", ... when taken.
std::filesystem::path AsidePath(const std::filesystem::path& Dir, const std::filesystem::path& File);
// A free name in Dir for Name, "-2", "-3", ... before the extension when taken.
std::filesystem::path FreePath(const std::filesystem::path& Dir, const std::string& Name);

// ---------------------------------------------------------------------------
// The growing copy

inline constexpr size_t GROWING_HEADER_SIZE = 32;

struct TGrowingHeader {
  int32_t nSamples = 0;
  int32_t nSerialNumber = 0;
  double dTimeStep = 0.01;
  double dRequestedTime = 0;
};

// The header's bytes.
std::string GrowingHeaderBytes(const TGrowingHeader& Header);

// A growing copy open for appending, on a file descriptor of its own. Every
// failure throws EInOutError naming the file; the copy on disk then still
// holds what its header counts, and a later Append writes from there.
class TGrowingWriter {
public:
  // Creates (or empties) the file with a header counting no sample.
  TGrowingWriter(std::string szPath, const TGrowingHeader& Header);
  ~TGrowingWriter();
  TGrowingWriter(const TGrowingWriter&) = delete;
  TGrowingWriter& operator=(const TGrowingWriter&) = delete;

  // Appends samples nFirst, nFirst + 1, ... (nFirst at most the count
  // written: a sample already there is written again), synced, then the
  // header's count.
  void Append(int32_t nFirst, const std::vector<double>& aAngle1, const std::vector<double>& aAngle2);
  int32_t Samples() const { return FHeader.nSamples; }
  const std::string& Path() const { return FPath; }

private:
  [[noreturn]] void Fail(int nErrno) const;
  void WriteAt(const std::string& Bytes, uint64_t nOffset) const;
  std::string FPath;
  TGrowingHeader FHeader;
  int FFd = -1;
};

// A growing copy read back: its header, and the acquisition file of its
// samples as a run of that many samples is saved (the samples, then the
// run's unwritten trailing point; the total time is the last sample's).
struct TGrowingCopy {
  TGrowingHeader Header;
  std::string AcqBytes;
};
// Checks the header and the length before reading the samples; throws
// EAcqFileError naming the file for a copy that is not one, holds no sample
// or is shorter than its header counts.
TGrowingCopy ReadGrowingCopy(const std::string& szPath);
// The same checks, on the header and the length only.
TGrowingHeader ReadGrowingHead(const std::string& szPath);

} // namespace recovery
