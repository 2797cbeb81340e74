#include "run/RecoveryStore.h"

#include "acquisition/Global.h"
#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string szFolderSet;

const char* const kLockName = "session.lock";
const char* const kStampFormat = "yyyyMMdd-HHmmss";

std::string CopyName(int32_t nRun, const QDateTime& tStart) {
  return "run-" + std::to_string(nRun) + "-" + tStart.toString(kStampFormat).toStdString() + ".vlx";
}

// Run number and start time from a copy's name; the file's time when the name
// does not tell.
void ParseCopyName(const fs::path& Path, TRecoveryCopy& Copy) {
  static const QRegularExpression re(QStringLiteral("^run-(\\d+)-(\\d{8}-\\d{6})\\.vlx$"));
  const auto m = re.match(QString::fromStdString(Path.filename().string()));
  if (m.hasMatch()) {
    Copy.nRun = m.captured(1).toInt();
    Copy.tStart = QDateTime::fromString(m.captured(2), QString::fromLatin1(kStampFormat));
  }
  if (!Copy.tStart.isValid())
    Copy.tStart = QFileInfo(QString::fromStdString(Path.string())).lastModified();
}

// A free name in Dir for Name, "-2", "-3", ... before the extension when taken.
fs::path FreePath(const fs::path& Dir, const std::string& Name) {
  fs::path p = Dir / Name;
  std::error_code ec;
  for (int k = 2; fs::exists(p, ec); ++k)
    p = Dir / (fs::path(Name).stem().string() + "-" + std::to_string(k) +
               fs::path(Name).extension().string());
  return p;
}

std::string ErrorText(const std::error_code& ec) {
  return ec.message();
}

} // namespace

std::string RecoveryFolder() {
  if (!szFolderSet.empty()) return szFolderSet;
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (data.isEmpty()) return {};
  return (fs::path(data.toStdString()) / "recovery").string();
}

void SetRecoveryFolder(const std::string& szFolder) {
  szFolderSet = szFolder;
}

TRecoveryStore::TRecoveryStore(std::string szFolder) : FFolder(std::move(szFolder)) {
  if (FFolder.empty()) {
    FErrors.push_back(Message(QT_TRANSLATE_NOOP(
        "Messages", "No folder for recovery copies was found; runs are kept in memory only.")));
  } else {
    const std::string name = "session-" +
                             QDateTime::currentDateTime().toString(kStampFormat).toStdString() +
                             "-" + std::to_string(QCoreApplication::applicationPid());
    const fs::path session = FreePath(FFolder, name);
    std::error_code ec;
    fs::create_directories(session, ec);
    FLock = std::make_unique<QLockFile>(QString::fromStdString((session / kLockName).string()));
    FLock->setStaleLockTime(0);
    if (ec || !FLock->tryLock(0)) {
      FErrors.push_back(
          ec ? Message(QT_TRANSLATE_NOOP("Messages", "The recovery folder %1 cannot be used: %2; "
                                                     "runs are kept in memory only."),
                       {QuotedFileName(session.string()), ErrorText(ec)})
             : Message(QT_TRANSLATE_NOOP("Messages", "The recovery folder %1 cannot be used; runs "
                                                     "are kept in memory only."),
                       {QuotedFileName(session.string())}));
      FLock.reset();
    } else {
      FSession = session.string();
    }
  }
  FWorker = std::thread([this] { Work(); });
}

TRecoveryStore::~TRecoveryStore() {
  Hold(false);
  Flush();
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  FWorker.join();
  if (FSession.empty()) return;
  FLock->unlock();
  // Only an empty folder is removed: copies left are offered at the next start.
  std::error_code ec;
  fs::remove(FSession, ec);
}

// ---------------------------------------------------------------------------
// Copies left by earlier sessions

TLeftovers TRecoveryStore::FindLeftovers() {
  TLeftovers found;
  if (FFolder.empty()) return found;
  std::error_code ec;
  std::vector<fs::path> sessions;
  for (const auto& e : fs::directory_iterator(FFolder, ec))
    if (e.is_directory() && e.path().filename().string().starts_with("session-") &&
        e.path() != fs::path(FSession))
      sessions.push_back(e.path());
  std::sort(sessions.begin(), sessions.end());

  const fs::path damaged = fs::path(FFolder) / "damaged";
  for (const fs::path& dir : sessions) {
    auto lock = std::make_shared<QLockFile>(QString::fromStdString((dir / kLockName).string()));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue; // its program is running
    std::vector<TRecoveryCopy> copies;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().filename() != kLockName) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string szReason;
      if (file.extension() == ".vlx") {
        try {
          TRecoveryCopy copy;
          copy.szPath = file.string();
          copy.Record = std::make_shared<const TRunRecord>(
              RunRecordFromBytes(ReadWholeFile(copy.szPath), copy.szPath));
          ParseCopyName(file, copy);
          copies.push_back(std::move(copy));
          continue;
        } catch (const std::exception& e) {
          szReason = e.what();
        }
      } else {
        // The temporary file of a write the program did not finish.
        szReason = Message(QT_TRANSLATE_NOOP("Messages", "a copy whose writing was not finished"));
      }
      // Kept aside, never removed: the user is told where.
      std::error_code mv;
      fs::create_directories(damaged, mv);
      const fs::path to =
          FreePath(damaged, dir.filename().string() + "-" + file.filename().string());
      if (!mv) fs::rename(file, to, mv);
      found.Damaged.push_back(
          {file.filename().string(), szReason, mv ? file.string() : to.string()});
    }
    if (copies.empty()) {
      lock->unlock();
      fs::remove(dir, ec); // only when empty
      continue;
    }
    std::stable_sort(
        copies.begin(), copies.end(),
        [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.nRun < b.nRun; });
    for (TRecoveryCopy& c : copies)
      found.Copies.push_back(std::move(c));
    found.Sessions.push_back(dir.string());
    found.Locks.push_back(std::move(lock));
  }
  return found;
}

std::vector<TRecoveryCopy> TRecoveryStore::Recover(TLeftovers& Leftovers, int32_t nFirstRun) {
  std::vector<TRecoveryCopy> runs;
  int32_t n = nFirstRun;
  for (const TRecoveryCopy& c : Leftovers.Copies) {
    TRecoveryCopy run = c;
    run.nRun = n++;
    if (!FSession.empty()) {
      const fs::path to = FreePath(FSession, CopyName(run.nRun, run.tStart));
      std::error_code ec;
      fs::rename(c.szPath, to, ec);
      if (ec) {
        std::lock_guard lock(FMutex);
        FErrors.push_back("The recovery copy \"" + c.szPath + "\" could not be moved to \"" +
                          FSession + "\": " + ErrorText(ec));
      } else {
        run.szPath = to.string();
      }
    }
    FPaths[run.nRun] = run.szPath;
    {
      std::lock_guard lock(FMutex);
      FWritten.insert(run.nRun);
    }
    runs.push_back(std::move(run));
  }
  Leftovers.Copies.clear();
  Later(Leftovers);
  return runs;
}

void TRecoveryStore::DiscardLeftovers(TLeftovers& Leftovers) {
  for (const TRecoveryCopy& c : Leftovers.Copies) {
    std::error_code ec;
    fs::create_directories(fs::path(FFolder) / "discarded", ec);
    fs::rename(c.szPath, DiscardedPath(c.szPath), ec);
    if (ec) {
      std::lock_guard lock(FMutex);
      FErrors.push_back("The recovery copy \"" + c.szPath +
                        "\" could not be moved aside: " + ErrorText(ec));
    }
  }
  Leftovers.Copies.clear();
  Later(Leftovers);
  Push({TJobKind::jkTrim, 0, {}, {}});
}

void TRecoveryStore::Later(TLeftovers& Leftovers) {
  for (const auto& lock : Leftovers.Locks)
    lock->unlock();
  // Sessions whose copies all went are removed; the others stay, unlocked.
  for (const std::string& dir : Leftovers.Sessions) {
    std::error_code ec;
    fs::remove(dir, ec);
  }
  Leftovers.Locks.clear();
  Leftovers.Sessions.clear();
}

// ---------------------------------------------------------------------------
// This session's copies

void TRecoveryStore::Write(int32_t nRun, const QDateTime& tStart,
                           std::shared_ptr<const TRunRecord> Record) {
  auto it = FPaths.find(nRun);
  if (it == FPaths.end()) {
    if (FSession.empty()) return;
    it = FPaths.emplace(nRun, (fs::path(FSession) / CopyName(nRun, tStart)).string()).first;
  }
  Push({TJobKind::jkWrite, nRun, it->second, std::move(Record)});
}

void TRecoveryStore::Remove(int32_t nRun) {
  auto it = FPaths.find(nRun);
  if (it == FPaths.end()) return;
  Push({TJobKind::jkRemove, nRun, it->second, {}});
  FPaths.erase(it);
}

void TRecoveryStore::Discard(int32_t nRun) {
  auto it = FPaths.find(nRun);
  if (it == FPaths.end()) return;
  Push({TJobKind::jkDiscard, nRun, it->second, {}});
  FPaths.erase(it);
}

bool TRecoveryStore::OnDisk(int32_t nRun) const {
  std::lock_guard lock(FMutex);
  auto p = FPendingWrites.find(nRun);
  return (p == FPendingWrites.end() || p->second == 0) && FWritten.count(nRun) &&
         !FFailed.count(nRun);
}

std::string TRecoveryStore::PathOf(int32_t nRun) const {
  auto it = FPaths.find(nRun);
  return it == FPaths.end() ? std::string() : it->second;
}

void TRecoveryStore::Flush() {
  std::unique_lock lock(FMutex);
  FIdle.wait(lock, [this] { return FQueue.empty() && !FBusy; });
}

std::vector<std::string> TRecoveryStore::TakeErrors() {
  std::lock_guard lock(FMutex);
  return std::exchange(FErrors, {});
}

void TRecoveryStore::SetOnDone(std::function<void()> OnDone) {
  std::lock_guard lock(FMutex);
  FOnDone = std::move(OnDone);
}

void TRecoveryStore::SetBound(uint64_t nBytes) {
  std::lock_guard lock(FMutex);
  FBound = nBytes;
}

void TRecoveryStore::Hold(bool bHeld) {
  {
    std::lock_guard lock(FMutex);
    FHeld = bHeld;
  }
  FWake.notify_all();
}

void TRecoveryStore::Push(TJob Job) {
  {
    std::lock_guard lock(FMutex);
    if (Job.Kind == TJobKind::jkWrite) {
      // A newer copy of a run replaces one still waiting: only the latest is written.
      auto last = std::find_if(FQueue.rbegin(), FQueue.rend(),
                               [&](const TJob& j) { return j.nRun == Job.nRun; });
      if (last != FQueue.rend() && last->Kind == TJobKind::jkWrite) {
        last->Record = std::move(Job.Record);
        return;
      }
      ++FPendingWrites[Job.nRun];
    }
    FQueue.push_back(std::move(Job));
  }
  FWake.notify_all();
}

void TRecoveryStore::Work() {
  for (;;) {
    TJob job;
    std::function<void()> onDone;
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [this] { return FStop || (!FHeld && !FQueue.empty()); });
      if (FQueue.empty() || FHeld) return; // stopping
      job = std::move(FQueue.front());
      FQueue.pop_front();
      FBusy = true;
    }
    Execute(job);
    {
      std::lock_guard lock(FMutex);
      FBusy = false;
      onDone = FOnDone;
    }
    FIdle.notify_all();
    if (onDone) onDone();
  }
}

void TRecoveryStore::Execute(const TJob& Job) {
  std::string szError;
  std::error_code ec;
  switch (Job.Kind) {
  case TJobKind::jkWrite:
    try {
      WriteFileAtomic(Job.szPath, AcqFileBytes(*Job.Record));
    } catch (const std::exception& e) {
      szError = Message(
          QT_TRANSLATE_NOOP("Messages", "The recovery copy of run %1 could not be written: %2"),
          {std::to_string(Job.nRun), e.what()});
    }
    break;
  case TJobKind::jkRemove:
    fs::remove(Job.szPath, ec);
    if (ec)
      szError =
          Message(QT_TRANSLATE_NOOP("Messages", "The recovery copy %1 could not be removed: %2"),
                  {QuotedFileName(Job.szPath), ErrorText(ec)});
    break;
  case TJobKind::jkDiscard:
    if (fs::exists(Job.szPath, ec)) {
      fs::create_directories(fs::path(FFolder) / "discarded", ec);
      fs::rename(Job.szPath, DiscardedPath(Job.szPath), ec);
      if (ec)
        szError = Message(
            QT_TRANSLATE_NOOP("Messages", "The recovery copy %1 could not be moved aside: %2"),
            {QuotedFileName(Job.szPath), ErrorText(ec)});
    }
    TrimDiscarded();
    break;
  case TJobKind::jkTrim:
    TrimDiscarded();
    break;
  }
  std::lock_guard lock(FMutex);
  if (Job.Kind == TJobKind::jkWrite) {
    --FPendingWrites[Job.nRun];
    if (szError.empty()) {
      FWritten.insert(Job.nRun);
      FFailed.erase(Job.nRun);
    } else {
      FFailed.insert(Job.nRun);
    }
  }
  if (!szError.empty()) FErrors.push_back(szError);
}

std::string TRecoveryStore::DiscardedPath(const std::string& szPath) const {
  const fs::path p(szPath);
  return FreePath(fs::path(FFolder) / "discarded",
                  p.parent_path().filename().string() + "-" + p.filename().string())
      .string();
}

void TRecoveryStore::TrimDiscarded() {
  uint64_t nBound;
  {
    std::lock_guard lock(FMutex);
    nBound = FBound;
  }
  std::error_code ec;
  uint64_t nTotal = 0;
  for (auto it = fs::recursive_directory_iterator(FFolder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code sz;
    if (it->is_regular_file(sz)) nTotal += it->file_size(sz);
  }
  if (nTotal <= nBound) return;
  struct TFile {
    fs::file_time_type tWritten;
    fs::path Path;
    uint64_t nSize;
  };
  std::vector<TFile> discarded;
  for (const auto& e : fs::directory_iterator(fs::path(FFolder) / "discarded", ec)) {
    std::error_code st;
    if (e.is_regular_file(st))
      discarded.push_back({e.last_write_time(st), e.path(), e.file_size(st)});
  }
  std::sort(discarded.begin(), discarded.end(), [](const TFile& a, const TFile& b) {
    return a.tWritten != b.tWritten ? a.tWritten < b.tWritten : a.Path < b.Path;
  });
  for (const TFile& f : discarded) {
    if (nTotal <= nBound) break;
    if (fs::remove(f.Path, ec)) nTotal -= std::min(nTotal, f.nSize);
  }
}
