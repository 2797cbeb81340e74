/*
 * Keeps this program's session folder and its lock, maps each run number to its copy's path in
 * FPaths, and passes every write to the TRecoveryQueue. Searching for leftovers and recovering
 * them both run on the one thread FScan. That thread shares its results with the caller only
 * through members guarded by FScanMutex, and FScanGate wakes it when it is held. The caller picks
 * the results up with TakeLeftovers or TakeRecovered, which fold them into the caller-only members
 * FPaths, FErrors and the queue. When a session fails to start, the next try waits for a pause
 * that doubles after each failure.
 */
#include "run/RecoveryStore.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

TRecoveryStore::TRecoveryStore(std::string szFolder) : FFolder(std::move(szFolder)) {
  // The queue is made even without a folder, because OnDisk, Appended, Flush and the other
  // forwarding calls use FQueue without checking it.
  FQueue = std::make_unique<TRecoveryQueue>(FFolder);
  if (FFolder.empty())
    FErrors.push_back(Message(QT_TRANSLATE_NOOP(
        "Messages", "No folder for recovery copies was found; runs are kept in memory only.")));
  else
    Session();
}

TRecoveryStore::~TRecoveryStore() {
  // What a search still running finds is let go as it is, and a recovery stops
  // after the copy in hand: what is left is offered at the next start.
  CancelRecovery();
  // Cancelling and lifting the hold come before the join: a thread waiting on FScanGate would
  // otherwise never wake, and the join would block forever.
  HoldSearch(false);
  if (FScan.joinable()) FScan.join();
  // Leftovers found but never taken are destroyed here, and with them this store's share of those
  // sessions' locks.
  FFound.reset();
  FQueue.reset(); // writes what is still asked
  if (FSession.empty()) return;
  // Release(true) unlinks session.lock, so the remove below can succeed on a folder with no copies
  // left.
  FLock->Release(true);
  // Only an empty folder is removed: copies left are offered at the next start.
  std::error_code ec;
  fs::remove(FSession, ec);
}

bool TRecoveryStore::Session() {
  if (!FSession.empty()) return true;
  if (FFolder.empty()) return false;
  // Pauses go FIRST_RETRY, then twice it, then four times it, and so on up to LAST_RETRY. Calls
  // made before FNextTry fail at once without touching the disk.
  if (FSessionFailed && std::chrono::steady_clock::now() < FNextTry) return false;
  if (StartSession()) {
    // Set only on a success that follows failures, and handed out once by TakeWorkingAgain.
    if (FSessionFailed) FWorkingAgain = true;
    FSessionFailed = false;
    FPause = std::chrono::milliseconds(0);
    return true;
  }
  FPause = FPause.count() == 0 ? TRecoveryQueue::FIRST_RETRY
                               : std::min(FPause * 2, TRecoveryQueue::LAST_RETRY);
  FNextTry = std::chrono::steady_clock::now() + FPause;
  FSessionFailed = true;
  return false;
}

bool TRecoveryStore::StartSession() {
  const fs::path session = recovery::FreePath(
      FFolder, recovery::SessionName(QDateTime::currentDateTime(),
                                     QCoreApplication::applicationPid()));
  std::error_code ec;
  fs::create_directories(session, ec);
  int nErrno = 0;
  // A lock that cannot be had with nErrno 0 is held by someone else: there are at most 5 more
  // tries, 5 ms apart, about 25 ms in all. Any real error ends the tries at once.
  if (!ec) FLock = TSessionLock::Take(session.string(), &nErrno);
  // Held a moment by another program's scan of the folder, which leaves it alone.
  for (int k = 0; !ec && !FLock && nErrno == 0 && k < 5; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    FLock = TSessionLock::Take(session.string(), &nErrno);
  }
  if (!ec && FLock) {
    FSession = session.string();
    return true;
  }
  FLock.reset();
  // The folder made for this session is removed again after a failure; remove succeeds only on an
  // empty folder.
  if (!ec) fs::remove(session, ec);
  // Said once, until copies work again.
  if (!FSessionFailed)
    FErrors.push_back(Message(
        QT_TRANSLATE_NOOP("Messages", "The recovery folder %1 cannot be used: %2. Runs are kept "
                                      "in memory only; the folder is tried again at each copy."),
        {QuotedFileName(session.string()),
         ec ? ec.message() : std::string(std::strerror(nErrno ? nErrno : EIO))}));
  return false;
}

// ---------------------------------------------------------------------------
// Copies left by earlier sessions

TLeftovers TRecoveryStore::FindLeftovers() {
  // Passing FSession keeps this session's own copies out; while there is no session it is empty,
  // and every session in the folder is looked at.
  return ScanRecoveryFolder(FFolder, FSession);
}

void TRecoveryStore::FindLeftoversInBackground(std::function<void()> OnFound) {
  {
    std::lock_guard lock(FScanMutex);
    // A search is already running: this call's OnFound is dropped, and the running search's
    // callback reports its result.
    if (FScanning) return;
    FScanning = true;
    FFound.reset();
  }
  // FScan is shared with recovery, so a thread that has finished is joined before a new one is
  // stored. The join happens outside the mutex because the thread takes FScanMutex as it ends.
  if (FScan.joinable()) FScan.join();
  // The folder names are copied so the thread never reads FSession, which Session() may set on the
  // caller's thread.
  FScan = std::thread([this, szFolder = FFolder, szOwn = FSession, OnFound = std::move(OnFound)] {
    {
      std::unique_lock lock(FScanMutex);
      FScanGate.wait(lock, [this] { return !FScanHeld; });
    }
    TLeftovers found;
    try {
      found = ScanRecoveryFolder(szFolder, szOwn);
    } catch (const std::exception& e) {
      // What was not looked at stays where it is, said.
      found.Skipped.push_back(QuotedFileName(szFolder) + ": " + e.what());
    }
    {
      std::lock_guard lock(FScanMutex);
      FFound = std::move(found);
      FScanning = false;
    }
    // Called outside the mutex, so OnFound may call TakeLeftovers without deadlocking on the
    // non-recursive mutex.
    if (OnFound) OnFound();
  });
}

void TRecoveryStore::HoldSearch(bool bHeld) {
  {
    std::lock_guard lock(FScanMutex);
    FScanHeld = bHeld;
  }
  FScanGate.notify_all();
}

std::optional<TLeftovers> TRecoveryStore::TakeLeftovers() {
  std::lock_guard lock(FScanMutex);
  // Exchanging leaves FFound empty, so a second call returns nothing until the next search ends.
  return std::exchange(FFound, std::nullopt);
}

std::vector<TRecoveryCopy> TRecoveryStore::Recover(TLeftovers& Leftovers, int32_t nFirstRun) {
  // Leftovers is emptied at once and its locks go to the thread. After the join, TakeRecovered
  // sees bFinished, so every read error also lands in FErrors.
  RecoverInBackground(std::exchange(Leftovers, {}), nFirstRun, nullptr);
  if (FScan.joinable()) FScan.join();
  return TakeRecovered().Runs;
}

void TRecoveryStore::RecoverInBackground(TLeftovers Leftovers, int32_t nFirstRun,
                                         std::function<void()> OnProgress) {
  // The session's folder is the caller's: had (or tried again) here.
  const std::string szSession = Session() ? FSession : std::string();
  if (FScan.joinable()) FScan.join(); // the search that found them, ended
  {
    std::lock_guard lock(FScanMutex);
    FRecovering = true;
    FRecoverFinished = FRecoverCancel = false;
    FRecoverDone = 0;
    // FRecoverHeldAt is not reset here, so a hold set earlier still applies to this recovery.
    FRecoverTotal = Leftovers.Copies.size();
  }
  FScan = std::thread([this, Leftovers = std::move(Leftovers), nFirstRun, szSession,
                       OnProgress = std::move(OnProgress)]() mutable {
    RecoverCopies(std::move(Leftovers), nFirstRun, szSession, OnProgress);
  });
}

void TRecoveryStore::RecoverCopies(TLeftovers Leftovers, int32_t nFirstRun, std::string szSession,
                                   const std::function<void()>& OnProgress) {
  // n advances only for copies that were read. With nFirstRun 5, if copy 0 fails and copy 1 is
  // read, copy 1 becomes run 5.
  int32_t n = nFirstRun;
  size_t k = 0;
  for (; k < Leftovers.Copies.size(); ++k) {
    {
      std::unique_lock lock(FScanMutex);
      // With FRecoverHeldAt at SIZE_MAX this never waits; HoldRecoveryAt(2) stops the loop before
      // copy 2 until cancel or a larger bound.
      FScanGate.wait(lock, [&] { return FRecoverCancel || k < FRecoverHeldAt; });
      if (FRecoverCancel) break;
    }
    std::vector<std::string> errors;
    std::optional<TRecovered> run = RecoverCopy(Leftovers.Copies[k], n, szSession, errors);
    {
      std::lock_guard lock(FScanMutex);
      if (run) {
        FRecovered.push_back(std::move(*run));
        ++n;
      }
      for (std::string& e : errors)
        FRecoverErrors.push_back(std::move(e));
      // Failed copies count too, so nDone reaches nTotal.
      ++FRecoverDone;
    }
    if (OnProgress) OnProgress();
  }
  // The copies not looked at stay in their session, offered at the next start.
  Leftovers.Copies.clear();
  // With Copies cleared, Release only unlocks the sessions and removes those with nothing left in
  // them.
  Release(Leftovers);
  {
    std::lock_guard lock(FScanMutex);
    FRecovering = false;
    // Finished is set only after the old sessions are released, so a caller that sees bFinished
    // knows they are unlocked.
    FRecoverFinished = true;
  }
  if (OnProgress) OnProgress();
}

std::optional<TRecoveryStore::TRecovered>
TRecoveryStore::RecoverCopy(const TRecoveryCopy& Copy, int32_t nRun, const std::string& szSession,
                            std::vector<std::string>& Errors) {
  TRecovered recovered{Copy};
  TRecoveryCopy& run = recovered.Run;
  try {
    run.Record = std::make_shared<const TRunRecord>(ReadRecoveryCopy(Copy));
  } catch (const std::exception& e) {
    // Read at the scan's checks, but not now: left where it is, said.
    Errors.push_back(e.what());
    return std::nullopt;
  }
  try {
    run.aParameters = ReadParametersBeside(Copy.szPath);
  } catch (const std::exception& e) {
    Errors.push_back(
        Message(QT_TRANSLATE_NOOP("Messages", "%1 The run is recovered without its parameters."),
                {e.what()}));
  }
  run.nRun = nRun;
  // The length now comes from the record just read, not from the scan's header check.
  run.dLength = run.Record->dTotalTime;
  const bool bGrowing = Copy.Partial();
  // Without a session of this program, a whole copy is used where it is.
  recovered.bOnDisk = !bGrowing;
  if (szSession.empty()) return recovered;
  const fs::path to = recovery::FreePath(szSession, recovery::CopyName(run.nRun, run.tStart));
  std::error_code ec;
  // A whole copy is moved into this session. When the rename fails, for example in a folder that
  // cannot be written, the write below is used instead.
  if (!bGrowing) fs::rename(Copy.szPath, to, ec);
  if (!bGrowing && !ec) {
    run.szPath = to.string();
    MoveParameters(Copy.szPath, run.szPath, run.aParameters, Errors);
    return recovered;
  }
  // A copy made while its run recorded becomes the run's file; one that cannot
  // be moved (a folder that cannot be written) is copied. Where that fails, the
  // writer's queue writes it (and tries again); the copy stays where it is.
  try {
    WriteFileAtomic(to.string(), AcqFileBytes(*run.Record));
    run.szPath = to.string();
    recovered.bOnDisk = true;
    std::error_code rm;
    // The old copy goes only after the new file exists. In a read-only folder this remove fails
    // and the error is ignored.
    fs::remove(Copy.szPath, rm);
  } catch (const std::exception&) {
    recovered.bOnDisk = false;
  }
  // When the write failed, run.szPath is still Copy.szPath, and MoveParameters does nothing.
  MoveParameters(Copy.szPath, run.szPath, run.aParameters, Errors);
  return recovered;
}

TRecoveryStore::TRecoveryProgress TRecoveryStore::TakeRecovered() {
  TRecoveryProgress progress;
  std::vector<TRecovered> runs;
  std::vector<std::string> errors;
  {
    std::lock_guard lock(FScanMutex);
    // Only the swap is done under the mutex; FPaths, FQueue and FErrors are caller-only and are
    // updated after the lock is released.
    runs = std::exchange(FRecovered, {});
    progress.nDone = FRecoverDone;
    progress.nTotal = FRecoverTotal;
    // Exchanged, so the finished state and its errors are reported by one call only.
    progress.bFinished = std::exchange(FRecoverFinished, false);
    // Said together once every copy is looked at, one entry each.
    if (progress.bFinished) errors = std::exchange(FRecoverErrors, {});
  }
  for (TRecovered& r : runs) {
    if (r.bOnDisk) {
      // The file is already in this session, so it is only recorded, not written again.
      FPaths[r.Run.nRun] = r.Run.szPath;
      FQueue->Written(r.Run.nRun);
    } else {
      // In memory until the writer has its copy in this session.
      Write(r.Run.nRun, r.Run.tStart, r.Run.Record);
    }
    progress.Runs.push_back(std::move(r.Run));
  }
  for (std::string& e : errors)
    FErrors.push_back(std::move(e));
  return progress;
}

bool TRecoveryStore::Recovering() const {
  std::lock_guard lock(FScanMutex);
  return FRecovering;
}

void TRecoveryStore::CancelRecovery() {
  {
    std::lock_guard lock(FScanMutex);
    FRecoverCancel = true;
  }
  FScanGate.notify_all();
}

void TRecoveryStore::HoldRecoveryAt(size_t nCopy) {
  {
    std::lock_guard lock(FScanMutex);
    FRecoverHeldAt = nCopy;
  }
  FScanGate.notify_all();
}

void TRecoveryStore::MoveParameters(const std::string& szFrom, const std::string& szTo,
                                    const TRunParameters& Parameters,
                                    std::vector<std::string>& Errors) {
  // The old parameters file is removed only after the new one is written; if the write throws, it
  // stays.
  if (Parameters.empty() || szTo.empty() || szTo == szFrom) return;
  const std::string from = ParametersPathOf(szFrom);
  std::error_code ec;
  try {
    WriteFileAtomic(ParametersPathOf(szTo), RunParametersBytes(Parameters));
    fs::remove(from, ec);
  } catch (const std::exception& e) {
    Errors.push_back(e.what());
  }
}

void TRecoveryStore::DiscardLeftovers(TLeftovers& Leftovers) {
  for (const TRecoveryCopy& c : Leftovers.Copies) {
    std::error_code ec;
    // The parameters file is deleted, not kept, while the copy itself is kept in discarded/.
    fs::remove(ParametersPathOf(c.szPath), ec);
    const fs::path aside = fs::path(FFolder) / recovery::DISCARDED;
    fs::create_directories(aside, ec);
    fs::rename(c.szPath, recovery::AsidePath(aside, c.szPath), ec);
    if (ec)
      FErrors.push_back(Message(
          QT_TRANSLATE_NOOP("Messages", "The recovery copy %1 could not be moved aside: %2"),
          {QuotedFileName(c.szPath), ec.message()}));
  }
  Leftovers.Copies.clear();
  Later(Leftovers);
  // The copies are cleared first, so Release treats their sessions as emptied and removes those
  // with nothing else left.
  FQueue->Trim();
}

void TRecoveryStore::Later(TLeftovers& Leftovers) {
  Release(Leftovers);
}

void TRecoveryStore::Release(TLeftovers& Leftovers) {
  // Release is static and touches no member, so it can run on the recovery thread.
  for (const auto& lock : Leftovers.Locks)
    lock->Release(false);
  // Sessions whose copies all went are removed; the others stay, unlocked.
  for (const std::string& dir : Leftovers.Sessions) {
    RemoveOrphanParameters(dir);
    std::error_code ec;
    size_t nLeft = 0;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      nLeft += it->path().filename() != recovery::LOCK_NAME;
    if (!ec && nLeft == 0) fs::remove(fs::path(dir) / recovery::LOCK_NAME, ec);
    fs::remove(dir, ec); // only when empty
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
    // The first Write or Append fixes a run's path; a later call with another tStart keeps it.
    // With no session, the record is not queued.
    if (!Session()) return;
    it = FPaths.emplace(nRun, (fs::path(FSession) / recovery::CopyName(nRun, tStart)).string())
             .first;
  }
  FQueue->Write(nRun, it->second, std::move(Record));
}

bool TRecoveryStore::Append(int32_t nRun, const QDateTime& tStart,
                            const recovery::TGrowingHeader& Header, int32_t nFirst,
                            std::vector<double> aAngle1, std::vector<double> aAngle2) {
  auto it = FPaths.find(nRun);
  if (it == FPaths.end()) {
    if (!Session()) return false;
    it = FPaths.emplace(nRun, (fs::path(FSession) / recovery::CopyName(nRun, tStart)).string())
             .first;
  }
  FQueue->Append(nRun, it->second, Header, nFirst, std::move(aAngle1), std::move(aAngle2));
  return true;
}

void TRecoveryStore::WriteParameters(int32_t nRun, const TRunParameters& Parameters) {
  auto it = FPaths.find(nRun);
  // A run with no path in FPaths keeps its parameters in memory only.
  if (it == FPaths.end()) return;
  const std::string path = ParametersPathOf(it->second);
  try {
    if (Parameters.empty()) {
      std::error_code ec;
      fs::remove(path, ec);
    } else {
      WriteFileAtomic(path, RunParametersBytes(Parameters));
    }
  } catch (const std::exception& e) {
    FErrors.push_back(e.what());
  }
}

void TRecoveryStore::Remove(int32_t nRun) {
  auto it = FPaths.find(nRun);
  if (it == FPaths.end()) return;
  std::error_code ec;
  fs::remove(ParametersPathOf(it->second), ec);
  FQueue->Remove(nRun, it->second);
  // With the entry erased, a later Write for the same run makes a fresh path.
  FPaths.erase(it);
}

void TRecoveryStore::Discard(int32_t nRun) {
  auto it = FPaths.find(nRun);
  if (it == FPaths.end()) return;
  std::error_code ec;
  fs::remove(ParametersPathOf(it->second), ec);
  FQueue->Discard(nRun, it->second);
  FPaths.erase(it);
}

std::string TRecoveryStore::PathOf(int32_t nRun) const {
  auto it = FPaths.find(nRun);
  return it == FPaths.end() ? std::string() : it->second;
}

std::vector<std::string> TRecoveryStore::TakeErrors() {
  std::vector<std::string> errors = std::exchange(FErrors, {});
  for (std::string& e : FQueue->TakeErrors())
    errors.push_back(std::move(e));
  return errors;
}

bool TRecoveryStore::TakeWorkingAgain() {
  // The queue's flag is taken first, so both flags are cleared on every call; with || the other
  // way round, the queue's flag would survive a call.
  const bool bQueue = FQueue->TakeWorkingAgain();
  return std::exchange(FWorkingAgain, false) || bQueue;
}
