/*
 * Keeps the session's runs in one vector, oldest first, each found by the number FNext hands out,
 * so MarkSaved, SetParameters, Replace and Remove quietly do nothing for a number not present.
 * InMemory and Bytes add up only runs that still hold a record. Trim works against those two
 * totals, walking from the oldest run and either erasing it or dropping its record.
 */
#include "run/RunHistory.h"

#include <algorithm>

void TRunHistory::Add(TKeptRun Run) {
  // The length is taken from the record's total time so that it is still known after Trim drops
  // the record; a run added without a record keeps the dLength it brought.
  if (Run.Record) Run.dLength = Run.Record->dTotalTime;
  FRuns.push_back(std::move(Run));
}

size_t TRunHistory::InMemory() const {
  return size_t(std::count_if(FRuns.begin(), FRuns.end(),
                              [](const TKeptRun& r) { return r.Record != nullptr; }));
}

int32_t TRunHistory::Add(std::shared_ptr<const TRunRecord> Record, const QDateTime& tStart,
                         bool bRecovered) {
  TKeptRun run;
  run.nNumber = TakeNumber();
  run.tStart = tStart;
  run.Record = std::move(Record);
  run.bRecovered = bRecovered;
  Add(std::move(run));
  // Add always appends, so the last element is the run just kept.
  return FRuns.back().nNumber;
}

const TKeptRun* TRunHistory::Find(int32_t nNumber) const {
  auto it = std::find_if(FRuns.begin(), FRuns.end(),
                         [nNumber](const TKeptRun& r) { return r.nNumber == nNumber; });
  // The pointer points into the vector, so any later Add, Remove or Trim can invalidate it.
  return it == FRuns.end() ? nullptr : &*it;
}

std::vector<int32_t> TRunHistory::Unsaved() const {
  std::vector<int32_t> numbers;
  for (const TKeptRun& r : FRuns)
    if (!r.Saved()) numbers.push_back(r.nNumber);
  return numbers;
}

size_t TRunHistory::Bytes() const {
  size_t n = 0;
  for (const TKeptRun& r : FRuns)
    if (r.Record) n += r.Record->SeriesBytes();
  return n;
}

void TRunHistory::MarkSaved(int32_t nNumber, const std::string& szFileName) {
  for (TKeptRun& r : FRuns)
    if (r.nNumber == nNumber) r.szSavedAs = szFileName;
}

void TRunHistory::SetParameters(int32_t nNumber, TRunParameters Parameters) {
  for (TKeptRun& r : FRuns)
    if (r.nNumber == nNumber) r.aParameters = std::move(Parameters);
}

void TRunHistory::Replace(int32_t nNumber, std::shared_ptr<const TRunRecord> Record) {
  for (TKeptRun& r : FRuns)
    if (r.nNumber == nNumber) {
      r.Record = Record;
      // A null Record empties the run's series but leaves the dLength it already had.
      if (Record) r.dLength = Record->dTotalTime;
    }
}

void TRunHistory::Remove(int32_t nNumber) {
  std::erase_if(FRuns, [nNumber](const TKeptRun& r) { return r.nNumber == nNumber; });
}

std::vector<int32_t> TRunHistory::Trim(const std::function<bool(int32_t)>& OnDisk,
                                       const std::function<bool(int32_t)>& Keep) {
  std::vector<int32_t> dropped;
  size_t k = 0;
  // Both bounds are counted again on every pass, and k + 1 < size keeps the newest run out of
  // reach. Example: 21 runs in memory with a bound of 20 and the oldest one saved; that run is
  // erased, 20 remain in memory, and the loop stops.
  while (OverBounds() && k + 1 < FRuns.size()) {
    TKeptRun& r = FRuns[k];
    if (!r.Record || (Keep && Keep(r.nNumber))) {
      ++k;
      continue;
    }
    if (r.Saved()) {
      dropped.push_back(r.nNumber);
      // Erasing moves the next run into index k, so k is not advanced.
      FRuns.erase(FRuns.begin() + std::ptrdiff_t(k));
      continue;
    }
    // The oldest run goes first: a younger one does not leave memory in its place.
    if (!(OnDisk && OnDisk(r.nNumber))) break;
    // The length is refreshed from the record it is about to lose.
    r.dLength = r.Record->dTotalTime;
    r.Record.reset();
    ++k;
  }
  return dropped;
}
