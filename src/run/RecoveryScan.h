#pragma once
// The copies that programs which did not end normally left in the recovery
// folder (files/RecoveryFolder), and the lock that tells a running program's
// session from a dead one.

#include "run/RunParameters.h"
#include "run/RunRecord.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The advisory lock of a session folder (flock on its session.lock), held
// while its program runs. The system releases it when the program ends in
// any way, so a session is dead exactly when its lock can be taken: what the
// file holds (a process number, a host) is never read.
class TSessionLock {
public:
  // The lock of szSessionFolder, taken; null when another holds it. A folder
  // that cannot be written is locked through a read-only open of its lock.
  // nErrno, when given, says why a lock that nobody holds could not be had
  // (0 when another holds it).
  static std::unique_ptr<TSessionLock> Take(const std::string& szSessionFolder,
                                            int* nErrno = nullptr);
  ~TSessionLock();
  TSessionLock(const TSessionLock&) = delete;
  TSessionLock& operator=(const TSessionLock&) = delete;
  // Releases it; with bRemove its file goes too (the session ends).
  void Release(bool bRemove = false);

private:
  TSessionLock(std::string szPath, int nFd) : FPath(std::move(szPath)), FFd(nFd) {}
  std::string FPath;
  int FFd = -1;
};

// A recovery copy, of this session or found at start-up.
struct TRecoveryCopy {
  std::string szPath;
  int32_t nRun = 0;
  QDateTime tStart;
  // Seconds from the first sample to the last.
  double dLength = 0;
  // A copy made while the run recorded (it was killed before its end): the
  // total time the run was asked for; 0 for the copy of a whole run.
  double dRequested = 0;
  // Read by Recover (the scan checks the header and the length only).
  std::shared_ptr<const TRunRecord> Record;
  // The values the user gave the run, from the file beside the copy (read by Recover).
  TRunParameters aParameters;
  bool Partial() const { return dRequested > 0; }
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
  // Entries that could not be looked at, left as they are: name and reason.
  std::vector<std::string> Skipped;
  // Where the copies' sessions cannot be written: they can be recovered, but
  // stay where they are.
  std::vector<std::string> ReadOnly;
  std::vector<std::string> Sessions;
  std::vector<std::shared_ptr<TSessionLock>> Locks;
  bool Empty() const { return Copies.empty() && Damaged.empty() && Skipped.empty(); }
};

// The copies of the sessions in szFolder whose lock nobody holds, but
// szOwnSession's. Only the header and the length of each copy are read, as an
// open checks them; damaged copies are moved to damaged/ and listed. The
// complete copy a writer left under its temporary name is taken for the copy.
// Sessions without any copy are removed, but those made or locked less than
// NEW_SESSION_AGE ago (a program that starts takes its lock just after it
// makes its folder). An entry that cannot be looked at
// is named in Skipped and left as it is; the rest are still offered.
TLeftovers ScanRecoveryFolder(const std::string& szFolder, const std::string& szOwnSession);
inline constexpr std::chrono::seconds NEW_SESSION_AGE{10};

// A copy found by the scan, read whole (the acquisition file of a growing
// copy's samples). Throws EAcqFileError naming the file.
TRunRecord ReadRecoveryCopy(const TRecoveryCopy& Copy);
