#pragma once
// Recovery copies: every run is written as an acquisition file into the
// program's recovery folder while it records and at its end, so that a crash,
// a power cut or a killed program loses at most the last seconds of it.
//
//   FOLDER/session-DATE-TIME-PID/  one per running program: its lock, held while
//                                  it runs, and a copy of each run not saved
//   FOLDER/discarded/              copies of runs the user discarded or that
//                                  left the Runs list; the oldest are removed
//                                  first once the folder passes its bound
//   FOLDER/damaged/                copies found damaged at start-up
//
// A session folder whose lock nobody holds belongs to a program that did not
// end normally: its copies are offered at the next start-up. The files are
// written on a worker thread in the order asked; the caller only hands over
// the run's data, so the run's pace and refresh are not held up.

#include "run/RunRecord.h"

#include <QDateTime>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class QLockFile;

// The recovery folder: the one set, else <application data>/recovery
// (QStandardPaths::AppDataLocation).
std::string RecoveryFolder();
// Sets the recovery folder of the stores made afterwards; empty restores the
// default.
void SetRecoveryFolder(const std::string& szFolder);

// A recovery copy, of this session or found at start-up.
struct TRecoveryCopy {
  std::string szPath;
  int32_t nRun = 0;
  QDateTime tStart;
  std::shared_ptr<const TRunRecord> Record;
};

// A copy that could not be read, moved aside.
struct TDamagedCopy {
  std::string szName;   // its file name where it was found
  std::string szReason; // what is wrong with it
  std::string szKeptAs; // its path now
};

// What sessions that did not end normally left. Their folders stay locked by
// the store that found them until Recover, DiscardLeftovers or Later.
struct TLeftovers {
  std::vector<TRecoveryCopy> Copies; // session by session, in run order
  std::vector<TDamagedCopy> Damaged;
  std::vector<std::string> Sessions;
  std::vector<std::shared_ptr<QLockFile>> Locks;
  bool Empty() const { return Copies.empty() && Damaged.empty(); }
};

class TRecoveryStore {
public:
  // Past this the oldest discarded copies are removed (the longest run's copy
  // is 4 MB).
  static constexpr uint64_t MAX_FOLDER_BYTES = uint64_t(256) << 20;

  // Starts this program's session in szFolder. A folder that cannot be used
  // is reported by TakeErrors; no copy is then on disk.
  explicit TRecoveryStore(std::string szFolder = RecoveryFolder());
  // Writes what is still asked, then ends the session: its folder goes when no
  // copy is left in it, else its copies are offered at the next start-up.
  ~TRecoveryStore();
  TRecoveryStore(const TRecoveryStore&) = delete;
  TRecoveryStore& operator=(const TRecoveryStore&) = delete;

  const std::string& Folder() const { return FFolder; }
  const std::string& SessionFolder() const { return FSession; }

  // The copies of sessions whose lock nobody holds, each checked as an open
  // checks a file; damaged ones are moved to damaged/ and listed. Sessions
  // without any copy are removed.
  TLeftovers FindLeftovers();
  // The leftover copies become this session's runs nFirstRun, nFirstRun + 1,
  // ... in their order; returns them with their new numbers and paths.
  std::vector<TRecoveryCopy> Recover(TLeftovers& Leftovers, int32_t nFirstRun);
  // Their copies go to discarded/.
  void DiscardLeftovers(TLeftovers& Leftovers);
  // Left as they are, offered again at the next start-up.
  void Later(TLeftovers& Leftovers);

  // Writes (replaces) the copy of a run of this session.
  void Write(int32_t nRun, const QDateTime& tStart, std::shared_ptr<const TRunRecord> Record);
  // The run was saved: its copy is not needed any more.
  void Remove(int32_t nRun);
  // The run was discarded or left the Runs list: its copy goes to discarded/.
  void Discard(int32_t nRun);
  // The last copy asked for the run is written.
  bool OnDisk(int32_t nRun) const;
  // The path of a run's copy (written or not), empty for a run never written.
  std::string PathOf(int32_t nRun) const;
  // Waits until everything asked is done.
  void Flush();
  // Failures since the last call, one message each (file and fault).
  std::vector<std::string> TakeErrors();
  // Called on the worker thread after each operation.
  void SetOnDone(std::function<void()> OnDone);
  void SetBound(uint64_t nBytes);
  // Holds the worker (tests look at a copy not yet written).
  void Hold(bool bHeld);

private:
  enum class TJobKind { jkWrite, jkRemove, jkDiscard, jkTrim };
  struct TJob {
    TJobKind Kind;
    int32_t nRun;
    std::string szPath;
    std::shared_ptr<const TRunRecord> Record;
  };
  void Push(TJob Job);
  void Work();
  void Execute(const TJob& Job);
  void TrimDiscarded();
  std::string DiscardedPath(const std::string& szPath) const;

  std::string FFolder, FSession;
  std::unique_ptr<QLockFile> FLock;
  std::map<int32_t, std::string> FPaths; // caller's thread only

  mutable std::mutex FMutex;
  std::condition_variable FWake, FIdle;
  std::deque<TJob> FQueue;
  std::map<int32_t, int> FPendingWrites;
  std::set<int32_t> FWritten, FFailed;
  std::vector<std::string> FErrors;
  std::function<void()> FOnDone;
  uint64_t FBound = MAX_FOLDER_BYTES;
  bool FBusy = false, FStop = false, FHeld = false;
  std::thread FWorker;
};
