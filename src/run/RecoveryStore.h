#pragma once
// A session's recovery copies: every run is written into the program's
// recovery folder (files/RecoveryFolder) while it records and at its end, so
// that a crash, a power cut or a killed program loses at most the last second
// of it. The store holds the session's folder and its lock, hands the copies to
// the writer queue (run/RecoveryQueue) and takes over what sessions that did
// not end normally left (run/RecoveryScan).

#include "files/RecoveryFolder.h"
#include "run/RecoveryQueue.h"
#include "run/RecoveryScan.h"
#include "run/RunRecord.h"

#include <QDateTime>

#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TRecoveryStore {
public:
  static constexpr uint64_t MAX_FOLDER_BYTES = TRecoveryQueue::MAX_FOLDER_BYTES;

  // Starts this program's session in szFolder. A folder that cannot be used
  // is reported by TakeErrors, and tried again at the copies that follow.
  explicit TRecoveryStore(std::string szFolder = RecoveryFolder());
  // Writes what is still asked, then ends the session: its folder goes when no
  // copy is left in it, else its copies are offered at the next start-up.
  ~TRecoveryStore();
  TRecoveryStore(const TRecoveryStore&) = delete;
  TRecoveryStore& operator=(const TRecoveryStore&) = delete;

  const std::string& Folder() const { return FFolder; }
  const std::string& SessionFolder() const { return FSession; }

  // The copies of sessions whose lock nobody holds (ScanRecoveryFolder).
  TLeftovers FindLeftovers();
  // The same on a thread of its own, so that a large folder does not hold up
  // the caller: OnFound is called on that thread once they are found, and
  // TakeLeftovers hands them over. Asked again while it looks, it goes on.
  void FindLeftoversInBackground(std::function<void()> OnFound);
  // What the background search found; nothing while it still looks (or once taken).
  std::optional<TLeftovers> TakeLeftovers();
  // Holds the background search before it looks (tests see the window meanwhile).
  void HoldSearch(bool bHeld);
  // The leftover copies become this session's runs nFirstRun, nFirstRun + 1,
  // ... in their order, read whole (a copy made while its run recorded
  // becomes an acquisition file); returns them with their new numbers and
  // paths. A copy that cannot be read now is left where it is and reported.
  std::vector<TRecoveryCopy> Recover(TLeftovers& Leftovers, int32_t nFirstRun);
  // The same on the thread of the search, so that many long copies do not
  // hold up the caller: OnProgress is called on that thread after each copy
  // and at the end, and TakeRecovered hands over the runs read so far.
  // Stopped (CancelRecovery, or the store's end), it leaves the copies not
  // yet read where they are, offered again at the next start-up.
  void RecoverInBackground(TLeftovers Leftovers, int32_t nFirstRun,
                           std::function<void()> OnProgress);
  struct TRecoveryProgress {
    std::vector<TRecoveryCopy> Runs; // read since the last call, in their order
    size_t nDone = 0, nTotal = 0;    // copies looked at, of all
    // Its last call: the copies that could not be read are in TakeErrors, one each.
    bool bFinished = false;
  };
  TRecoveryProgress TakeRecovered();
  bool Recovering() const;
  void CancelRecovery();
  // Holds the recovery before its copy nCopy (0, 1, ...); SIZE_MAX lets it go
  // (tests look at the window between copies).
  void HoldRecoveryAt(size_t nCopy);
  // Their copies go to discarded/.
  void DiscardLeftovers(TLeftovers& Leftovers);
  // Left as they are, offered again at the next start-up.
  void Later(TLeftovers& Leftovers);

  // Writes (replaces) the whole copy of a run of this session.
  void Write(int32_t nRun, const QDateTime& tStart, std::shared_ptr<const TRunRecord> Record);
  // Appends samples nFirst, ... to the copy of a run that records; false when
  // there is no session to write them in (they are to be handed again).
  bool Append(int32_t nRun, const QDateTime& tStart, const recovery::TGrowingHeader& Header,
              int32_t nFirst, std::vector<double> aAngle1, std::vector<double> aAngle2);
  // The values the user gave a run beside its copy (none: the file goes); a run without a copy
  // (saved, or no folder) keeps them in memory only.
  void WriteParameters(int32_t nRun, const TRunParameters& Parameters);
  // The run was saved: its copy is not needed any more.
  void Remove(int32_t nRun);
  // The run was discarded: its copy goes to discarded/.
  void Discard(int32_t nRun);
  // The last whole copy asked for the run is written.
  bool OnDisk(int32_t nRun) const { return FQueue->OnDisk(nRun); }
  // Samples of the copy of a run that records on disk.
  int32_t Appended(int32_t nRun) const { return FQueue->Appended(nRun); }
  // The path of a run's whole copy (written or not), empty for a run never written.
  std::string PathOf(int32_t nRun) const;
  // Waits until everything asked is done.
  void Flush() { FQueue->Flush(); }
  // Failures since the last call, one message each (file and fault).
  std::vector<std::string> TakeErrors();
  // Copies work again after failing, since the last call.
  bool TakeWorkingAgain();
  // Called on the worker thread after each operation.
  void SetOnDone(std::function<void()> OnDone) { FQueue->SetOnDone(std::move(OnDone)); }
  void SetBound(uint64_t nBytes) { FQueue->SetBound(nBytes); }
  // Holds the worker (tests look at a copy not yet written).
  void Hold(bool bHeld) { FQueue->Hold(bHeld); }

private:
  // The parameters beside a recovered copy follow it to its new path (what is left at the old
  // one goes with the old session's folder).
  static void MoveParameters(const std::string& szFrom, const std::string& szTo,
                             const TRunParameters& Parameters, std::vector<std::string>& Errors);
  // The session's folder and lock, made now or, after a failure, at the
  // first copy past the pause; false while there is none.
  bool Session();
  bool StartSession();
  // A run recovered on the search's thread, and whether its whole copy is on
  // disk at szPath.
  struct TRecovered {
    TRecoveryCopy Run;
    bool bOnDisk = false;
  };
  void RecoverCopies(TLeftovers Leftovers, int32_t nFirstRun, std::string szSession,
                     const std::function<void()>& OnProgress);
  static std::optional<TRecovered> RecoverCopy(const TRecoveryCopy& Copy, int32_t nRun,
                                               const std::string& szSession,
                                               std::vector<std::string>& Errors);
  static void Release(TLeftovers& Leftovers);

  std::string FFolder, FSession;
  std::unique_ptr<TSessionLock> FLock;
  std::map<int32_t, std::string> FPaths; // caller's thread only
  std::vector<std::string> FErrors;      // caller's thread only
  bool FSessionFailed = false, FWorkingAgain = false;
  std::chrono::milliseconds FPause{0};
  std::chrono::steady_clock::time_point FNextTry{};
  std::unique_ptr<TRecoveryQueue> FQueue;
  std::thread FScan;
  mutable std::mutex FScanMutex;
  std::optional<TLeftovers> FFound; // under FScanMutex
  bool FScanning = false, FScanHeld = false; // under FScanMutex
  std::condition_variable FScanGate;
  // The recovery on the search's thread, under FScanMutex.
  std::vector<TRecovered> FRecovered;
  std::vector<std::string> FRecoverErrors;
  size_t FRecoverDone = 0, FRecoverTotal = 0, FRecoverHeldAt = SIZE_MAX;
  bool FRecovering = false, FRecoverFinished = false, FRecoverCancel = false;
};
