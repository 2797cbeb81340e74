#pragma once
// The runs of a session: every run recorded (or recovered) is kept so that it
// can be shown again, drawn behind another, and saved. Only the latest ones
// stay in memory, within a count and a memory bound. Past them a saved run
// leaves the list; a run not saved never does: once its recovery copy is on
// disk its series leave memory and are read again from the copy when needed.

#include "run/RunParameters.h"
#include "run/RunRecord.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TKeptRun {
  int32_t nNumber = 0; // 1, 2, ... in the order of the session
  QDateTime tStart;
  // Null for a run whose series are only in its recovery copy.
  std::shared_ptr<const TRunRecord> Record;
  double dLength = 0;      // seconds, kept when the series leave memory
  std::string szSavedAs;   // the file it was last saved as; empty while not saved
  bool bRecovered = false; // taken over from a copy an earlier session left
  TRunParameters aParameters; // the values the user gave it (L = 0.5 m, ...)

  bool Saved() const { return !szSavedAs.empty(); }
  // Seconds from the first sample to the last.
  double Length() const { return Record ? Record->Duration() : dLength; }
};

class TRunHistory {
public:
  static constexpr size_t MAX_RUNS = 20;
  // Twenty of the longest runs at the 10 ms step take 80 MB; runs at a finer
  // step (a file's) are bounded by this.
  static constexpr size_t MAX_BYTES = size_t(400) << 20;

  explicit TRunHistory(size_t nMaxRuns = MAX_RUNS, size_t nMaxBytes = MAX_BYTES)
      : FMaxRuns(nMaxRuns), FMaxBytes(nMaxBytes) {}

  // A number for a run about to be recorded (its recovery copy is named after
  // it before the run is kept).
  int32_t TakeNumber() { return FNext++; }
  // Keeps a run under a number from TakeNumber.
  void Add(TKeptRun Run);
  // Keeps a run under a new number, which it returns.
  int32_t Add(std::shared_ptr<const TRunRecord> Record, const QDateTime& tStart,
              bool bRecovered = false);

  // Oldest first.
  const std::vector<TKeptRun>& Runs() const { return FRuns; }
  const TKeptRun* Find(int32_t nNumber) const;
  std::vector<int32_t> Unsaved() const;
  size_t Bytes() const;

  void MarkSaved(int32_t nNumber, const std::string& szFileName);
  void SetParameters(int32_t nNumber, TRunParameters Parameters);
  // A newer state of the same run (its end, after it was kept while recording).
  void Replace(int32_t nNumber, std::shared_ptr<const TRunRecord> Record);
  // The series read back from its copy, in memory again.
  void Load(int32_t nNumber, std::shared_ptr<const TRunRecord> Record) { Replace(nNumber, Record); }
  // The user discarded it.
  void Remove(int32_t nNumber);
  // Runs whose series are in memory.
  size_t InMemory() const;

  // While the runs in memory are past the bounds, the oldest of them leaves
  // memory, never the newest run nor one that Keep holds (the one shown, the
  // one compared): a saved run leaves the list, a run not saved stays listed
  // once OnDisk says its copy is written; until then it and the runs after it
  // stay in memory. Returns the numbers dropped from the list.
  std::vector<int32_t> Trim(const std::function<bool(int32_t)>& OnDisk,
                            const std::function<bool(int32_t)>& Keep = {});

private:
  bool OverBounds() const { return InMemory() > FMaxRuns || Bytes() > FMaxBytes; }
  std::vector<TKeptRun> FRuns;
  size_t FMaxRuns, FMaxBytes;
  int32_t FNext = 1;
};
