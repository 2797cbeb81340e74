#include "base/CheckedFile.h"

#include "base/FileNames.h"
#include "base/Message.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <string_view>

namespace {

// Writers may run on worker threads (the recovery copies), hence the lock.
std::mutex gFaultLock;
std::atomic<bool> bFaultSet{false};
std::optional<TWriteFault> gFault;
uint64_t gWrittenSinceFault = 0;
int gStruck = 0;

// The fault set for writes to this file, if any.
std::optional<TWriteFault> FaultFor(const std::string& szFileName) {
  if (!bFaultSet.load(std::memory_order_relaxed)) return std::nullopt;
  std::lock_guard lock(gFaultLock);
  if (!gFault || (!gFault->szFileName.empty() && gFault->szFileName != szFileName))
    return std::nullopt;
  return gFault;
}

std::string ErrnoText(int nErrno) {
  if (nErrno == 0) nErrno = EIO;
  return std::strerror(nErrno);
}

std::string FolderOf(const std::string& szPath) {
  const size_t nSlash = szPath.find_last_of('/');
  if (nSlash == std::string::npos) return ".";
  if (nSlash == 0) return "/";
  return szPath.substr(0, nSlash);
}

std::string BaseOf(const std::string& szPath) {
  const size_t nSlash = szPath.find_last_of('/');
  return nSlash == std::string::npos ? szPath : szPath.substr(nSlash + 1);
}

// What a file that is not a regular file is, in words.
std::string KindOf(mode_t nMode) {
  if (S_ISDIR(nMode)) return Message(QT_TRANSLATE_NOOP("Messages", "it is a folder, not a file"));
  if (S_ISFIFO(nMode))
    return Message(QT_TRANSLATE_NOOP("Messages", "it is a pipe (FIFO), not a regular file"));
  if (S_ISCHR(nMode) || S_ISBLK(nMode))
    return Message(QT_TRANSLATE_NOOP("Messages", "it is a device, not a regular file"));
  if (S_ISSOCK(nMode))
    return Message(QT_TRANSLATE_NOOP("Messages", "it is a socket, not a regular file"));
  return Message(QT_TRANSLATE_NOOP("Messages", "it is not a regular file"));
}

TWriteStep StepOf(const TWriteFault& Fault) {
  return Fault.bOnSync ? TWriteStep::wsSync : Fault.Step;
}

// The fault that strikes this step of this file now, counted as struck.
std::optional<int> Strikes(const std::string& szFileName, TWriteStep Step) {
  const std::optional<TWriteFault> fault = FaultFor(szFileName);
  if (!fault || StepOf(*fault) != Step) return std::nullopt;
  std::lock_guard lock(gFaultLock);
  ++gStruck;
  return fault->nErrno;
}

// The writer's system calls: a test's fault strikes here, in place of the call.
ssize_t WriteSome(const std::string& szFileName, int fd, const char* p, size_t n) {
  if (const std::optional<TWriteFault> fault = FaultFor(szFileName);
      fault && StepOf(*fault) == TWriteStep::wsWrite) {
    std::lock_guard lock(gFaultLock);
    const uint64_t nLeft =
        fault->nAfterBytes > gWrittenSinceFault ? fault->nAfterBytes - gWrittenSinceFault : 0;
    if (nLeft == 0) {
      ++gStruck;
      errno = fault->nErrno;
      return -1;
    }
    n = size_t(std::min<uint64_t>(n, nLeft));
    const ssize_t r = ::write(fd, p, n);
    if (r > 0) gWrittenSinceFault += uint64_t(r);
    return r;
  }
  return ::write(fd, p, n);
}

int SyncFile(const std::string& szFileName, int fd) {
  if (const auto nErrno = Strikes(szFileName, TWriteStep::wsSync)) {
    errno = *nErrno;
    return -1;
  }
  return ::fsync(fd);
}

// The descriptor is closed whatever the result, as close(2) leaves it on Linux.
int CloseFile(const std::string& szFileName, int fd) {
  if (const auto nErrno = Strikes(szFileName, TWriteStep::wsClose)) {
    ::close(fd);
    errno = *nErrno;
    return -1;
  }
  return ::close(fd);
}

int RenameFile(const std::string& szFileName, const std::string& szFrom, const std::string& szTo) {
  if (const auto nErrno = Strikes(szFileName, TWriteStep::wsRename)) {
    errno = *nErrno;
    return -1;
  }
  return ::rename(szFrom.c_str(), szTo.c_str());
}

int SyncFolder(const std::string& szFileName, int fd) {
  if (const auto nErrno = Strikes(szFileName, TWriteStep::wsFolderSync)) {
    errno = *nErrno;
    return -1;
  }
  return ::fsync(fd);
}

void CloseQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The temporaries this writer names ".NAME.DIGITS.tmp" that a killed program left in szFolder,
// for NAME szBase itself or any acquisition file (.vlx): removed. A writer holds a lock on its
// temporary from its creation on, so one still being written is left alone, and so is one made
// in the last seconds (between its creation and its lock).
void RemoveLeftoverTemporaries(const std::string& szFolder, const std::string& szBase) {
  DIR* dir = ::opendir(szFolder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  const time_t tNow = ::time(nullptr);
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(".tmp")) continue;
    const std::string_view middle = name.substr(1, name.size() - 5);
    const size_t nDot = middle.find_last_of('.');
    if (nDot == std::string_view::npos || nDot == 0) continue;
    const std::string_view digits = middle.substr(nDot + 1), stem = middle.substr(0, nDot);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    if (stem != szBase && !(stem.size() > 4 && stem.ends_with(".vlx"))) continue;
    struct stat st {};
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        tNow - st.st_mtime < 5)
      continue;
    const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

} // namespace

TAtomicFile::TAtomicFile(std::string szFileName)
    : FFileName(std::move(szFileName)), FTarget(FFileName) {
  auto refuse = [&](const std::string& szWhy) {
    throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot write the file %1: %2."),
                              {QuotedFileName(FFileName), szWhy}));
  };
  if (FFileName.empty()) refuse(Message(QT_TRANSLATE_NOOP("Messages", "no file name was given")));
  // A symbolic link stays a link: the file it leads to is replaced.
  struct stat st {};
  if (::lstat(FTarget.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* szReal = ::realpath(FTarget.c_str(), nullptr)) {
      FTarget = szReal;
      std::free(szReal);
    }
  }
  if (::stat(FTarget.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) refuse(KindOf(st.st_mode));
    if (::access(FTarget.c_str(), W_OK) != 0) refuse(ErrnoText(errno));
    bTargetExisted = true;
  }
  const std::string szFolder = FolderOf(FTarget);
  // Hidden beside the target, short enough for any name the target may have.
  const std::string szBase = BaseOf(FTarget).substr(0, 200);
  // What a killed save or export left here goes first (it may be what fills the disk).
  RemoveLeftoverTemporaries(szFolder, szBase);
  std::random_device rd;
  std::mt19937_64 random(rd());
  int nErrno = 0;
  for (int nTry = 0; nTry < 100 && FFd < 0; ++nTry) {
    FTempName = szFolder + "/." + szBase + "." + std::to_string(random() % 1000000000) + ".tmp";
    FFd = ::open(FTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    nErrno = errno;
    if (FFd < 0 && nErrno != EEXIST) break;
  }
  // Held while it is written: the temporary is not taken for a killed writer's.
  if (FFd >= 0) ::flock(FFd, LOCK_EX | LOCK_NB);
  if (FFd < 0) {
    FTempName.clear();
    if (nErrno == ENOENT)
      refuse(Message(QT_TRANSLATE_NOOP("Messages", "the folder %1 does not exist"),
                     {QuotedFileName(szFolder)}));
    refuse(ErrnoText(nErrno));
  }
  // A replaced file keeps its permissions and, where allowed, its owner.
  if (bTargetExisted) {
    ::fchmod(FFd, st.st_mode & 07777);
    if (::fchown(FFd, st.st_uid, st.st_gid) != 0) {
      // Not allowed for other users' files; the permissions are what matters.
    }
  }
}

TAtomicFile::~TAtomicFile() {
  Cancel();
}

void TAtomicFile::Cancel() noexcept {
  CloseQuietly(FFd);
  if (!FTempName.empty()) ::unlink(FTempName.c_str());
  FTempName.clear();
}

void TAtomicFile::Fail(bool bReplace, int nErrno) {
  Cancel();
  const std::string szFirst =
      bReplace ? Message(QT_TRANSLATE_NOOP("Messages", "Cannot replace the file %1: %2."),
                         {QuotedFileName(FFileName), ErrnoText(nErrno)})
               : Message(QT_TRANSLATE_NOOP("Messages", "Cannot write the file %1: %2."),
                         {QuotedFileName(FFileName), ErrnoText(nErrno)});
  throw EInOutError(szFirst + " " +
                    (bTargetExisted
                         ? Message(QT_TRANSLATE_NOOP("Messages", "The file was left as it was."))
                         : Message(QT_TRANSLATE_NOOP("Messages", "No file was written."))));
}

void TAtomicFile::Write(std::string_view Bytes) {
  if (FTempName.empty()) throw std::logic_error("TAtomicFile::Write after Commit or Cancel");
  const char* p = Bytes.data();
  size_t nLeft = Bytes.size();
  while (nLeft > 0) {
    const ssize_t r = WriteSome(FFileName, FFd, p, nLeft);
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(false, errno);
    }
    if (r == 0) Fail(false, ENOSPC); // no progress on a regular file: nowhere to put it
    p += r;
    nLeft -= size_t(r);
  }
}

void TAtomicFile::Commit() {
  if (FTempName.empty()) throw std::logic_error("TAtomicFile::Commit after Commit or Cancel");
  if (FFd < 0) {
    // A library wrote the temporary by name: open it again to sync it.
    FFd = ::open(FTempName.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (FFd < 0) Fail(false, errno);
  }
  // A full disk often shows only here: the data is not all on it until synced.
  if (SyncFile(FFileName, FFd) != 0) Fail(false, errno);
  const int fd = FFd;
  FFd = -1;
  if (CloseFile(FFileName, fd) != 0 && errno != EINTR) Fail(false, errno);
  if (RenameFile(FFileName, FTempName, FTarget) != 0) Fail(true, errno);
  FTempName.clear();
  // The rename itself on the disk. The file is in place by now: where a folder cannot be synced
  // (some file systems refuse it) it stays so, and no error is reported.
  const int dir = ::open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    SyncFolder(FFileName, dir);
    ::close(dir);
  }
}

void WriteFileAtomic(const std::string& szFileName, std::string_view Bytes) {
  TAtomicFile file(szFileName);
  file.Write(Bytes);
  file.Commit();
}

TReadFile::TReadFile(std::string szFileName) : FFileName(std::move(szFileName)) {
  // Non-blocking, so that a FIFO without a writer does not hang the open.
  FFd = ::open(FFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (FFd < 0)
    throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot open the file %1: %2."),
                              {QuotedFileName(FFileName), ErrnoText(errno)}));
  struct stat st {};
  if (::fstat(FFd, &st) != 0) {
    const int nErrno = errno;
    CloseQuietly(FFd);
    throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot open the file %1: %2."),
                              {QuotedFileName(FFileName), ErrnoText(nErrno)}));
  }
  if (!S_ISREG(st.st_mode)) {
    CloseQuietly(FFd);
    throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot open the file %1: %2."),
                              {QuotedFileName(FFileName), KindOf(st.st_mode)}));
  }
  FSize = uint64_t(st.st_size);
}

TReadFile::~TReadFile() {
  CloseQuietly(FFd);
}

std::string TReadFile::Read(uint64_t Count) {
  std::string out;
  // The file may have shrunk since it was opened; never more than it holds now.
  out.resize(size_t(std::min<uint64_t>(Count, FSize)));
  size_t nGot = 0;
  while (nGot < Count) {
    if (nGot == out.size()) {
      if (out.size() >= Count) break;
      out.resize(std::min<uint64_t>(Count, out.size() + 65536));
    }
    const ssize_t r = ::read(FFd, out.data() + nGot, out.size() - nGot);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(Message(QT_TRANSLATE_NOOP("Messages", "Cannot read the file %1: %2."),
                                {QuotedFileName(FFileName), ErrnoText(errno)}));
    }
    if (r == 0) break;
    nGot += size_t(r);
  }
  out.resize(nGot);
  return out;
}

std::string ReadWholeFile(const std::string& szFileName, uint64_t nMaxBytes) {
  TReadFile file(szFileName);
  if (file.Size() > nMaxBytes)
    throw EInOutError(Message(
        QT_TRANSLATE_NOOP(
            "Messages",
            "Cannot read the file %1: it is %2 bytes long, more than the %3 it may be."),
        {QuotedFileName(szFileName), std::to_string(file.Size()), std::to_string(nMaxBytes)}));
  // One byte more than allowed tells a file that grew meanwhile.
  std::string data = file.Read(nMaxBytes == UINT64_MAX ? nMaxBytes : nMaxBytes + 1);
  if (data.size() > nMaxBytes)
    throw EInOutError(Message(
        QT_TRANSLATE_NOOP("Messages",
                          "Cannot read the file %1: it is longer than the %2 bytes it may be."),
        {QuotedFileName(szFileName), std::to_string(nMaxBytes)}));
  return data;
}

void SetWriteFault(std::optional<TWriteFault> Fault) {
  std::lock_guard lock(gFaultLock);
  gFault = Fault;
  gWrittenSinceFault = 0;
  gStruck = 0;
  bFaultSet.store(Fault.has_value());
}

int WriteFaultsStruck() {
  std::lock_guard lock(gFaultLock);
  return gStruck;
}
