// The runs of a session and their bound.

#include "run/RunHistory.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds a record of nPoints points with both angles constant, and sets dTotalTime to (nPoints -
// 2) steps of the record's own dTimeStep, so the total time counts the last point as trailing and
// unwritten.
std::shared_ptr<const TRunRecord> Record(size_t nPoints) {
  auto r = std::make_shared<TRunRecord>();
  r->aAngle1.assign(nPoints, 1.0);
  r->aAngle2.assign(nPoints, 2.0);
  r->dTotalTime = (double(nPoints) - 2) * r->dTimeStep;
  return r;
}

// Collects the number of each kept run in the order Runs() yields them, so the tests check both
// which runs are listed and their order.
std::vector<int32_t> Numbers(const TRunHistory& h) {
  std::vector<int32_t> n;
  for (const TKeptRun& r : h.Runs())
    n.push_back(r.nNumber);
  return n;
}

} // namespace

TEST(RunHistory, RunsAreNumberedAndMarkedSaved) {
  TRunHistory h;
  const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1800000000);
  // Add hands out numbers starting at 1 and counting up by one per run, and each new run counts as
  // unsaved until MarkSaved is called for it.
  EXPECT_EQ(h.Add(Record(1005), t0), 1);
  EXPECT_EQ(h.Add(Record(105), t0.addSecs(20)), 2);
  EXPECT_EQ(h.Add(Record(42), t0.addSecs(40)), 3);
  EXPECT_EQ(h.Unsaved(), (std::vector<int32_t>{1, 2, 3}));
  // MarkSaved stores the path on the run and takes that run out of Unsaved.
  h.MarkSaved(2, "/data/pendulum.vlx");
  EXPECT_EQ(h.Unsaved(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(h.Find(2)->szSavedAs, "/data/pendulum.vlx");
  // 1004 samples and the trailing point: 10.04 s, as vlxtool info and the window give it.
  EXPECT_DOUBLE_EQ(h.Find(1)->Length(), 10.04);
  EXPECT_EQ(h.Find(3)->tStart, t0.addSecs(40));
  // Remove drops the run from the list altogether, so Find then returns nullptr for its number.
  h.Remove(1);
  EXPECT_EQ(Numbers(h), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(h.Find(1), nullptr);
  // The next number is 4 even though 1 was freed, so a number always names one run.
  EXPECT_EQ(h.Add(Record(10), t0), 4) << "numbers are not reused";
}

// A default history keeps 20 runs in memory: with 23 added, the 3 oldest are over the bound.
TEST(RunHistory, TheTwentyFirstRunLeavesMemoryOnceItsCopyIsOnDiskAndStaysListed) {
  TRunHistory h;
  std::set<int32_t> onDisk;
  auto written = [&](int32_t n) { return onDisk.count(n) > 0; };
  for (int k = 0; k < 23; ++k)
    h.Add(Record(100), QDateTime());
  for (int32_t n = 2; n <= 23; ++n)
    onDisk.insert(n);

  // Trim returns the numbers taken off the list. Records leave memory oldest first, and here run 1
  // is not written, so none leave.
  EXPECT_TRUE(h.Trim(written).empty());
  EXPECT_EQ(h.InMemory(), 23u) << "run 1's copy is not written yet: nothing leaves before it";

  // Once run 1 is written, runs 1 to 3 drop their records: 23 - 20 = 3.
  onDisk.insert(1);
  EXPECT_TRUE(h.Trim(written).empty()) << "a run not saved never leaves the list";
  EXPECT_EQ(h.Runs().size(), 23u);
  EXPECT_EQ(h.InMemory(), 20u);
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(h.Find(n)->Record, nullptr);
    EXPECT_DOUBLE_EQ(h.Find(n)->Length(), 0.98) << "its length stays known";
  }
  // The written predicate only tells Trim what is on disk; it does not mark a run saved, so all 23
  // still count as unsaved.
  EXPECT_EQ(h.Unsaved().size(), 23u) << "the close question counts every one";
  // Load puts a record back and raises the count to 21, above the bound until the next Trim.
  h.Load(2, Record(100));
  EXPECT_EQ(h.InMemory(), 21u);
}

TEST(RunHistory, SavedRunsGoWithoutACopyAndKeptOnesAreSkipped) {
  // With a bound of 3 and 5 runs, 2 are over it. The second Trim predicate names runs to keep,
  // such as the one on display.
  TRunHistory h(3);
  for (int k = 0; k < 5; ++k)
    h.Add(Record(100), QDateTime());
  h.MarkSaved(1, "a.vlx");
  h.MarkSaved(2, "b.vlx");
  // Run 1 is shown: it stays; run 2 (saved) goes, run 3 (on disk) leaves memory.
  EXPECT_EQ(h.Trim([](int32_t n) { return n == 3; }, [](int32_t n) { return n == 1; }),
            (std::vector<int32_t>{2}));
  EXPECT_EQ(Numbers(h), (std::vector<int32_t>{1, 3, 4, 5}));
  EXPECT_EQ(h.Find(3)->Record, nullptr);
  EXPECT_NE(h.Find(1)->Record, nullptr);
}

// The second argument bounds bytes. Three runs take 48 000 bytes, so the oldest loses its record,
// which leaves 32 000.
TEST(RunHistory, TheMemoryBoundKeepsAtLeastTheNewestRun) {
  // Each run of 1000 points takes 16 000 bytes.
  TRunHistory h(20, 40000);
  for (int k = 0; k < 3; ++k)
    h.Add(Record(1000), QDateTime());
  EXPECT_TRUE(h.Trim([](int32_t) { return true; }).empty());
  EXPECT_EQ(h.Bytes(), 32000u);
  EXPECT_EQ(h.Find(1)->Record, nullptr);

  // Its 160 000 bytes exceed the bound alone, so Trim keeps only this newest record, and every run
  // stays listed.
  h.Add(Record(10000), QDateTime()); // alone past the bound
  h.Trim([](int32_t) { return true; });
  EXPECT_EQ(Numbers(h), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(h.InMemory(), 1u);
  EXPECT_EQ(h.Bytes(), 160000u);
}
