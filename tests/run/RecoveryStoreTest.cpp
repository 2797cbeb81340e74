// Recovery copies on disk: written on the worker in the order asked, found
// again after a program that did not end normally, damaged ones kept aside,
// and the folder's bound.

#include "run/LiveCopy.h"
#include "run/RecoveryStore.h"

#include "../files/ChartFixture.h"
#include "../files/TestFiles.h"

#include <QLockFile>
#include <QProcess>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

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
  // Ends a store as a killed program would: its copies stay and its lock
  // names a process that is gone.
  static void Kill(std::unique_ptr<TRecoveryStore>& store) {
    store->Flush();
    const fs::path lock = fs::path(store->SessionFolder()) / "session.lock";
    std::string contents = FileBytes(lock.string());
    QProcess gone;
    gone.start(QStringLiteral("true"));
    gone.waitForStarted();
    const std::string pid = std::to_string(gone.processId());
    gone.waitForFinished();
    const std::string session = store->SessionFolder();
    // The store removes its lock when it ends; put one back with the dead pid.
    std::vector<std::pair<std::string, std::string>> copies;
    for (const std::string& name : Names(session))
      if (name != "session.lock")
        copies.push_back({name, FileBytes((fs::path(session) / name).string())});
    store.reset();
    fs::create_directories(session);
    for (const auto& [name, bytes] : copies)
      WriteBytes((fs::path(session) / name).string(), bytes);
    WriteBytes(lock.string(), pid + contents.substr(contents.find('\n')));
  }
  static const QDateTime tStart;
  TScratchDir dir;
};

const QDateTime RecoveryStoreTest::tStart(QDate(2026, 12, 15), QTime(15, 22, 54));

} // namespace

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
  auto crashed = std::make_unique<TRecoveryStore>(Folder());
  crashed->Write(1, tStart, Record(300, 1));
  crashed->Write(2, tStart.addSecs(40), Record(200, 2));
  Kill(crashed);
  TRecoveryStore running(Folder());
  running.Write(1, tStart, Record(100, 3));
  running.Flush();

  TRecoveryStore store(Folder());
  TLeftovers found = store.FindLeftovers();
  ASSERT_EQ(found.Copies.size(), 2u) << "the running program's copy is not offered";
  EXPECT_TRUE(found.Damaged.empty());
  EXPECT_EQ(found.Copies[0].nRun, 1);
  EXPECT_EQ(found.Copies[0].tStart, tStart);
  EXPECT_EQ(found.Copies[1].nRun, 2);
  EXPECT_EQ(found.Copies[1].tStart, tStart.addSecs(40));
  EXPECT_EQ(found.Copies[1].Record->aAngle1, Record(200, 2)->aAngle1);
  // A second program starting meanwhile does not offer them too.
  TRecoveryStore other(Folder());
  EXPECT_TRUE(other.FindLeftovers().Empty());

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
  EXPECT_EQ(sessions, 3);
}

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

class LiveCopyTest : public ChartTest {};

TEST_F(LiveCopyTest, ACopyEveryTenSecondsOfSamples) {
  TScratchDir dir;
  TRecoveryStore store(dir.Root());
  dTimeStep = 0.01;
  nSerialNumber = 4712;
  chart->Signal()->SetNbPts(2001);
  aDataAngle1.assign(2001, 0.0);
  aDataAngle2.assign(2001, 0.0);
  for (size_t i = 0; i < 2001; ++i)
    aDataAngle1[i] = double(i);
  TLiveCopy live(store, 3, QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
  live.Progress(*chart, 981);
  store.Flush();
  EXPECT_FALSE(store.OnDisk(3)) << "9.8 s of samples";
  live.Progress(*chart, 1001);
  store.Flush();
  ASSERT_TRUE(store.OnDisk(3));
  const TRunRecord copy = RunRecordFromBytes(FileBytes(store.PathOf(3)), "copy");
  ASSERT_EQ(copy.NbPts(), 1001);
  EXPECT_EQ(copy.aAngle1[1000], 1000.0);
  EXPECT_EQ(copy.nSerialNumber, 4712);
}
