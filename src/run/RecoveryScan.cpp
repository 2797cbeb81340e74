#include "run/RecoveryScan.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"
#include "files/OpenSaveExport.h"
#include "files/RecoveryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The session's lock

std::unique_ptr<TSessionLock> TSessionLock::Take(const std::string& szSessionFolder,
                                                 int* nErrno) {
  const std::string path = (fs::path(szSessionFolder) / recovery::LOCK_NAME).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0 && (errno == EROFS || errno == EACCES))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  // A read-only folder without a lock: no program runs in it; the folder
  // itself is locked, so that two programs do not both take its copies.
  if (fd < 0 && errno == ENOENT)
    fd = ::open(szSessionFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (nErrno) *nErrno = errno ? errno : EIO;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (nErrno) *nErrno = (e == EWOULDBLOCK) ? 0 : e;
    return nullptr;
  }
  if (nErrno) *nErrno = 0;
  return std::unique_ptr<TSessionLock>(new TSessionLock(path, fd));
}

TSessionLock::~TSessionLock() {
  Release(false);
}

void TSessionLock::Release(bool bRemove) {
  if (FFd < 0) return;
  if (bRemove) ::unlink(FPath.c_str());
  ::close(FFd); // releases the lock
  FFd = -1;
}

// ---------------------------------------------------------------------------
// The scan

namespace {

std::string Utf8Name(const fs::path& p) {
  return DisplayFileName(p.filename().string());
}

// The entries of a folder; one that cannot be looked at is named in Skipped.
struct TEntry {
  fs::path Path;
  bool bDirectory = false;
  bool bRegular = false;
};
std::vector<TEntry> Entries(const fs::path& Dir, std::vector<std::string>& Skipped) {
  std::vector<TEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(Dir, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory)
      Skipped.push_back(QuotedFileName(Dir.string()) + ": " + ec.message());
    return entries;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      Skipped.push_back(QuotedFileName(Dir.string()) + ": " + ec.message());
      break;
    }
    TEntry e{it->path()};
    std::error_code st;
    const fs::file_status status = it->status(st); // through a symbolic link
    if (st) {
      Skipped.push_back(QuotedFileName(e.Path.string()) + ": " + st.message());
      continue;
    }
    e.bDirectory = fs::is_directory(status);
    e.bRegular = fs::is_regular_file(status);
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(),
            [](const TEntry& a, const TEntry& b) { return a.Path < b.Path; });
  return entries;
}

// The run's length from a whole copy's header, checked as an open checks it.
double WholeCopyLength(const std::string& szPath) {
  TReadFile file(szPath);
  const std::string head = file.Read(ACQ_HEADER_SIZE);
  CheckAcqLayout(head, file.Size(), szPath);
  int32_t nVersion, N;
  double dStep;
  std::memcpy(&nVersion, head.data(), 4);
  if (nVersion <= 2)
    throw EAcqFileError(
        Message(QT_TRANSLATE_NOOP("Messages", "The file %1 is of an old format (version %2)."),
                {QuotedFileName(szPath), std::to_string(nVersion)}));
  std::memcpy(&N, head.data() + 4, 4);
  std::memcpy(&dStep, head.data() + 8, 8);
  return std::max(N - 1, 0) * dStep;
}

// A session folder made or locked a moment ago: a program starting may not
// have taken its lock yet, so an empty one is not removed as dead.
bool JustMade(const fs::path& Dir) {
  const auto now = std::chrono::file_clock::now();
  for (const fs::path& p : {Dir, Dir / recovery::LOCK_NAME}) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (!ec && t > now - NEW_SESSION_AGE && t < now + NEW_SESSION_AGE) return true;
  }
  return false;
}

} // namespace

TLeftovers ScanRecoveryFolder(const std::string& szFolder, const std::string& szOwnSession) {
  TLeftovers found;
  if (szFolder.empty()) return found;
  std::vector<fs::path> sessions;
  for (const TEntry& e : Entries(szFolder, found.Skipped))
    if (e.bDirectory && e.Path.filename().string().starts_with(recovery::SESSION_PREFIX) &&
        (szOwnSession.empty() || e.Path != fs::path(szOwnSession)))
      sessions.push_back(e.Path);

  const fs::path damaged = fs::path(szFolder) / recovery::DAMAGED;
  for (const fs::path& dir : sessions) {
    // Before the lock is taken, which may make its file.
    const bool bJustMade = JustMade(dir);
    int nErrno = 0;
    std::shared_ptr<TSessionLock> lock = TSessionLock::Take(dir.string(), &nErrno);
    if (!lock) {
      if (nErrno != 0) // nobody holds it, but it cannot be had
        found.Skipped.push_back(QuotedFileName(dir.string()) + ": " + std::strerror(nErrno));
      continue; // else its program is running
    }
    const bool bWritable = ::access(dir.c_str(), W_OK) == 0;
    auto putAside = [&](const fs::path& file, const std::string& szReason) {
      std::error_code mv;
      fs::path to;
      if (bWritable) {
        fs::create_directories(damaged, mv);
        to = recovery::AsidePath(damaged, file);
        if (!mv) fs::rename(file, to, mv);
      }
      found.Damaged.push_back(
          {Utf8Name(file), szReason, (!bWritable || mv) ? file.string() : to.string()});
    };

    std::vector<TEntry> files = Entries(dir, found.Skipped);
    // A writer killed between its write and its rename left the whole copy
    // under its temporary name: a complete one is the copy (the latest one).
    for (const TEntry& e : files) {
      const std::string name = e.Path.filename().string();
      const std::string copyName = recovery::CopyNameOfTemporary(name);
      if (!e.bRegular || copyName.empty()) continue;
      try {
        WholeCopyLength(e.Path.string());
      } catch (const std::exception& ex) {
        putAside(e.Path, Message(QT_TRANSLATE_NOOP("Messages",
                                                   "a copy whose writing was not finished (%1)"),
                                 {ex.what()}));
        continue;
      }
      // Put in place; where that cannot be, read under its temporary name.
      std::error_code mv;
      if (bWritable) fs::rename(e.Path, dir / copyName, mv);
    }
    files = Entries(dir, found.Skipped);

    std::vector<TRecoveryCopy> copies;
    std::map<std::string, bool> whole; // the stems of the whole copies read
    for (const bool bGrowing : {false, true}) {
      for (const TEntry& e : files) {
        const std::string name = e.Path.filename().string();
        if (!e.bRegular) continue;
        const std::string temporary = recovery::CopyNameOfTemporary(name);
        if (bGrowing ? !recovery::IsGrowingName(name)
                     : !(name.ends_with(recovery::COPY_EXT) || !temporary.empty()))
          continue;
        TRecoveryCopy copy;
        copy.szPath = e.Path.string();
        if (!recovery::ParseCopyName(temporary.empty() ? name : temporary, copy.nRun,
                                     copy.tStart)) {
          std::error_code t;
          const auto written = fs::last_write_time(e.Path, t);
          copy.tStart = t ? QDateTime::currentDateTime()
                          : QDateTime::fromSecsSinceEpoch(
                                std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::file_clock::to_sys(written).time_since_epoch())
                                    .count());
        }
        const std::string stem = e.Path.stem().string();
        if (bGrowing && whole.count(stem)) {
          // Its run's whole copy was written after it: it holds nothing more.
          std::error_code rm;
          if (bWritable) fs::remove(e.Path, rm);
          continue;
        }
        try {
          if (bGrowing) {
            const recovery::TGrowingHeader h = recovery::ReadGrowingHead(copy.szPath);
            // A run's duration is its samples times the step, wherever it is shown.
            copy.dLength = h.nSamples * h.dTimeStep;
            copy.dRequested = h.dRequestedTime > 0 ? h.dRequestedTime : copy.dLength;
          } else {
            copy.dLength = WholeCopyLength(copy.szPath);
            whole[stem] = true;
          }
          copies.push_back(std::move(copy));
        } catch (const std::exception& ex) {
          putAside(e.Path, ex.what());
        }
      }
    }
    if (copies.empty()) {
      if (bWritable) RemoveOrphanParameters(dir.string());
      lock->Release(bWritable && !bJustMade);
      std::error_code rm;
      if (!bJustMade) fs::remove(dir, rm); // only when empty
      continue;
    }
    std::stable_sort(
        copies.begin(), copies.end(),
        [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.nRun < b.nRun; });
    for (TRecoveryCopy& c : copies)
      found.Copies.push_back(std::move(c));
    if (!bWritable) found.ReadOnly.push_back(dir.string());
    found.Sessions.push_back(dir.string());
    found.Locks.push_back(std::move(lock));
  }
  return found;
}

TRunRecord ReadRecoveryCopy(const TRecoveryCopy& Copy) {
  if (recovery::IsGrowingName(fs::path(Copy.szPath).filename().string()))
    return RunRecordFromBytes(recovery::ReadGrowingCopy(Copy.szPath).AcqBytes, Copy.szPath);
  return RunRecordFromBytes(ReadWholeFile(Copy.szPath), Copy.szPath);
}
