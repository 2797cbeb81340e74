// Recovery copies on disk: written on the worker in the order asked, found
// again after a program that did not end normally, damaged ones kept aside,
// and the folder's bound.

#include "run/RecoveryStore.h"
#include "run/LiveCopy.h"

#include "../files/ChartFixture.h"
#include "../files/TestFiles.h"
#include "../support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Builds a run of nPoints samples whose angles depend on dStart, so copies of different runs have
// different bytes. The total time is (nPoints − 1) steps of the record's own time step, the time
// of the last point.
std::shared_ptr<const TRunRecord> Record(int32_t nPoints, double dStart) {
  auto r = std::make_shared<TRunRecord>();
  r->nSerialNumber = 4712;
  for (int32_t i = 0; i < nPoints; ++i) {
    r->aAngle1.push_back(dStart + i * 0.17578125);
    r->aAngle2.push_back(-dStart - i);
  }
  r->dTotalTime = (nPoints - 1) * r->dTimeStep;
  return r;
}

// The error_code form makes a missing or unreadable folder give an empty list rather than throw;
// sorting makes the list comparable.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RecoveryStoreTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
  std::string Folder() const { return dir.Root(); }
  // Ends a store as a killed program would: its copies stay, and so does its
  // lock file, which nobody holds; what that file says is never read.
  static void Kill(std::unique_ptr<TRecoveryStore>& store,
                   const std::string& szLock = "4242\nanother-host\n") {
    // Flushing first puts every queued copy on disk before its bytes are read.
    store->Flush();
    const std::string session = store->SessionFolder();
    std::vector<std::pair<std::string, std::string>> copies;
    for (const std::string& name : Names(session))
      if (name != "session.lock")
        copies.push_back({name, FileBytes((fs::path(session) / name).string())});
    // The store's end may take its lock file and its folder, so both are put back afterwards from
    // the bytes read before.
    store.reset();
    fs::create_directories(session);
    for (const auto& [name, bytes] : copies)
      WriteBytes((fs::path(session) / name).string(), bytes);
    WriteBytes((fs::path(session) / "session.lock").string(), szLock);
  }
  // A killed program's copies of run 1 (300 points) and, 40 s later, run 2 (200 points).
  void LeaveTwoCopies() const {
    auto crashed = std::make_unique<TRecoveryStore>(Folder());
    crashed->Write(1, tStart, Record(300, 1));
    crashed->Write(2, tStart.addSecs(40), Record(200, 2));
    Kill(crashed);
  }
  // A killed program's copies of runs 1 … nRuns, a minute apart, run n of nBase + n points.
  void LeaveCopies(int32_t nRuns, int32_t nBase) const {
    auto crashed = std::make_unique<TRecoveryStore>(Folder());
    for (int32_t n = 1; n <= nRuns; ++n)
      crashed->Write(n, tStart.addSecs(60 * n), Record(nBase + n, n));
    Kill(crashed);
  }
  // A fixed start, so that the copy names built from it can be written out in the expectations.
  static const QDateTime tStart;
  TScratchDir dir;
};

const QDateTime RecoveryStoreTest::tStart(QDate(2026, 12, 15), QTime(15, 22, 54));

} // namespace

// While held, writes wait in a queue, and a second write of run 1 replaces the waiting one.
// Nothing reaches disk until the hold is lifted, and then only the later record. The copy is named
// by run number and start time, sits in the session folder, and leaves no temporary file beside
// the lock.
TEST_F(RecoveryStoreTest, ACopyIsTheRunsFileWrittenOnTheWorker) {
  TRecoveryStore store(Folder());
  ASSERT_TRUE(store.TakeErrors().empty());
  const auto first = Record(500, 1), later = Record(1200, 2);
  store.Hold(true);
  store.Write(1, tStart, first);
  store.Write(1, tStart, later); // replaces the one still waiting
  EXPECT_FALSE(store.OnDisk(1));
  EXPECT_FALSE(fs::exists(store.PathOf(1)));

  store.Hold(false);
  store.Flush();
  EXPECT_TRUE(store.OnDisk(1));
  EXPECT_EQ(fs::path(store.PathOf(1)).parent_path(), fs::path(store.SessionFolder()));
  EXPECT_EQ(fs::path(store.PathOf(1)).filename(), "run-1-20261215-152254.vlx");
  EXPECT_EQ(FileBytes(store.PathOf(1)), AcqFileBytes(*later));
  EXPECT_EQ(Names(store.SessionFolder()),
            (std::vector<std::string>{"run-1-20261215-152254.vlx", "session.lock"}))
      << "nothing half-written is left beside it";
}

// Remove deletes a saved run's copy. Discard moves a copy into the discarded folder, its name
// prefixed with the session folder's name and a dash.
TEST_F(RecoveryStoreTest, SavedRunsLoseTheirCopyDiscardedOnesKeepItAside) {
  TRecoveryStore store(Folder());
  store.Write(1, tStart, Record(10, 1));
  store.Write(2, tStart, Record(20, 2));
  const std::string saved = store.PathOf(1), discarded = store.PathOf(2);
  store.Remove(1);
  store.Discard(2);
  store.Flush();
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_FALSE(fs::exists(discarded));
  const fs::path aside = fs::path(Folder()) / "discarded" /
                         (fs::path(store.SessionFolder()).filename().string() + "-" +
                          fs::path(discarded).filename().string());
  EXPECT_EQ(FileBytes(aside.string()), AcqFileBytes(*Record(20, 2)));
  EXPECT_TRUE(store.TakeErrors().empty());
}

TEST_F(RecoveryStoreTest, OnlySessionsNobodyRunsAreOffered) {
  LeaveTwoCopies();
  // This session's lock is held while it runs, so its copy must not be offered to the store below.
  TRecoveryStore running(Folder());
  running.Write(1, tStart, Record(100, 3));
  running.Flush();

  TRecoveryStore store(Folder());
  // Copies come sorted by run number, each with its own start time. Only their header and length
  // are read, so Record stays empty until ReadRecoveryCopy reads the angles.
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 2u) << "the running program's copy is not offered";
  EXPECT_TRUE(found.Damaged.empty());
  EXPECT_EQ(found.Copies[0].nRun, 1);
  EXPECT_EQ(found.Copies[0].tStart, tStart);
  EXPECT_EQ(found.Copies[1].nRun, 2);
  EXPECT_EQ(found.Copies[1].tStart, tStart.addSecs(40));
  EXPECT_EQ(ReadRecoveryCopy(found.Copies[1]).aAngle1, Record(200, 2)->aAngle1);
  EXPECT_FALSE(found.Copies[1].Record) << "only the header and the length are read";
  // A second program starting meanwhile does not offer them too.
  TRecoveryStore other(Folder());
  EXPECT_TRUE(other.FindLeftovers().Empty());

  // Recover renumbers from the number given, in run order: runs 1 and 2 become 5 and 6, and their
  // files move into this store's session.
  std::vector<TRecoveryCopy> runs = store.Recover(found, 5);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].nRun, 5);
  EXPECT_EQ(runs[1].nRun, 6);
  EXPECT_EQ(fs::path(runs[1].szPath).parent_path(), fs::path(store.SessionFolder()));
  EXPECT_EQ(FileBytes(runs[1].szPath), AcqFileBytes(*Record(200, 2)));
  EXPECT_TRUE(store.OnDisk(6));
  EXPECT_EQ(store.PathOf(6), runs[1].szPath);
  // The crashed session's folder is gone; its copies are now this session's.
  int sessions = 0;
  for (const std::string& name : Names(Folder()))
    sessions += name.starts_with("session-");
  // Three sessions remain, those of running, store and other; the crashed one's folder went with
  // its copies.
  EXPECT_EQ(sessions, 3);
}

// HoldSearch(true) keeps the background search from finishing, so the test can ask again while it
// looks. The second request starts no second search, and only one callback runs, on another
// thread.
TEST_F(RecoveryStoreTest, TheSearchInTheBackgroundHandsOverWhatItFoundOnce) {
  LeaveTwoCopies();

  TRecoveryStore store(Folder());
  store.HoldSearch(true);
  std::atomic<int> nCalled{0};
  std::atomic<bool> bOtherThread{false};
  const auto caller = std::this_thread::get_id();
  store.FindLeftoversInBackground([&] {
    bOtherThread = std::this_thread::get_id() != caller;
    ++nCalled;
  });
  store.FindLeftoversInBackground([&] { ++nCalled; }); // asked again while it looks
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(store.TakeLeftovers()) << "nothing while it looks";
  store.HoldSearch(false);
  for (int k = 0; k < 500 && nCalled == 0; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // TakeLeftovers hands the result over once; a later call gives nothing.
  std::optional<TLeftovers> found = store.TakeLeftovers();
  ASSERT_TRUE(found);
  EXPECT_EQ(nCalled, 1);
  EXPECT_TRUE(bOtherThread);
  ASSERT_EQ(found->Copies.size(), 2u);
  EXPECT_EQ(found->Copies[1].nRun, 2);
  EXPECT_FALSE(store.TakeLeftovers()) << "handed over once";
  // Held by this store until it answers: another search finds nothing to offer.
  store.FindLeftoversInBackground([&] { ++nCalled; });
  for (int k = 0; k < 500 && nCalled == 1; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::optional<TLeftovers> again = store.TakeLeftovers();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->Empty());
  // Later lets go of them, so the next store is offered the same two.
  store.Later(*found);
  TRecoveryStore next(Folder());
  EXPECT_EQ(next.FindLeftovers().Copies.size(), 2u) << "offered again after Later";
}

// There are five copies of 3001 to 3005 points, and run 2's file is removed after the scan.
// HoldRecoveryAt(3) stops the worker after three copies are looked at, the missing one among them,
// so two runs come out before the hold.
TEST_F(RecoveryStoreTest, ARecoveryInTheBackgroundHandsOverEachRunAndAStopLeavesTheRest) {
  LeaveCopies(5, 3000);

  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 5u);
  // Gone between the scan and its reading: said, and the others recovered.
  const std::string gone = found.Copies[1].szPath;
  fs::remove(gone);
  store.HoldRecoveryAt(3);
  std::atomic<int> nCalled{0};
  // Starts true and is ANDed at each call, so it stays true only if every callback ran off the
  // caller's thread.
  std::atomic<bool> bOtherThread{true};
  const auto caller = std::this_thread::get_id();
  store.RecoverInBackground(std::move(found), 10, [&] {
    bOtherThread = bOtherThread && std::this_thread::get_id() != caller;
    ++nCalled;
  });
  std::vector<TRecoveryCopy> runs;
  // Runs are taken as they arrive, for up to five seconds, until both runs read before the hold
  // are in.
  for (int k = 0; k < 500 && runs.size() < 2; ++k) {
    for (TRecoveryCopy& c : store.TakeRecovered().Runs)
      runs.push_back(std::move(c));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(runs.size(), 2u) << "copies 1 and 3 read, held before the fourth";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // nDone counts the missing copy too: three looked at out of five, and not finished.
  TRecoveryStore::TRecoveryProgress held = store.TakeRecovered();
  EXPECT_TRUE(held.Runs.empty());
  EXPECT_EQ(held.nDone, 3u);
  EXPECT_EQ(held.nTotal, 5u);
  EXPECT_FALSE(held.bFinished);
  EXPECT_TRUE(store.Recovering());
  EXPECT_TRUE(store.TakeErrors().empty()) << "said once every copy is looked at";

  // Cancelling ends the recovery at the hold, and the last progress reports it finished with no
  // further runs.
  store.CancelRecovery();
  TRecoveryStore::TRecoveryProgress last;
  for (int k = 0; k < 500 && !last.bFinished; ++k) {
    last = store.TakeRecovered();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(last.bFinished);
  EXPECT_TRUE(last.Runs.empty());
  EXPECT_FALSE(store.Recovering());
  EXPECT_TRUE(bOtherThread);
  EXPECT_GE(nCalled, 4);
  // Numbered in their order, each this session's copy now, byte for byte.
  EXPECT_EQ(runs[0].nRun, 10);
  EXPECT_EQ(runs[1].nRun, 11);
  EXPECT_EQ(FileBytes(runs[0].szPath), AcqFileBytes(*Record(3001, 1)));
  EXPECT_EQ(FileBytes(runs[1].szPath), AcqFileBytes(*Record(3003, 3)));
  EXPECT_EQ(runs[1].Record->aAngle1, Record(3003, 3)->aAngle1);
  EXPECT_EQ(fs::path(runs[1].szPath).parent_path(), fs::path(store.SessionFolder()));
  EXPECT_TRUE(store.OnDisk(11));
  EXPECT_EQ(store.PathOf(11), runs[1].szPath);
  // The missing copy is reported once the recovery has ended, naming its file.
  const std::vector<std::string> errors = store.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(fs::path(gone).filename().string()), std::string::npos) << errors[0];

  // The two not read yet stay where they were, offered again.
  TRecoveryStore next(Folder());
  TLeftovers rest = next.FindLeftovers();
  ASSERT_EQ(rest.Copies.size(), 2u);
  EXPECT_EQ(rest.Copies[0].nRun, 4);
  EXPECT_EQ(rest.Copies[1].nRun, 5);
  EXPECT_EQ(ReadRecoveryCopy(rest.Copies[1]).aAngle2, Record(3005, 5)->aAngle2);
  // Later releases them, so they stay on disk for another store.
  next.Later(rest);
}

// The store is destroyed while the worker is held, after waiting for a run to be handed out. The
// next store must still find all four copies, whether they were moved into the ended session or
// left unread.
TEST_F(RecoveryStoreTest, AStoreEndingDuringARecoveryLeavesEveryCopyOnDisk) {
  LeaveCopies(4, 2000);
  {
    TRecoveryStore store(Folder());
    TLeftovers found = store.FindLeftovers();
    store.HoldRecoveryAt(2);
    store.RecoverInBackground(std::move(found), 1, nullptr);
    for (int k = 0; k < 500 && store.TakeRecovered().Runs.empty(); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Ends held before run 3, with nobody having asked about runs 1 and 2.
  }
  // Nothing lost: the runs moved into the ended session and those not read are all offered.
  TRecoveryStore next(Folder());
  TLeftovers found = next.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 4u);
  std::vector<std::string> bytes;
  // Recovered copies are renumbered and renamed, so the files are compared by their sorted bytes
  // instead of by name or run.
  for (const TRecoveryCopy& c : found.Copies)
    bytes.push_back(FileBytes(c.szPath));
  std::sort(bytes.begin(), bytes.end());
  std::vector<std::string> expected;
  for (int32_t n = 1; n <= 4; ++n)
    expected.push_back(AcqFileBytes(*Record(2000 + n, n)));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(bytes, expected);
  next.Later(found);
}

TEST_F(RecoveryStoreTest, AnEmptySessionIsRemovedOnlyOnceItIsNotJustMade) {
  // A program that starts makes its folder, then takes its lock: a scan in between must not
  // take the folder from under it. Ages around the threshold, of the folder and of its lock.
  using namespace std::chrono_literals;
  // Ages are set backwards from now. In these cases a session with no copy is removed only when
  // its folder is old enough and, if it has a lock, the lock is old too.
  struct TCase {
    const char* szName;
    std::chrono::seconds FolderAge;
    std::optional<std::chrono::seconds> LockAge; // none: no lock file yet
    bool bRemoved;
  };
  const TCase cases[] = {
      {"session-20261216-120000-11", 0s, std::nullopt, false},
      {"session-20261216-120000-12", 0s, 0s, false},
      {"session-20261216-120000-13", 5s, std::nullopt, false},
      {"session-20261216-120000-14", 120s, 2s, false}, // its lock just made
      {"session-20261216-120000-15", 15s, std::nullopt, true},
      {"session-20261216-120000-16", 120s, 120s, true},
  };
  const auto now = std::chrono::file_clock::now();
  for (const TCase& c : cases) {
    const fs::path dir = fs::path(Folder()) / c.szName;
    fs::create_directories(dir);
    if (c.LockAge) {
      WriteBytes((dir / "session.lock").string(), "");
      fs::last_write_time(dir / "session.lock", now - *c.LockAge);
    }
    // The folder's time is set after the lock file is written, since writing the lock changes the
    // folder's modification time.
    fs::last_write_time(dir, now - c.FolderAge);
  }
  TRecoveryStore store(Folder());
  // Empty sessions are never offered; the scan only decides whether to remove them.
  EXPECT_TRUE(store.FindLeftovers().Empty());
  for (const TCase& c : cases) {
    const fs::path dir = fs::path(Folder()) / c.szName;
    EXPECT_EQ(!fs::exists(dir), c.bRemoved) << c.szName;
    // One left keeps the lock file its program may hold open.
    if (!c.bRemoved && c.LockAge) {
      EXPECT_TRUE(fs::exists(dir / "session.lock")) << c.szName;
    }
  }
  // Its program takes its lock as if no scan had passed: the scan leaves it running.
  auto lock = TSessionLock::Take((fs::path(Folder()) / cases[1].szName).string());
  EXPECT_TRUE(lock);
}

// After the kill, run 2's copy is cut to half its bytes. The scan must report it as cut short,
// move it into the damaged folder under the session name joined to its own, and still offer runs 1
// and 3.
TEST_F(RecoveryStoreTest, ACutCopyIsReportedByNameAndKeptAside) {
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  for (int32_t n = 1; n <= 3; ++n)
    crashed->Write(n, tStart.addSecs(60 * n), Record(400, n));
  crashed->Flush();
  const std::string cut = crashed->PathOf(2);
  const std::string session = fs::path(crashed->SessionFolder()).filename().string();
  Kill(crashed);
  const std::string whole = FileBytes(cut);
  WriteBytes(cut, whole.substr(0, whole.size() / 2)); // a write interrupted in the middle

  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Damaged.size(), 1u);
  // Its name carries the start of run 2, two minutes after tStart.
  EXPECT_EQ(found.Damaged[0].szName, "run-2-20261215-152454.vlx");
  EXPECT_NE(found.Damaged[0].szReason.find("cut short"), std::string::npos)
      << found.Damaged[0].szReason;
  const fs::path aside = fs::path(Folder()) / "damaged" / (session + "-run-2-20261215-152454.vlx");
  EXPECT_EQ(found.Damaged[0].szKeptAs, aside.string());
  EXPECT_EQ(FileBytes(aside.string()), whole.substr(0, whole.size() / 2)) << "kept, not deleted";
  ASSERT_EQ(found.Copies.size(), 2u);
  EXPECT_EQ(found.Copies[0].nRun, 1);
  EXPECT_EQ(found.Copies[1].nRun, 3);
}

// Later leaves the copy for the next store. DiscardLeftovers moves it into the discarded folder,
// after which nothing is offered.
TEST_F(RecoveryStoreTest, LaterOffersThemAgainDiscardPutsThemAside) {
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  crashed->Write(1, tStart, Record(50, 1));
  Kill(crashed);
  {
    TRecoveryStore store(Folder());
    TLeftovers found = store.FindLeftovers();
    ASSERT_EQ(found.Copies.size(), 1u);
    store.Later(found);
  }
  {
    TRecoveryStore store(Folder());
    TLeftovers found = store.FindLeftovers();
    ASSERT_EQ(found.Copies.size(), 1u) << "offered again after Later";
    store.DiscardLeftovers(found);
    store.Flush();
  }
  TRecoveryStore store(Folder());
  EXPECT_TRUE(store.FindLeftovers().Empty());
  const auto aside = Names(fs::path(Folder()) / "discarded");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(FileBytes((fs::path(Folder()) / "discarded" / aside[0]).string()),
            AcqFileBytes(*Record(50, 1)));
}

// A store ending without copies removes its session folder. One ending with a copy still on disk
// leaves it for the next store.
TEST_F(RecoveryStoreTest, AProgramEndingWithCopiesLeftOffersThemNextTime) {
  std::string session;
  {
    TRecoveryStore store(Folder());
    session = store.SessionFolder();
  }
  EXPECT_FALSE(fs::exists(session)) << "an empty session leaves nothing";
  {
    TRecoveryStore store(Folder());
    store.Write(1, tStart, Record(30, 1));
  }
  TRecoveryStore store(Folder());
  EXPECT_EQ(store.FindLeftovers().Copies.size(), 1u);
}

// Each old copy is 16 028 bytes. With run 2 discarded the folder holds five copies, so the bound
// of four copies plus slack removes the oldest discarded one, old-3, and never the live copy of
// run 1.
TEST_F(RecoveryStoreTest, TheOldestDiscardedCopiesGoFirstPastTheBound) {
  const fs::path discarded = fs::path(Folder()) / "discarded";
  fs::create_directories(discarded);
  const auto now = fs::file_time_type::clock::now();
  // Three copies of 16 028 bytes discarded one, two and three hours ago.
  const std::string bytes = AcqFileBytes(*Record(1000, 1));
  for (int h = 1; h <= 3; ++h) {
    const fs::path p = discarded / ("old-" + std::to_string(h) + ".vlx");
    WriteBytes(p.string(), bytes);
    fs::last_write_time(p, now - std::chrono::hours(h));
  }
  TRecoveryStore store(Folder());
  store.Write(1, tStart, Record(1000, 2)); // a live copy: never removed
  store.Write(2, tStart, Record(1000, 3));
  store.Flush();
  // Five copies and a lock on disk; room for four copies.
  store.SetBound(4 * bytes.size() + 200);
  store.Discard(2);
  store.Flush();
  EXPECT_EQ(Names(discarded),
            (std::vector<std::string>{"old-1.vlx", "old-2.vlx",
                                      fs::path(store.SessionFolder()).filename().string() +
                                          "-run-2-20261215-152254.vlx"}));
  EXPECT_TRUE(fs::exists(store.PathOf(1)));
}

// A file where the folder should be makes the store fail to set up. It reports one error naming
// the path, and later writes are not counted as on disk.
TEST_F(RecoveryStoreTest, AFolderThatCannotBeUsedIsReported) {
  WriteBytes(dir.Path("recovery"), "a file in the folder's place");
  TRecoveryStore store(dir.Path("recovery"));
  const auto errors = store.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(dir.Path("recovery")), std::string::npos) << errors[0];
  store.Write(1, tStart, Record(10, 1));
  store.Flush();
  EXPECT_FALSE(store.OnDisk(1)) << "a run is never taken for written when it is not";
}

// The first write succeeds. The session folder is then made read-only so the second write fails;
// where read-only cannot be enforced, the test is skipped.
TEST_F(RecoveryStoreTest, AWriteThatFailsIsReportedAndNotOnDisk) {
  TRecoveryStore store(Folder());
  store.Write(1, tStart, Record(10, 1));
  store.Flush();
  ASSERT_TRUE(store.OnDisk(1));
  TLockedDir locked(store.SessionFolder());
  if (!locked.Ok()) GTEST_SKIP() << "the folder cannot be made read-only here";
  store.Write(1, tStart, Record(20, 1));
  store.Flush();
  EXPECT_FALSE(store.OnDisk(1));
  const auto errors = store.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("run 1"), std::string::npos) << errors[0];
  EXPECT_EQ(FileBytes(store.PathOf(1)), AcqFileBytes(*Record(10, 1))) << "the older copy stays";
}

// Two 1628-byte copies and an empty lock make 3256 bytes. A bound equal to that keeps both, and
// one byte less removes the older one, old-2. DiscardLeftovers with nothing found still applies
// the bound.
TEST_F(RecoveryStoreTest, TheBoundAtExactlyItsSizeRemovesNothing) {
  const fs::path discarded = fs::path(Folder()) / "discarded";
  fs::create_directories(discarded);
  const auto now = fs::file_time_type::clock::now();
  const std::string bytes = AcqFileBytes(*Record(100, 1)); // 1628 bytes
  for (int h = 1; h <= 2; ++h) {
    const fs::path p = discarded / ("old-" + std::to_string(h) + ".vlx");
    WriteBytes(p.string(), bytes);
    fs::last_write_time(p, now - std::chrono::hours(h));
  }
  // The folder then holds the two copies and the session's empty lock.
  TRecoveryStore store(Folder());
  TLeftovers none; // nothing to discard: the bound is applied
  const uint64_t nTotal = 2 * bytes.size();
  store.SetBound(nTotal);
  store.DiscardLeftovers(none);
  store.Flush();
  EXPECT_EQ(Names(discarded), (std::vector<std::string>{"old-1.vlx", "old-2.vlx"}));
  EXPECT_TRUE(store.TakeErrors().empty());
  store.SetBound(nTotal - 1);
  store.DiscardLeftovers(none);
  store.Flush();
  EXPECT_EQ(Names(discarded), (std::vector<std::string>{"old-1.vlx"})) << "the oldest went";
}

// Queued jobs run in the order asked. The removal of run 1's saved copy goes first and the newer
// unsaved copy is written after it, so that copy survives. Removing run 2, which was never
// written, raises no error.
TEST_F(RecoveryStoreTest, ACopyAskedWhileTheRunsRemovalWaitsIsWrittenAfterIt) {
  TRecoveryStore store(Folder());
  store.Write(1, tStart, Record(10, 1));
  store.Flush();
  store.Hold(true);
  store.Remove(1);                       // saved
  store.Write(1, tStart, Record(30, 2)); // a newer state of it, not saved
  store.Remove(2);                       // a run never written: nothing asked
  store.Hold(false);
  store.Flush();
  ASSERT_TRUE(store.OnDisk(1));
  EXPECT_EQ(FileBytes(store.PathOf(1)), AcqFileBytes(*Record(30, 2)))
      << "the removal ran first, the copy after it";
  EXPECT_TRUE(store.TakeErrors().empty());
}

// The damaged file alone is worth three copies, and the bound is two. The discard must remove only
// the discarded copy, keep run 1's live copy and the damaged file, and report once that the folder
// is still over its bound.
TEST_F(RecoveryStoreTest, OnlyWhatTheUserDiscardedIsRemovedAndAFullFolderIsSaidOnce) {
  const std::string bytes = AcqFileBytes(*Record(1000, 1));
  fs::create_directories(fs::path(Folder()) / "damaged");
  WriteBytes((fs::path(Folder()) / "damaged" / "big.vlx").string(), bytes + bytes + bytes);
  TRecoveryStore store(Folder());
  store.Write(1, tStart, Record(1000, 2));
  store.Write(2, tStart, Record(1000, 3));
  store.Flush();
  store.SetBound(2 * bytes.size());
  store.Discard(2);
  store.Flush();
  EXPECT_TRUE(Names(fs::path(Folder()) / "discarded").empty()) << "the discarded copy went";
  EXPECT_TRUE(fs::exists(store.PathOf(1))) << "a run not saved keeps its copy";
  EXPECT_TRUE(fs::exists(fs::path(Folder()) / "damaged" / "big.vlx"));
  auto errors = store.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("more than its"), std::string::npos) << errors[0];
  // A second discard over the bound raises no second error.
  store.Write(3, tStart, Record(10, 4));
  store.Discard(3);
  store.Flush();
  EXPECT_TRUE(store.TakeErrors().empty()) << "said once";
}

TEST_F(RecoveryStoreTest, LivenessIsTheLockBeingHeldNotWhatItsFileSays) {
  // Left by killed programs: a lock naming another host, an empty one, a
  // garbled one, one naming this very process.
  const std::vector<std::string> locks = {"4242\nlab-pc-17\n", "", "\xff\xfe garbage",
                                          std::to_string(QCoreApplication::applicationPid()) +
                                              "\n\n"};
  for (size_t k = 0; k < locks.size(); ++k) {
    auto crashed = std::make_unique<TRecoveryStore>(Folder());
    crashed->Write(1, tStart.addSecs(int(k)), Record(20, double(k)));
    Kill(crashed, locks[k]);
  }
  // A program still running in another process holds its lock.
  auto running = std::make_unique<TRecoveryStore>(Folder());
  running->Write(1, tStart, Record(20, 9));
  running->Flush();
  const std::string lock = (fs::path(running->SessionFolder()) / "session.lock").string();
  std::vector<std::pair<std::string, std::string>> copies;
  const std::string session = running->SessionFolder();
  for (const std::string& name : Names(session))
    copies.push_back({name, FileBytes((fs::path(session) / name).string())});
  running.reset();
  fs::create_directories(session);
  for (const auto& [name, bytes] : copies)
    WriteBytes((fs::path(session) / name).string(), bytes);
  // flock holds the lock file for 30 s from another process; the test is skipped where flock
  // cannot start.
  QProcess holder;
  holder.start(QStringLiteral("flock"),
               {QString::fromStdString(lock), QStringLiteral("sleep"), QStringLiteral("30")});
  if (!holder.waitForStarted()) GTEST_SKIP() << "flock (util-linux) is missing";
  // Polls until Take fails, that is until the other process holds the lock, for at most two
  // seconds.
  for (int k = 0; k < 200 && TSessionLock::Take(session); ++k)
    QThread::msleep(10);
  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  holder.kill();
  holder.waitForFinished();
  // All four killed sessions are offered whatever their lock says, and the held session's copy is
  // not.
  ASSERT_EQ(found.Copies.size(), locks.size());
  for (const TRecoveryCopy& c : found.Copies)
    EXPECT_NE(fs::path(c.szPath).parent_path(), fs::path(session));
}

// After the kill, run 1 gets a complete newer copy under a temporary name and run 2 a cut one. The
// whole temporary copy replaces run 1's (300 points, so 299 × 0.01 = 2.99 s). The cut one is set
// aside as not finished, while run 2's finished copy is still offered.
TEST_F(RecoveryStoreTest, AWholeCopyKilledBeforeItsRenameIsOfferedAHalfOneIsSetAside) {
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  crashed->Write(1, tStart, Record(100, 1));
  crashed->Write(2, tStart.addSecs(60), Record(100, 2));
  const fs::path session = crashed->SessionFolder();
  Kill(crashed);
  // Run 1's newer copy complete under the writer's temporary name; run 2's cut.
  WriteBytes((session / ".run-1-20261215-152254.vlx.123456.tmp").string(),
             AcqFileBytes(*Record(300, 5)));
  const std::string cut = AcqFileBytes(*Record(300, 6));
  WriteBytes((session / ".run-2-20261215-152354.vlx.98.tmp").string(), cut.substr(0, 1000));
  // Files of no copy's naming are none of the store's business.
  WriteBytes((session / "notes.txt").string(), "mine");
  WriteBytes((session / ".settings.ini.rmlock").string(), "");

  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 2u);
  EXPECT_EQ(found.Copies[0].nRun, 1);
  EXPECT_NEAR(found.Copies[0].dLength, 2.99, 1e-9) << "the newer, complete copy: 299 samples";
  EXPECT_EQ(found.Copies[1].nRun, 2);
  ASSERT_EQ(found.Damaged.size(), 1u);
  EXPECT_EQ(found.Damaged[0].szName, ".run-2-20261215-152354.vlx.98.tmp");
  EXPECT_NE(found.Damaged[0].szReason.find("not finished"), std::string::npos);
  const auto runs = store.Recover(found, 1);
  EXPECT_EQ(FileBytes(runs[0].szPath), AcqFileBytes(*Record(300, 5)));
  // Left where they are, with their folder, and not offered or reported again.
  EXPECT_EQ(FileBytes((session / "notes.txt").string()), "mine");
  EXPECT_TRUE(fs::exists(session / ".settings.ini.rmlock"));
  TRecoveryStore next(Folder());
  EXPECT_TRUE(next.FindLeftovers().Empty());
  EXPECT_EQ(FileBytes((session / "notes.txt").string()), "mine");
}

// A symlink to itself cannot be looked into. It is listed in Skipped by name, while the real
// session's copy is still offered.
TEST_F(RecoveryStoreTest, AnEntryThatCannotBeLookedAtIsNamedAndTheRestOffered) {
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  crashed->Write(1, tStart, Record(20, 1));
  Kill(crashed);
  const fs::path loop = fs::path(Folder()) / "session-loop";
  fs::create_symlink(loop, loop);
  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  EXPECT_EQ(found.Copies.size(), 1u);
  ASSERT_EQ(found.Skipped.size(), 1u);
  EXPECT_NE(found.Skipped[0].find("session-loop"), std::string::npos) << found.Skipped[0];
}

// The file holds 28 bytes from a real copy's start and is then extended to 8 GiB. The scan must
// judge it damaged from header and size alone, quoting 8589934592 bytes.
TEST_F(RecoveryStoreTest, AHugeFileIsJudgedByItsHeaderAndLength) {
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  crashed->Write(1, tStart, Record(20, 1));
  const fs::path session = crashed->SessionFolder();
  Kill(crashed);
  // 8 GB that the disk does not hold: reading it whole would take minutes.
  const fs::path huge = session / "run-2-20261215-152254.vlx";
  WriteBytes(huge.string(), AcqFileBytes(*Record(20, 2)).substr(0, 28));
  fs::resize_file(huge, uint64_t(8) << 30);
  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Damaged.size(), 1u);
  EXPECT_NE(found.Damaged[0].szReason.find("8589934592 bytes long"), std::string::npos)
      << found.Damaged[0].szReason;
  EXPECT_EQ(found.Copies.size(), 1u);
}

// The error is reported once. After the blocking file goes and the retry pause passes, the next
// write succeeds, and TakeWorkingAgain reports the recovery with no new error.
TEST_F(RecoveryStoreTest, AFolderThatFailsIsTriedAgainAndSaidToWorkAgain) {
  WriteBytes(dir.Path("recovery"), "a file in the folder's place");
  TRecoveryStore store(dir.Path("recovery"));
  ASSERT_EQ(store.TakeErrors().size(), 1u);
  store.Write(1, tStart, Record(10, 1));
  EXPECT_TRUE(store.TakeErrors().empty()) << "said once";
  fs::remove(dir.Path("recovery"));
  // The next try comes after a pause.
  QThread::msleep(600);
  store.Write(2, tStart, Record(10, 2));
  store.Flush();
  EXPECT_TRUE(store.OnDisk(2));
  EXPECT_TRUE(store.TakeWorkingAgain());
  EXPECT_TRUE(store.TakeErrors().empty());
}

// Appends build a growing copy of the run from the header h and from samples starting at a given
// index.
TEST_F(RecoveryStoreTest, AppendsThatFailAreTriedAgainWithTheSamplesKept) {
  TRecoveryStore store(Folder());
  recovery::TGrowingHeader h;
  h.nSerialNumber = 4712;
  h.dRequestedTime = 30;
  auto angles = [](int32_t nFirst, int32_t n, double k) {
    std::vector<double> a;
    for (int32_t i = nFirst; i < nFirst + n; ++i)
      a.push_back(k * i);
    return a;
  };
  // The session's folder goes from under it (a cleaner, a disk taken away).
  const fs::path session = store.SessionFolder();
  const fs::path growing = session / "run-1-20261215-152254.vlxpart";
  // With the session folder gone, Append still accepts the samples and keeps them. None is counted
  // as appended, and one error is reported.
  fs::remove_all(session);
  ASSERT_TRUE(store.Append(1, tStart, h, 0, angles(0, 50, 1), angles(0, 50, -1)));
  store.Flush();
  store.Append(1, tStart, h, 50, angles(50, 50, 1), angles(50, 50, -1));
  store.Flush();
  EXPECT_EQ(store.Appended(1), 0);
  EXPECT_EQ(store.TakeErrors().size(), 1u) << "one failure said once";
  fs::create_directories(session);
  // Written at a later try, with the samples that waited.
  for (int k = 0; k < 400 && store.Appended(1) < 100; ++k)
    QThread::msleep(10);
  EXPECT_EQ(store.Appended(1), 100);
  store.Append(1, tStart, h, 100, angles(100, 60, 1), angles(100, 60, -1));
  store.Flush();
  EXPECT_TRUE(store.TakeWorkingAgain());
  EXPECT_TRUE(store.TakeErrors().empty());
  // The growing copy's header counts 160 samples. Turned into a run record it has 161 points, the
  // last being the trailing one.
  const recovery::TGrowingCopy copy = recovery::ReadGrowingCopy(growing.string());
  EXPECT_EQ(copy.Header.nSamples, 160);
  const TRunRecord r = RunRecordFromBytes(copy.AcqBytes, "copy");
  ASSERT_EQ(r.NbPts(), 161);
  for (int32_t i = 0; i < 160; ++i) {
    ASSERT_EQ(r.aAngle1[size_t(i)], double(i));
    ASSERT_EQ(r.aAngle2[size_t(i)], -double(i));
  }
}

class LiveCopyTest : public ChartTest {};

// The live copy appends once at least 50 samples (0.5 s at 0.01) have come since the last append.
// So 49 gives nothing, 50 appends, 60 waits, and 101 appends the rest.
TEST_F(LiveCopyTest, HalfASecondOfSamplesIsAppendedAndAKillLeavesThemWithTheRunsLength) {
  TScratchDir dir;
  auto store = std::make_unique<TRecoveryStore>(dir.Root());
  dTimeStep = 0.01;
  nSerialNumber = 4712;
  aDataAngle1.assign(2001, 0.0);
  aDataAngle2.assign(2001, 0.0);
  for (size_t i = 0; i < 2001; ++i) {
    aDataAngle1[i] = 0.17578125 * double(i);
    aDataAngle2[i] = -double(i);
  }
  const QDateTime t(QDate(2026, 12, 15), QTime(9, 0));
  // Run 3, with a requested time of 30 s.
  TLiveCopy live(*store, 3, t, 30);
  live.Progress(49);
  store->Flush();
  EXPECT_EQ(store->Appended(3), 0) << "0.49 s of samples";
  live.Progress(50);
  live.Progress(60);
  live.Progress(101);
  store->Flush();
  EXPECT_EQ(store->Appended(3), 101);
  live.Progress(1541);
  store->Flush();
  EXPECT_EQ(store->Appended(3), 1541);
  const fs::path growing = fs::path(store->SessionFolder()) / "run-3-20261215-090000.vlxpart";
  // Header, then each sample's two angles.
  const std::string bytes = FileBytes(growing.string());
  // The file is a 32-byte header, then 16 bytes per sample, so the last sample, index 1540, sits
  // at 32 + 16 × 1540.
  ASSERT_EQ(bytes.size(), 32u + 16u * 1541u);
  EXPECT_EQ(bytes.substr(0, 8), "VLXPART1");
  double d;
  std::memcpy(&d, bytes.data() + 32 + 16 * 1540, 8);
  EXPECT_EQ(d, 0.17578125 * 1540);
  std::memcpy(&d, bytes.data() + 32 + 16 * 1540 + 8, 8);
  EXPECT_EQ(d, -1540.0);

  // Killed here: an append begun but not counted is left out.
  const std::string session = store->SessionFolder();
  store->Flush();
  // The 24 bytes past the header's count of 1541 samples must be ignored on recovery.
  const std::string kept = bytes + std::string(24, '\x7f');
  store.reset();
  fs::create_directories(session);
  WriteBytes(growing.string(), kept);
  WriteBytes((fs::path(session) / "session.lock").string(), "");
  TRecoveryStore next(dir.Root());
  TLeftovers found = next.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 1u);
  EXPECT_TRUE(found.Copies[0].Partial());
  EXPECT_NEAR(found.Copies[0].dLength, 15.41, 1e-9) << "1541 samples of 10 ms";
  EXPECT_EQ(found.Copies[0].dRequested, 30);
  const auto runs = next.Recover(found, 1);
  ASSERT_EQ(runs.size(), 1u);
  // The run's file as a save of these 1541 samples writes it.
  TRunRecord expected;
  expected.nSerialNumber = 4712;
  // 1540 × 0.01 s is the last sample's time. The zero point pushed below is the trailing point a
  // save writes.
  expected.dTotalTime = 15.40;
  expected.aAngle1.assign(aDataAngle1.begin(), aDataAngle1.begin() + 1541);
  expected.aAngle2.assign(aDataAngle2.begin(), aDataAngle2.begin() + 1541);
  expected.aAngle1.push_back(0);
  expected.aAngle2.push_back(0);
  EXPECT_EQ(fs::path(runs[0].szPath).filename(), "run-1-20261215-090000.vlx");
  EXPECT_EQ(FileBytes(runs[0].szPath), AcqFileBytes(expected));
  // Recovery leaves no growing file behind.
  EXPECT_FALSE(fs::exists(growing));
}

// Writing the finished copy of run 1 removes its growing .vlxpart, leaving only the .vlx and the
// lock.
TEST_F(LiveCopyTest, TheWholeCopyAtTheRunsEndTakesThePlaceOfTheGrowingOne) {
  TScratchDir dir;
  TRecoveryStore store(dir.Root());
  dTimeStep = 0.01;
  aDataAngle1.assign(300, 1.0);
  aDataAngle2.assign(300, 2.0);
  TLiveCopy live(store, 1, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), 3);
  live.Progress(200);
  store.Write(1, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), Record(301, 1));
  store.Flush();
  EXPECT_EQ(Names(store.SessionFolder()),
            (std::vector<std::string>{"run-1-20261215-090000.vlx", "session.lock"}));
}

// Under the 100-byte file size limit, both the append and the write fail. Once the limit is
// lifted, the worker retries and writes both, and TakeWorkingAgain reports it.
TEST_F(RecoveryStoreTest, CopiesRefusedByTheKernelAreSaidOnceAndWrittenWhenItAllowsThem) {
  TRecoveryStore store(Folder());
  // The system's file size limit refuses every write past 100 bytes, as a full quota does.
  TFileSizeLimit limit(100);
  ASSERT_TRUE(limit.Set());
  recovery::TGrowingHeader h;
  h.dRequestedTime = 10;
  store.Append(1, tStart, h, 0, std::vector<double>(60, 1.5), std::vector<double>(60, -1.5));
  store.Flush();
  store.Write(2, tStart, Record(500, 2));
  store.Flush();
  // Errors are taken before the limit is lifted, so no retry has succeeded yet.
  const auto errors = store.TakeErrors();
  limit.Lift();
  ASSERT_EQ(errors.size(), 1u) << "one failure said once, however many copies fail";
  EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
  EXPECT_FALSE(store.OnDisk(2));

  for (int k = 0; k < 400 && !(store.OnDisk(2) && store.Appended(1) == 60); ++k)
    QThread::msleep(10);
  EXPECT_TRUE(store.OnDisk(2));
  EXPECT_EQ(store.Appended(1), 60);
  EXPECT_EQ(FileBytes(store.PathOf(2)), AcqFileBytes(*Record(500, 2)));
  EXPECT_TRUE(store.TakeWorkingAgain());
  EXPECT_TRUE(store.TakeErrors().empty());
}

// XDG_DATA_HOME names a folder whose bytes are not valid UTF-8. With the set folder cleared,
// RecoveryFolder must build its path from those same bytes.
TEST(RecoveryFolderName, ADataFolderNotInUtf8IsTheFolderItNames) {
  // Latin-1 "données": the copies go under it, not under a sibling Qt's text would name.
  const QTemporaryDir scratch;
  const std::string szData = scratch.path().toStdString() + "/donn\xe9"
                                                            "es";
  fs::create_directories(szData);
  const char* szOld = std::getenv("XDG_DATA_HOME");
  const std::string szKeptEnv = szOld ? szOld : "";
  const std::string szKeptFolder = RecoveryFolder();
  SetRecoveryFolder({});
  setenv("XDG_DATA_HOME", szData.c_str(), 1);
  const std::string szFolder = RecoveryFolder();
  // The environment and the set folder are restored before any check, so a failure leaves neither
  // changed.
  if (szOld)
    setenv("XDG_DATA_HOME", szKeptEnv.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  SetRecoveryFolder(szKeptFolder);
  EXPECT_EQ(szFolder.rfind(szData + "/", 0), 0u) << szFolder;
  EXPECT_TRUE(szFolder.ends_with("/recovery")) << szFolder;
  {
    TRecoveryStore store(szFolder);
    EXPECT_EQ(store.SessionFolder().rfind(szData + "/", 0), 0u) << store.SessionFolder();
    EXPECT_TRUE(fs::is_directory(store.SessionFolder()));
  }
  size_t nEntries = 0;
  for (const auto& e : fs::directory_iterator(scratch.path().toStdString()))
    nEntries += !e.path().empty();
  // Only the one data folder exists under scratch, so nothing was made under another spelling.
  EXPECT_EQ(nEntries, 1u) << "no sibling folder";
}

// Parameters are written in a file beside each copy. Run 3 (saved) and run 4 (discarded) lose
// theirs with the copy, and the copy file itself stays the plain acquisition file.
TEST_F(RecoveryStoreTest, ARunsParametersLiveBesideItsCopyAndFollowItsFate) {
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  for (int32_t n = 1; n <= 4; ++n)
    crashed->Write(n, tStart.addSecs(60 * n), Record(100 + n, n));
  crashed->WriteParameters(1, {{"L", "m", 0.5}, {"m", "kg", 0.25}});
  crashed->WriteParameters(2, {{"d", "cm", 3}});
  crashed->WriteParameters(3, {{"L", "m", 0.7}});
  crashed->WriteParameters(4, {{"L", "m", 0.9}});
  // Run 3 saved and run 4 discarded: their values go with their copy.
  const std::string saved = crashed->PathOf(3), discarded = crashed->PathOf(4);
  crashed->Remove(3);
  crashed->Discard(4);
  crashed->Flush();
  EXPECT_FALSE(fs::exists(ParametersPathOf(saved)));
  EXPECT_FALSE(fs::exists(ParametersPathOf(discarded)));
  EXPECT_EQ(FileBytes(crashed->PathOf(1)), AcqFileBytes(*Record(101, 1)))
      << "the copy stays the run's acquisition file";
  // Run 2's values damaged on disk, and values left without their copy.
  const std::string session = crashed->SessionFolder();
  // Run 2's parameter file is cut off mid-object, and a parameter file for run 9 has no copy
  // beside it.
  WriteBytes(ParametersPathOf(crashed->PathOf(2)), "{\"format\": \"vorlinex-run-parameters\"");
  WriteBytes((fs::path(session) / "run-9-20261215-100000.parameters.json").string(),
             RunParametersBytes({{"L", "m", 1}}));
  Kill(crashed);

  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 2u);
  // Run 1 comes back with its two parameters, moved beside its new path. Run 2 comes back without
  // any, and one error names its parameter file.
  const std::vector<TRecoveryCopy> runs = store.Recover(found, 1);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].aParameters.size(), 2u);
  EXPECT_EQ(runs[0].aParameters[0].szName, "L");
  EXPECT_EQ(runs[0].aParameters[0].szUnit, "m");
  EXPECT_EQ(runs[0].aParameters[0].dValue, 0.5);
  EXPECT_EQ(runs[0].aParameters[1].dValue, 0.25);
  EXPECT_EQ(ReadParametersBeside(runs[0].szPath).size(), 2u) << "moved with its copy";
  // The damaged values are said, naming their file; the run comes back without them.
  EXPECT_TRUE(runs[1].aParameters.empty());
  const std::vector<std::string> errors = store.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("run-2-"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(".parameters.json"), std::string::npos) << errors[0];
  // Nothing keeps the dead session's folder.
  EXPECT_FALSE(fs::exists(session));
}
