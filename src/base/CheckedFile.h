#pragma once
// The one writer of the program's files, and the reader of whole files.
//
// Replacing a file goes through a temporary file beside it: every write is
// checked, the data is synced to the disk, and only then is the temporary
// renamed over the target. Any failure removes the temporary and leaves the
// old file byte for byte, and the error names the file and the cause. File
// names are bytes, as the file system holds them (no text conversion). The
// temporary of a program killed while it wrote is removed at the next write
// into its folder.
// Plain POSIX, no Qt: the chart's image exports use it too.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// An input/output error; the message names the file and what went wrong.
class EInOutError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A new content of one file, written to a temporary file in the same folder
// and put in place by Commit. Destroyed without a Commit, it removes the
// temporary and the old file stays.
class TAtomicFile {
public:
  // Creates the temporary file; throws EInOutError when the target cannot be
  // written (missing or read-only folder, read-only file, a folder or a
  // device in its place).
  explicit TAtomicFile(std::string szFileName);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Appends bytes; a short or failed write throws (and cancels).
  void Write(std::string_view Bytes);
  // Syncs, closes and renames the temporary over the target; throws (and
  // cancels) on any failure.
  void Commit();
  // Removes the temporary; the target is left as it was.
  void Cancel() noexcept;

  const std::string& FileName() const { return FFileName; }
  // The temporary file, for a library that writes a file by name itself
  // (Write is then not used; Commit checks and syncs what it wrote).
  const std::string& TemporaryName() const { return FTempName; }

private:
  // bReplace: the rename failed, else a write or the sync.
  [[noreturn]] void Fail(bool bReplace, int nErrno);
  std::string FFileName; // as given, for messages
  std::string FTarget;   // the file replaced: the end of a symbolic link
  std::string FTempName;
  int FFd = -1;
  bool bTargetExisted = false;
};

// Writes the bytes as the whole new content of the file (created or replaced).
void WriteFileAtomic(const std::string& szFileName, std::string_view Bytes);

// Reads the whole file. Refuses at once what is not a regular file (a folder,
// a FIFO, a device), and a file longer than nMaxBytes.
std::string ReadWholeFile(const std::string& szFileName, uint64_t nMaxBytes = UINT64_MAX);

// An open regular file for reading, checked as ReadWholeFile checks it.
class TReadFile {
public:
  explicit TReadFile(std::string szFileName);
  ~TReadFile();
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;
  uint64_t Size() const { return FSize; }
  // Reads up to Count bytes at the current position; fewer only at the end.
  std::string Read(uint64_t Count);

private:
  std::string FFileName;
  int FFd = -1;
  uint64_t FSize = 0;
};

// The system calls of a file's replacement, in order; each can be made to fail by a test.
enum class TWriteStep { wsWrite, wsSync, wsClose, wsRename, wsFolderSync };

// Fault injection for tests, struck inside the writer's own calls: instead of the step's
// system call, the step fails with nErrno. For wsWrite, once nAfterBytes bytes have been
// written (counted over all files from the moment it is set) the next write fails; the other
// steps fail at their next call. With szFileName, only that file's steps (as named to the
// writer) fail. bOnSync: the same as Step wsSync.
struct TWriteFault {
  uint64_t nAfterBytes = 0;
  int nErrno = 28; // ENOSPC
  bool bOnSync = false;
  std::string szFileName;
  TWriteStep Step = TWriteStep::wsWrite;
};
void SetWriteFault(std::optional<TWriteFault> Fault);
// How often the fault set last has struck.
int WriteFaultsStruck();
