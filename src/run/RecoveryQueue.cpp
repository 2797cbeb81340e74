/*
 * Producers on any thread call Write, Append, Remove, Discard and Trim, which only queue jobs
 * under FMutex. The single worker thread takes those jobs in order in Work and runs each through
 * Execute. Queued work for one run is merged where possible: a newer whole copy replaces a waiting
 * one, and contiguous samples join a waiting append. Failed writes and unwritten samples stay in
 * worker-only state (FRetryWrites, FGrowing), and RetryFailed tries them again after pauses that
 * Failed doubles. Caller-facing status (OnDisk, Appended, TakeErrors, TakeWorkingAgain) lives in
 * fields guarded by FMutex.
 */
#include "run/RecoveryQueue.h"

#include "base/CheckedFile.h"
#include "base/FileNames.h"
#include "base/Message.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

TRecoveryQueue::TRecoveryQueue(std::string szFolder) : FFolder(std::move(szFolder)) {
  // FWorker is the last member declared, so every field it reads is constructed before the thread
  // starts.
  FWorker = std::thread([this] { Work(); });
}

TRecoveryQueue::~TRecoveryQueue() {
  // Holding is lifted first, because Flush would otherwise wait forever on jobs queued while held.
  // Retries still pending when the worker stops are dropped.
  Hold(false);
  Flush();
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  FWorker.join();
}

TRecoveryQueue::TJob TRecoveryQueue::JobOf(TJobKind Kind, int32_t nRun, const std::string& szPath) {
  TJob job;
  job.Kind = Kind;
  job.nRun = nRun;
  job.szPath = szPath;
  return job;
}

void TRecoveryQueue::Write(int32_t nRun, const std::string& szPath,
                           std::shared_ptr<const TRunRecord> Record) {
  TJob job = JobOf(TJobKind::jkWrite, nRun, szPath);
  job.Record = std::move(Record);
  Push(std::move(job));
}

void TRecoveryQueue::Append(int32_t nRun, const std::string& szPath,
                            const recovery::TGrowingHeader& Header, int32_t nFirst,
                            std::vector<double> aAngle1, std::vector<double> aAngle2) {
  TJob job = JobOf(TJobKind::jkAppend, nRun, szPath);
  job.Header = Header;
  job.nFirst = nFirst;
  job.aAngle1 = std::move(aAngle1);
  job.aAngle2 = std::move(aAngle2);
  Push(std::move(job));
}

void TRecoveryQueue::Remove(int32_t nRun, const std::string& szPath) {
  Push(JobOf(TJobKind::jkRemove, nRun, szPath));
}

void TRecoveryQueue::Discard(int32_t nRun, const std::string& szPath) {
  Push(JobOf(TJobKind::jkDiscard, nRun, szPath));
}

void TRecoveryQueue::Trim() {
  // A default job is a trim for run 0. Push never merges it with another job.
  Push(TJob{});
}

void TRecoveryQueue::Written(int32_t nRun) {
  std::lock_guard lock(FMutex);
  // A failure recorded earlier is cleared, so OnDisk turns true once no write of the run is
  // pending.
  FWritten.insert(nRun);
  FFailed.erase(nRun);
}

bool TRecoveryQueue::OnDisk(int32_t nRun) const {
  std::lock_guard lock(FMutex);
  auto p = FPendingWrites.find(nRun);
  // A write still queued or running keeps this false, even after an earlier success.
  return (p == FPendingWrites.end() || p->second == 0) && FWritten.count(nRun) &&
         !FFailed.count(nRun);
}

int32_t TRecoveryQueue::Appended(int32_t nRun) const {
  std::lock_guard lock(FMutex);
  auto it = FAppended.find(nRun);
  // Gives 0 for a run never appended or one whose growing copy was closed.
  return it == FAppended.end() ? 0 : it->second;
}

void TRecoveryQueue::Flush() {
  std::unique_lock lock(FMutex);
  // Pending retries do not count. Jobs queued while held keep this waiting until Hold(false).
  FIdle.wait(lock, [this] { return FQueue.empty() && !FBusy; });
}

std::vector<std::string> TRecoveryQueue::TakeErrors() {
  std::lock_guard lock(FMutex);
  // The list is returned and emptied in one step under the lock.
  return std::exchange(FErrors, {});
}

void TRecoveryQueue::AddError(std::string szError) {
  std::lock_guard lock(FMutex);
  FErrors.push_back(std::move(szError));
}

bool TRecoveryQueue::TakeWorkingAgain() {
  std::lock_guard lock(FMutex);
  return std::exchange(FWorkingAgain, false);
}

void TRecoveryQueue::SetOnDone(std::function<void()> OnDone) {
  std::lock_guard lock(FMutex);
  FOnDone = std::move(OnDone);
}

void TRecoveryQueue::SetBound(uint64_t nBytes) {
  std::lock_guard lock(FMutex);
  FBound = nBytes;
}

void TRecoveryQueue::Hold(bool bHeld) {
  {
    std::lock_guard lock(FMutex);
    // A held worker takes neither queued jobs nor retries. Push still queues and merges meanwhile.
    FHeld = bHeld;
  }
  FWake.notify_all();
}

void TRecoveryQueue::Push(TJob Job) {
  {
    std::lock_guard lock(FMutex);
    // Only the run's newest queued job may absorb the new one, so order against a later Remove or
    // Discard is kept.
    auto last = std::find_if(FQueue.rbegin(), FQueue.rend(),
                             [&](const TJob& j) { return j.nRun == Job.nRun; });
    // Trim jobs carry run 0 and must never be merged into run 0's jobs.
    const bool bLastOfRun = last != FQueue.rend() && Job.Kind != TJobKind::jkTrim;
    if (Job.Kind == TJobKind::jkWrite) {
      // A newer copy of a run replaces one still waiting: only the latest is written.
      if (bLastOfRun && last->Kind == TJobKind::jkWrite) {
        last->Record = std::move(Job.Record);
        return;
      }
      // Counted once per queued write. A merged write above adds nothing, and a retry later
      // subtracts nothing.
      ++FPendingWrites[Job.nRun];
    } else if (Job.Kind == TJobKind::jkAppend && bLastOfRun &&
               last->Kind == TJobKind::jkAppend &&
               size_t(Job.nFirst) == size_t(last->nFirst) + last->aAngle1.size()) {
      // Samples that follow an append still waiting join it.
      last->aAngle1.insert(last->aAngle1.end(), Job.aAngle1.begin(), Job.aAngle1.end());
      last->aAngle2.insert(last->aAngle2.end(), Job.aAngle2.begin(), Job.aAngle2.end());
      return;
    }
    FQueue.push_back(std::move(Job));
  }
  FWake.notify_all();
}

bool TRecoveryQueue::HasRetries() const {
  if (!FRetryWrites.empty()) return true;
  return std::any_of(FGrowing.begin(), FGrowing.end(),
                     [](const auto& g) { return !g.second.aAngle1.empty(); });
}

void TRecoveryQueue::Work() {
  for (;;) {
    TJob job;
    bool bRetry = false;
    std::function<void()> onDone;
    {
      std::unique_lock lock(FMutex);
      auto ready = [this] { return FStop || (!FHeld && !FQueue.empty()); };
      // With retries waiting, the wait also ends at FRetryAt so they can run without a new job.
      if (HasRetries())
        FWake.wait_until(lock, FRetryAt, ready);
      else
        FWake.wait(lock, ready);
      // On stop, the worker leaves once nothing is runnable; queued jobs are still done first
      // unless held.
      if (FStop && (FQueue.empty() || FHeld)) return;
      // The wait below wakes only on stop, so Push keeps joining contiguous samples into this
      // front append until the interval ends.
      if (!FHeld && !FQueue.empty() && !FStop && FQueue.front().Kind == TJobKind::jkAppend &&
          std::chrono::steady_clock::now() < FNextAppend) {
        // Samples that come meanwhile join this append.
        FWake.wait_until(lock, FNextAppend, [this] { return FStop; });
        continue;
      }
      if (!FHeld && !FQueue.empty()) {
        job = std::move(FQueue.front());
        FQueue.pop_front();
      } else if (!FHeld && HasRetries() && std::chrono::steady_clock::now() >= FRetryAt) {
        bRetry = true;
      } else {
        continue;
      }
      // FBusy is set under the same lock as the pop, so Flush never sees an empty queue while a
      // job is still unfinished.
      FBusy = true;
    }
    if (bRetry)
      RetryFailed();
    else
      Execute(job);
    {
      std::lock_guard lock(FMutex);
      FBusy = false;
      // The callback is copied under the lock and called outside it, so it may call methods that
      // take FMutex.
      onDone = FOnDone;
    }
    FIdle.notify_all();
    if (onDone) onDone();
  }
}

void TRecoveryQueue::Failed(std::string szError) {
  // The pauses run 500, 1000, 2000, 4000, 8000 ms, then stay at 16000 ms until a success resets
  // them.
  FPause = FPause.count() == 0 ? FIRST_RETRY : std::min(FPause * 2, LAST_RETRY);
  FRetryAt = std::chrono::steady_clock::now() + FPause;
  // Only the first failure of a streak is reported; later ones move the retry time only.
  if (FFailing) return; // said once
  FFailing = true;
  std::lock_guard lock(FMutex);
  FErrors.push_back(std::move(szError));
}

void TRecoveryQueue::Succeeded() {
  // The streak ends only when nothing is left to retry, and only then is FWorkingAgain raised.
  if (!FFailing || HasRetries()) return;
  FFailing = false;
  FPause = std::chrono::milliseconds(0);
  std::lock_guard lock(FMutex);
  FWorkingAgain = true;
}

bool TRecoveryQueue::AppendNow(int32_t nRun, const std::string& szPath, TGrowing& Growing,
                               std::string& szError) {
  try {
    // The writer opens lazily, on the first append, with the header in force at that time.
    if (!Growing.Writer)
      Growing.Writer = std::make_unique<recovery::TGrowingWriter>(
          recovery::GrowingPathOf(szPath), Growing.Header);
    Growing.Writer->Append(Growing.nFirst, Growing.aAngle1, Growing.aAngle2);
  } catch (const std::exception& e) {
    szError = Message(
        QT_TRANSLATE_NOOP("Messages", "The recovery copy of run %1 could not be written: %2"),
        {std::to_string(nRun), e.what()});
    return false;
  }
  // On success the buffer empties and the next sample expected is the writer's count. On failure
  // the samples stay buffered for RetryFailed.
  Growing.nFirst = Growing.Writer->Samples();
  Growing.aAngle1.clear();
  Growing.aAngle2.clear();
  std::lock_guard lock(FMutex);
  FAppended[nRun] = Growing.nFirst;
  return true;
}

void TRecoveryQueue::CloseGrowing(int32_t nRun) {
  // Drops the writer and any samples not yet written.
  FGrowing.erase(nRun);
  std::lock_guard lock(FMutex);
  FAppended.erase(nRun);
}

void TRecoveryQueue::RetryFailed() {
  // The failed writes are taken out first, so Execute can store again any that fail once more.
  std::map<int32_t, TJob> writes = std::exchange(FRetryWrites, {});
  for (auto& [nRun, job] : writes) {
    // The retry flag keeps Execute from taking a second count off FPendingWrites.
    job.bRetry = true;
    Execute(job);
  }
  for (auto& [nRun, g] : FGrowing) {
    if (g.aAngle1.empty()) continue;
    std::string szError;
    if (AppendNow(nRun, g.szPath, g, szError))
      Succeeded();
    else
      Failed(szError);
  }
}

void TRecoveryQueue::Execute(TJob& Job) {
  std::string szError;
  std::error_code ec;
  const std::string szGrowing = recovery::GrowingPathOf(Job.szPath);
  switch (Job.Kind) {
  case TJobKind::jkWrite:
    // Execute removes the stored retry first because this job carries a newer record.
    FRetryWrites.erase(Job.nRun); // this copy is newer than one that failed
    try {
      WriteFileAtomic(Job.szPath, AcqFileBytes(*Job.Record));
      // The whole copy holds every sample the growing one had.
      CloseGrowing(Job.nRun);
      // The error code is ignored: a growing copy that is missing or cannot be removed does not
      // fail the write.
      fs::remove(szGrowing, ec);
    } catch (const std::exception& e) {
      szError = Message(
          QT_TRANSLATE_NOOP("Messages", "The recovery copy of run %1 could not be written: %2"),
          {std::to_string(Job.nRun), e.what()});
    }
    {
      std::lock_guard lock(FMutex);
      // Counted when asked; a try again is not.
      auto p = FPendingWrites.find(Job.nRun);
      if (p != FPendingWrites.end() && p->second > 0 && !Job.bRetry) --p->second;
      if (szError.empty()) {
        FWritten.insert(Job.nRun);
        FFailed.erase(Job.nRun);
      } else {
        FFailed.insert(Job.nRun);
      }
    }
    if (szError.empty()) {
      Succeeded();
    } else {
      // The failure is reported through Failed, once per streak, so the write returns before the
      // general error push at the end.
      FRetryWrites[Job.nRun] = Job;
      Failed(szError);
    }
    return;
  case TJobKind::jkAppend: {
    TGrowing& g = FGrowing[Job.nRun];
    g.szPath = Job.szPath;
    // A start from sample 0 while a writer is open means the run began again. The old writer and
    // its buffer are dropped.
    if (Job.nFirst == 0 && g.Writer) g = TGrowing{nullptr, {}, 0, {}, {}, Job.szPath};
    if (g.aAngle1.empty()) {
      g.Header = Job.Header;
      // With nothing buffered, a fresh growing copy starts at sample 0, and an open one resumes at
      // min(job start, samples on disk).
      g.nFirst = g.Writer ? std::min(Job.nFirst, g.Writer->Samples()) : 0;
    }
    // The samples from the first one not on disk yet.
    const size_t nHave = size_t(g.nFirst) + g.aAngle1.size();
    // Only samples past nHave are taken, and a job that leaves a gap is dropped. Example: 30
    // samples buffered from 100 gives nHave 130, and a job from 120 with 20 samples adds samples
    // 130 to 139.
    if (size_t(Job.nFirst) <= nHave && size_t(Job.nFirst) + Job.aAngle1.size() > nHave) {
      const size_t nSkip = nHave - size_t(Job.nFirst);
      g.aAngle1.insert(g.aAngle1.end(), Job.aAngle1.begin() + std::ptrdiff_t(nSkip),
                       Job.aAngle1.end());
      g.aAngle2.insert(g.aAngle2.end(), Job.aAngle2.begin() + std::ptrdiff_t(nSkip),
                       Job.aAngle2.end());
    }
    if (g.aAngle1.empty()) return;
    // While copies fail, the samples wait for the next try.
    if (FFailing && std::chrono::steady_clock::now() < FRetryAt) return;
    // Set before the write, so Work holds the next queued append back by APPEND_INTERVAL from now.
    FNextAppend = std::chrono::steady_clock::now() + APPEND_INTERVAL;
    if (AppendNow(Job.nRun, Job.szPath, g, szError))
      Succeeded();
    else
      Failed(szError);
    return;
  }
  case TJobKind::jkRemove:
    FRetryWrites.erase(Job.nRun);
    CloseGrowing(Job.nRun);
    fs::remove(Job.szPath, ec);
    // A missing file is not an error for fs::remove, so a run with only one copy removes cleanly.
    // The message names the whole copy's path even when removing the growing one fails.
    if (!ec) fs::remove(szGrowing, ec);
    if (ec)
      szError =
          Message(QT_TRANSLATE_NOOP("Messages", "The recovery copy %1 could not be removed: %2"),
                  {QuotedFileName(Job.szPath), ec.message()});
    break;
  case TJobKind::jkDiscard: {
    FRetryWrites.erase(Job.nRun);
    CloseGrowing(Job.nRun);
    // The whole copy is put aside when it exists, else the growing one, and neither when both are
    // missing.
    const bool bWhole = fs::exists(Job.szPath, ec);
    const std::string from = bWhole ? Job.szPath : szGrowing;
    if (bWhole || fs::exists(szGrowing, ec)) {
      const fs::path aside = fs::path(FFolder) / recovery::DISCARDED;
      fs::create_directories(aside, ec);
      fs::rename(from, recovery::AsidePath(aside, from), ec);
      if (ec)
        szError = Message(
            QT_TRANSLATE_NOOP("Messages", "The recovery copy %1 could not be moved aside: %2"),
            {QuotedFileName(from), ec.message()});
      else if (bWhole)
        fs::remove(szGrowing, ec);
    }
    TrimDiscarded();
    break;
  }
  case TJobKind::jkTrim:
    TrimDiscarded();
    break;
  }
  if (!szError.empty()) {
    // Remove and discard failures are reported each time, unlike write and append failures.
    std::lock_guard lock(FMutex);
    FErrors.push_back(szError);
  }
}

void TRecoveryQueue::TrimDiscarded() {
  uint64_t nBound;
  {
    std::lock_guard lock(FMutex);
    // The bound is read under the lock because SetBound runs on other threads.
    nBound = FBound;
  }
  std::error_code ec;
  uint64_t nTotal = 0;
  // The total covers every regular file under the folder, discarded copies included.
  for (auto it = fs::recursive_directory_iterator(FFolder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code sz;
    if (it->is_regular_file(sz)) nTotal += it->file_size(sz);
  }
  if (nTotal > nBound) {
    struct TFile {
      fs::file_time_type tWritten;
      fs::path Path;
      uint64_t nSize;
    };
    // Only what the user discarded is ever removed, oldest first.
    std::vector<TFile> discarded;
    // Only files directly in discarded/ are candidates. Ties in write time are broken by path, so
    // the order is fixed.
    for (const auto& e :
         fs::directory_iterator(fs::path(FFolder) / recovery::DISCARDED, ec)) {
      std::error_code st;
      if (e.is_regular_file(st))
        discarded.push_back({e.last_write_time(st), e.path(), e.file_size(st)});
    }
    std::sort(discarded.begin(), discarded.end(), [](const TFile& a, const TFile& b) {
      return a.tWritten != b.tWritten ? a.tWritten < b.tWritten : a.Path < b.Path;
    });
    for (const TFile& f : discarded) {
      if (nTotal <= nBound) break;
      // The total is lowered only for files actually removed, and never below 0.
      if (fs::remove(f.Path, ec)) nTotal -= std::min(nTotal, f.nSize);
    }
  }
  // Once the folder is back within the bound, a later overrun is reported again.
  if (nTotal <= nBound) {
    FOverBoundSaid = false;
    return;
  }
  if (FOverBoundSaid) return;
  FOverBoundSaid = true;
  // Sizes are rounded up to whole MB: 256 MB plus one byte shows as 257.
  const auto mb = [](uint64_t n) { return std::to_string((n + (1u << 20) - 1) >> 20); };
  std::lock_guard lock(FMutex);
  FErrors.push_back(Message(
      QT_TRANSLATE_NOOP("Messages",
                        "The recovery folder %1 holds %2 MB, more than its %3 MB, in copies of "
                        "runs not saved and damaged copies: they are kept. Save the runs you "
                        "need, and move the damaged copies elsewhere."),
      {QuotedFileName(FFolder), mb(nTotal), mb(nBound)}));
}
