#pragma once
// The recovery copies' writer: one worker thread that writes, appends to,
// removes and puts aside the copies of a session in the order asked, so that
// the run's pace and refresh are not held up. A failed write or append is
// tried again, with growing pauses, until it works: the failure is said once,
// and so is its end.

#include "files/RecoveryFolder.h"
#include "run/RunRecord.h"

#include <chrono>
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

class TRecoveryQueue {
public:
  // Past this the oldest discarded copies are removed (the longest run's copy
  // is 4 MB).
  static constexpr uint64_t MAX_FOLDER_BYTES = uint64_t(256) << 20;
  // The pauses between tries of a copy that failed: doubling up to the last.
  static constexpr std::chrono::milliseconds FIRST_RETRY{500};
  static constexpr std::chrono::milliseconds LAST_RETRY{16000};
  // Appends are at least this far apart: when samples come faster than the
  // board's real time, those that wait join one append.
  static constexpr std::chrono::milliseconds APPEND_INTERVAL{250};

  // Copies in szFolder (the recovery folder, for discarded/ and the bound).
  explicit TRecoveryQueue(std::string szFolder);
  // Writes what is still asked (a failed copy is not tried again).
  ~TRecoveryQueue();
  TRecoveryQueue(const TRecoveryQueue&) = delete;
  TRecoveryQueue& operator=(const TRecoveryQueue&) = delete;

  // Writes (replaces) the whole copy of a run at szPath; its growing copy
  // goes once it is written.
  void Write(int32_t nRun, const std::string& szPath, std::shared_ptr<const TRunRecord> Record);
  // Appends samples nFirst, nFirst + 1, ... to the run's growing copy
  // (GrowingPathOf(szPath)); nFirst 0 starts it.
  void Append(int32_t nRun, const std::string& szPath, const recovery::TGrowingHeader& Header,
              int32_t nFirst, std::vector<double> aAngle1, std::vector<double> aAngle2);
  // The run's copies are removed (it was saved), or go to discarded/.
  void Remove(int32_t nRun, const std::string& szPath);
  void Discard(int32_t nRun, const std::string& szPath);
  // The bound is applied again.
  void Trim();
  // The run's copy at szPath is on disk already (taken over from another session).
  void Written(int32_t nRun);

  // The last whole copy asked for the run is written.
  bool OnDisk(int32_t nRun) const;
  // Samples of the run's growing copy on disk.
  int32_t Appended(int32_t nRun) const;
  void Flush();
  // Failures since the last call, one message each (file and fault); a
  // failure repeated while copies keep failing is not said again.
  std::vector<std::string> TakeErrors();
  void AddError(std::string szError);
  // Copies work again after failing, since the last call.
  bool TakeWorkingAgain();
  void SetOnDone(std::function<void()> OnDone);
  void SetBound(uint64_t nBytes);
  void Hold(bool bHeld);

private:
  enum class TJobKind { jkWrite, jkAppend, jkRemove, jkDiscard, jkTrim };
  struct TJob {
    TJobKind Kind = TJobKind::jkTrim;
    int32_t nRun = 0;
    std::string szPath;
    std::shared_ptr<const TRunRecord> Record;
    recovery::TGrowingHeader Header;
    int32_t nFirst = 0;
    std::vector<double> aAngle1, aAngle2;
    bool bRetry = false; // a write tried again: counted when first asked
  };
  // A run's growing copy on the worker: its file, and the samples not yet in it.
  struct TGrowing {
    std::unique_ptr<recovery::TGrowingWriter> Writer;
    recovery::TGrowingHeader Header;
    int32_t nFirst = 0; // of the samples below
    std::vector<double> aAngle1, aAngle2;
    std::string szPath; // the run's whole copy
  };
  static TJob JobOf(TJobKind Kind, int32_t nRun, const std::string& szPath);
  void Push(TJob Job);
  void Work();
  void Execute(TJob& Job);
  bool AppendNow(int32_t nRun, const std::string& szPath, TGrowing& Growing, std::string& szError);
  void CloseGrowing(int32_t nRun);
  void TrimDiscarded();
  bool HasRetries() const;
  void RetryFailed();
  void Failed(std::string szError);
  void Succeeded();

  std::string FFolder;
  mutable std::mutex FMutex;
  std::condition_variable FWake, FIdle;
  std::deque<TJob> FQueue;
  std::map<int32_t, int> FPendingWrites;
  std::set<int32_t> FWritten, FFailed;
  std::map<int32_t, int32_t> FAppended;
  std::vector<std::string> FErrors;
  std::function<void()> FOnDone;
  uint64_t FBound = MAX_FOLDER_BYTES;
  bool FBusy = false, FStop = false, FHeld = false, FWorkingAgain = false;
  // Worker's own.
  std::map<int32_t, TJob> FRetryWrites;
  std::map<int32_t, TGrowing> FGrowing;
  bool FFailing = false, FOverBoundSaid = false;
  std::chrono::milliseconds FPause{0};
  std::chrono::steady_clock::time_point FRetryAt{}, FNextAppend{};
  std::thread FWorker;
};
