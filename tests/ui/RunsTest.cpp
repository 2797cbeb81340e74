// The runs of a session through the real window: every run kept in the "Runs" menu, one
// question for all runs not saved, a kept run drawn behind the current one, the bound of the
// list, and the recovery box at start-up.

#include "WindowFilesTest.h"
#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "run/RecoveryStore.h"
#include "run/RunRecord.h"
#include "ui/FMain.h"
#include "ui/RunParametersDialog.h"
#include "ui/RunsMenu.h"
#include "ui/SeriesDock.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class RunsTest : public WindowFilesTest {
protected:
  // A run of the given length as the run button records it; returns the series it left.
  TDataArray RunFor(const char* seconds) {
    Run(seconds);
    return aDataAngle1;
  }
  TRunsMenu& Runs() { return *Window->Runs; }
  QAction* Item(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions())
      if (a->objectName() == name) return a;
    ADD_FAILURE() << "no menu item " << name.toStdString();
    return nullptr;
  }
  size_t CopiesIn(const std::string& dir) const {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      n += e.path().extension() == ".vlx";
    return n;
  }
  // Starts the window with the recovery answered Recover and held before the copy nHeldAt;
  // returns once start-up has ended.
  void StartUpRecoveringUpTo(size_t nHeldAt) {
    Window = std::make_unique<TfrmMain>();
    Runs().Store->HoldRecoveryAt(nHeldAt);
    Boxes.Answers = {mbRecover};
    Window->show();
    ASSERT_TRUE(WaitFor([this] { return Window->StartedUp(); }));
  }
  // Lets the held recovery go on; true once it has ended and its progress box has gone.
  bool RecoveryEnded(int nTimeoutMs) {
    Runs().Store->HoldRecoveryAt(SIZE_MAX);
    return WaitFor(
        [&] {
          return !Runs().Recovering() &&
                 !Window->findChild<QProgressDialog*>(QStringLiteral("RecoveryProgress"));
        },
        nTimeoutMs);
  }
};

// The bytes of a copy that grew while its run recorded: the header of nSamples samples of
// dt 10 ms out of dRequestedTime seconds, then nPoints pairs of angles point(i).
std::string GrowingCopy(int nSamples, double dRequestedTime, int nPoints,
                        const std::function<std::array<double, 2>(int)>& point) {
  recovery::TGrowingHeader h;
  h.nSamples = nSamples;
  h.nSerialNumber = 4712;
  h.dTimeStep = 0.01;
  h.dRequestedTime = dRequestedTime;
  std::string bytes = recovery::GrowingHeaderBytes(h);
  for (int i = 0; i < nPoints; ++i) {
    const std::array<double, 2> a = point(i);
    bytes.append(reinterpret_cast<const char*>(a.data()), sizeof(double) * 2);
  }
  return bytes;
}

// Pixels of a colour in the chart's work area.
int CountColor(const QImage& image, TColor color) {
  const QRgb rgb = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += image.pixel(x, y) == rgb;
  return n;
}

} // namespace

TEST_F(RunsTest, ThreeRunsAreKeptAndCloseAsksOnceForAll) {
  StartUp();
  // Each run starts the board's motion again: the lengths tell the runs apart.
  const TDataArray run1 = RunFor("1"), run2 = RunFor("2"), run3 = RunFor("3");
  ASSERT_EQ(run1.size(), 105u);
  ASSERT_EQ(run2.size(), 205u);
  ASSERT_EQ(run3.size(), 305u);

  QMenu* menu = Runs().Menu;
  const auto bar = Window->MainMenu->actions();
  EXPECT_GT(bar.indexOf(menu->menuAction()), bar.indexOf(Window->Fichier1->menuAction()));
  EXPECT_LT(bar.indexOf(menu->menuAction()), bar.indexOf(Window->N3->menuAction()));
  ASSERT_EQ(Runs().History.Runs().size(), 3u);
  QAction* first = Item(menu, "Run1");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->text().startsWith("Run 1   ")) << first->text().toStdString();
  // 104 samples of 10 ms, as vlxtool info gives the file's duration.
  EXPECT_TRUE(first->text().endsWith("   1.04 s")) << first->text().toStdString();
  EXPECT_TRUE(Item(menu, "Run3")->isChecked()) << "the run on display";

  // Each shows its own data, as it was recorded.
  first->trigger();
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 105);
  EXPECT_EQ(aDataAngle1, run1);
  EXPECT_EQ(dTotalTime, 1.03);
  EXPECT_EQ(Window->MainGraph->Signal()->XData[0][104], 104 * 0.01);
  Item(menu, "Run2")->trigger();
  EXPECT_EQ(aDataAngle1, run2);
  EXPECT_TRUE(Window->RunUnsaved());
  // Exports work on the run shown: the text export writes its points but the last.
  TScriptedFileDialog& text = ScriptedSave();
  text.Type(Path("run2.txt"));
  Window->FichierText1->trigger();
  const std::string rows = Bytes(Path("run2.txt"));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 204);

  // The recovery copies of all three are on disk.
  Runs().Store->Flush();
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 3u);

  // One question; Save each writes three files.
  TScriptedFileDialog& save = ScriptedSave();
  save.Type(Path("a"));
  save.Type(Path("b"));
  save.Type(Path("c"));
  Boxes.Answers = {mbSaveEach};
  EXPECT_TRUE(Window->close());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Text, "3 runs have not been saved. Save them?");
  EXPECT_EQ(Boxes.Shown[0].Buttons, uint32_t(mbSaveEach | mbDiscard | mbCancel));
  ASSERT_EQ(save.Shown.size(), 3u);
  // The runs not on display first, named after their number; then the one shown, each
  // dialog saying which run it saves.
  EXPECT_EQ(save.Shown[0].FileName, "run1.vlx");
  EXPECT_EQ(save.Shown[1].FileName, "run3.vlx");
  EXPECT_EQ(save.Shown[2].FileName, "run2.vlx");
  EXPECT_EQ(save.Shown[0].Title, "Save run 1");
  EXPECT_EQ(save.Shown[1].Title, "Save run 3");
  EXPECT_EQ(save.Shown[2].Title, "Save run 2");
  auto angle1 = [](const std::string& bytes) {
    int32_t n;
    std::memcpy(&n, bytes.data() + 4, 4);
    TDataArray v(static_cast<size_t>(n));
    std::memcpy(v.data(), bytes.data() + 28, 8 * size_t(n));
    return v;
  };
  EXPECT_EQ(angle1(Bytes(Path("a.vlx"))), run1);
  EXPECT_EQ(angle1(Bytes(Path("b.vlx"))), run3);
  EXPECT_EQ(angle1(Bytes(Path("c.vlx"))), run2);
  EXPECT_TRUE(Bytes(Path("b.vlx")) == AcqFileBytes(*Runs().History.Find(3)->Record));
  Runs().Store->Flush();
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 0u) << "saved runs need no copy";
  EXPECT_NE(Item(Runs().Menu, "Run3")->text().indexOf("saved as b.vlx"), -1);
}

TEST_F(RunsTest, ACancelledSaveKeepsTheRestAndDiscardPutsTheCopiesAside) {
  StartUp();
  RunFor("1");
  RunFor("2");
  TScriptedFileDialog& save = ScriptedSave();
  save.Type(Path("first"));
  save.Cancel();
  Boxes.Answers = {mbSaveEach};
  EXPECT_FALSE(Window->close()) << "a cancelled save dialog keeps the window";
  EXPECT_EQ(Boxes.Shown.back().Text, "2 runs have not been saved. Save them?");
  EXPECT_TRUE(Runs().History.Find(1)->Saved());
  EXPECT_TRUE(Window->RunUnsaved());

  // Only the shown run is left: the question of a single run.
  Boxes.Answers = {mbDiscard};
  EXPECT_TRUE(Window->close());
  EXPECT_EQ(Boxes.Shown.back().Text, "The current run has not been saved. Save it?");
  Runs().Store->Flush();
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 0u);
  EXPECT_EQ(CopiesIn((fs::path(Runs().Store->Folder()) / "discarded").string()), 1u)
      << "discarded, kept aside";
}

TEST_F(RunsTest, AKeptRunIsDrawnBehindTheCurrentOne) {
  StartUp();
  // Every run starts the board's motion again; after a starting-angle phase run 1 records a
  // later part of it, so the two runs differ.
  Click(Window->btnDelay);
  RunFor("3");
  Click(Window->btnDelay);
  RunFor("1");
  const QImage alone = Window->MainGraph->MyBitmap.copy();
  const TColor grey = 0x707070, pink = 0x5050C8;
  EXPECT_EQ(CountColor(alone, grey), 0);

  Item(Runs().CompareMenu, "Compare1")->trigger();
  EXPECT_EQ(Runs().ComparedRun(), 1);
  const QImage both = Window->MainGraph->MyBitmap.copy();
  // Its curves are drawn in the lighter colours on the current run's time axis, and the
  // current run's curves stay on top.
  EXPECT_GT(CountColor(both, grey), 50);
  EXPECT_GT(CountColor(both, pink), 50);
  int nCovered = 0;
  for (int y = 0; y < alone.height(); ++y)
    for (int x = 0; x < alone.width(); ++x)
      nCovered += alone.pixel(x, y) == qRgb(0, 0, 0) && both.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_EQ(nCovered, 0) << "no pixel of the current run's black curve is drawn over";
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 105) << "the current run is unchanged";

  // A new run keeps the comparison; None ends it.
  RunFor("1");
  EXPECT_GT(CountColor(Window->MainGraph->MyBitmap, grey), 50);
  Item(Runs().CompareMenu, "Compare0")->trigger();
  EXPECT_EQ(CountColor(Window->MainGraph->MyBitmap, grey), 0);
}

TEST_F(RunsTest, RunsPastTheTwentiethStayReachableFromTheirCopyOnDisk) {
  StartUp();
  Runs().Store->Hold(true); // no copy reaches the disk
  for (int k = 0; k < 22; ++k)
    RunFor("1");
  EXPECT_EQ(Runs().History.InMemory(), 22u) << "no run leaves memory before its copy is on disk";

  Runs().Store->Hold(false);
  ASSERT_TRUE(WaitFor([&] { return Runs().History.InMemory() == 20; }));
  ASSERT_EQ(Runs().History.Runs().size(), 22u) << "a run not saved never leaves the session";
  EXPECT_EQ(Runs().History.Find(1)->Record, nullptr);
  Runs().Store->Flush();
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 22u);
  EXPECT_EQ(CopiesIn((fs::path(Runs().Store->Folder()) / "discarded").string()), 0u);
  // The older ones under their own item, shown again from their copy.
  QMenu* older = Runs().Menu->findChild<QMenu*>(QStringLiteral("OlderRuns"));
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->actions().size(), 2);
  EXPECT_EQ(Item(older, "Run1")->text().left(6), "Run 1 ");
  Item(older, "Run1")->trigger();
  EXPECT_EQ(Runs().ShownRun(), 1);
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 105);
  // The close question counts every one.
  Boxes.Answers = {mbCancel};
  Window->close();
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_NE(Boxes.Shown.back().Text.find("22 runs have not been saved"), std::string::npos)
      << Boxes.Shown.back().Text;
}

TEST_F(RunsTest, StartUpOffersTheCopiesOfAProgramThatDidNotEndNormally) {
  // A session folder nobody holds: two good copies and one cut in the middle.
  const fs::path session = LeftSession();
  TRunRecord r;
  r.nSerialNumber = 4712;
  for (int i = 0; i < 501; ++i) {
    r.aAngle1.push_back(i * 0.17578125);
    r.aAngle2.push_back(-i * 0.17578125);
  }
  r.dTotalTime = 5;
  const std::string good = AcqFileBytes(r);
  Write(session / "run-1-20261215-100000.vlx", good);
  Write(session / "run-2-20261215-100100.vlx", good.substr(0, good.size() / 2));
  r.aAngle1.resize(301);
  r.aAngle2.resize(301);
  Write(session / "run-3-20261215-100200.vlx", AcqFileBytes(r));

  Boxes.Answers = {mbLater};
  StartUp();
  ASSERT_TRUE(WaitFor([&] { return !Boxes.Shown.empty(); }));
  const auto& box = Boxes.Shown.front();
  EXPECT_EQ(box.Buttons, uint32_t(mbRecover | mbDiscard | mbLater));
  EXPECT_NE(box.Text.find("Run 1, started"), std::string::npos) << box.Text;
  EXPECT_NE(box.Text.find("Run 3, started"), std::string::npos) << box.Text;
  EXPECT_NE(box.Text.find("run-2-20261215-100100.vlx: "), std::string::npos) << box.Text;
  EXPECT_NE(box.Text.find("cut short"), std::string::npos) << box.Text;
  EXPECT_TRUE(Runs().History.Runs().empty()) << "Later";
  Window->close();
  Window.reset();

  // Offered again, without the damaged copy, which stays aside.
  Boxes.Shown.clear();
  Boxes.Answers = {mbRecover};
  StartUp();
  ASSERT_TRUE(WaitFor([&] { return !Runs().History.Runs().empty() && !Runs().Recovering(); }));
  EXPECT_EQ(Boxes.Shown.front().Text.find("run-2"), std::string::npos);
  ASSERT_EQ(Runs().History.Runs().size(), 2u);
  EXPECT_EQ(Runs().History.Runs()[1].Record->NbPts(), 301);
  // The last one is shown, as a run not saved.
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 301);
  EXPECT_EQ(aDataAngle1, r.aAngle1);
  EXPECT_TRUE(Window->RunUnsaved());
  EXPECT_NE(Item(Runs().Menu, "Run1")->text().indexOf("recovered"), -1);
  EXPECT_FALSE(fs::exists(session));
  EXPECT_TRUE(fs::exists(fs::path(RecoveryDir.path().toStdString()) / "damaged" /
                         "session-20261215-100000-1-run-2-20261215-100100.vlx"));
  // Their copies are this session's now, until they are saved.
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 2u);
}

TEST_F(RunsTest, TheWindowWorksWhileTheCopiesAreLookedForAndTheBoxComesAfter) {
  const fs::path session = LeftSession();
  TRunRecord r;
  r.aAngle1.assign(401, 1.5);
  r.aAngle2.assign(401, -2.5);
  r.dTotalTime = 4;
  Write(session / "run-1-20261215-100000.vlx", AcqFileBytes(r));

  // The search held before it looks: start-up ends, and a run is recorded meanwhile.
  Window = std::make_unique<TfrmMain>();
  Runs().Store->HoldSearch(true);
  Window->show();
  ASSERT_TRUE(WaitFor([this] { return Window->StartedUp(); }));
  const TDataArray recorded = RunFor("1");
  QTest::qWait(50);
  EXPECT_TRUE(Boxes.Shown.empty()) << "no box before the copies are found";

  Boxes.Answers = {mbRecover};
  Runs().Store->HoldSearch(false);
  ASSERT_TRUE(WaitFor([&] { return Runs().History.Runs().size() == 2 && !Runs().Recovering(); }));
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_NE(Boxes.Shown[0].Text.find("Run 1, started"), std::string::npos) << Boxes.Shown[0].Text;
  // The recovered run comes after the one recorded, which the window still shows.
  EXPECT_EQ(Runs().History.Runs()[1].nNumber, 2);
  EXPECT_EQ(Runs().History.Runs()[1].Record->NbPts(), 401);
  EXPECT_EQ(aDataAngle1, recorded);
  EXPECT_EQ(Runs().ShownRun(), 1);
  EXPECT_NE(Item(Runs().Menu, "Run2")->text().indexOf("recovered"), -1);
  EXPECT_FALSE(fs::exists(session));
}

// A killed session's long copies, runs 1, 2, ...: whole ones of 1000 s, and after them two
// that grew while their run recorded (killed 800 s into a 1200 s run). Returns the bytes each
// run's file holds once recovered.
std::vector<std::string> LongCopies(const fs::path& session, int nWhole) {
  std::vector<std::string> files;
  for (int n = 1; n <= nWhole; ++n) {
    TRunRecord r;
    r.nSerialNumber = 4712;
    for (int i = 0; i <= 100000; ++i) {
      r.aAngle1.push_back(0.17578125 * (i % 2048) + n);
      r.aAngle2.push_back(-0.17578125 * (i % 1024) - n);
    }
    r.dTotalTime = 1000;
    files.push_back(AcqFileBytes(r));
    Write(session /
              ("run-" + std::to_string(n) + "-20261215-10" + std::to_string(10 + n) + "00.vlx"),
          files.back());
  }
  for (int n = nWhole + 1; n <= nWhole + 2; ++n) {
    const std::string bytes = GrowingCopy(80000, 1200, 80000, [n](int i) {
      return std::array<double, 2>{0.17578125 * (i % 512) + n, -0.5 * (i % 300)};
    });
    const fs::path path = session / ("run-" + std::to_string(n) + "-20261215-10" +
                                     std::to_string(10 + n) + "00.vlxpart");
    Write(path, bytes);
    files.push_back(recovery::ReadGrowingCopy(path.string()).AcqBytes);
  }
  Write(session / "session.lock", "");
  return files;
}

TEST_F(RunsTest, RecoverReadsTheCopiesOffTheWindowsThreadAndEachJoinsTheMenuAsItIsRead) {
  const fs::path session = LeftSession();
  const std::vector<std::string> files = LongCopies(session, 4);

  // Held before the fourth copy: what the window does meanwhile is seen.
  ASSERT_NO_FATAL_FAILURE(StartUpRecoveringUpTo(3));
  int nTicks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++nTicks; });
  ticker.start(5);
  ASSERT_TRUE(WaitFor([&] { return Runs().History.Runs().size() == 3; }, 30000));
  const int nBefore = nTicks;
  QTest::qWait(100);
  EXPECT_GE(nTicks, nBefore + 5) << "the window's thread turns while the recovery goes on";
  EXPECT_TRUE(Runs().Store->Recovering());
  EXPECT_EQ(Runs().History.Runs().size(), 3u);
  EXPECT_NE(Item(Runs().Menu, "Run3")->text().indexOf("recovered"), -1);
  auto* progress = Window->findChild<QProgressDialog*>(QStringLiteral("RecoveryProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->value(), 3);
  EXPECT_EQ(progress->maximum(), 6);
  EXPECT_EQ(Runs().ShownRun(), 0) << "the last one is shown once all are in";

  ASSERT_TRUE(RecoveryEnded(30000));
  EXPECT_EQ(Runs().History.Runs().size(), 6u);
  EXPECT_EQ(Boxes.Shown.size(), 1u) << "no failure";
  EXPECT_EQ(Runs().ShownRun(), 6);
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 80001);
  // Each run is this session's copy now, and reads back byte for byte.
  for (int n = 1; n <= 6; ++n) {
    const std::string path = Runs().Store->PathOf(n);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(Runs().Store->SessionFolder()));
    EXPECT_TRUE(Bytes(path) == files[size_t(n - 1)]) << "run " << n;
    const TKeptRun* run = Runs().History.Find(n);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->Record);
    const TRunRecord read = RunRecordFromBytes(files[size_t(n - 1)], path);
    EXPECT_TRUE(run->Record->aAngle1 == read.aAngle1 && run->Record->aAngle2 == read.aAngle2)
        << "run " << n;
  }
  EXPECT_EQ(aDataAngle1[79999], 0.17578125 * (79999 % 512) + 6);
  EXPECT_FALSE(fs::exists(session));
}

TEST_F(RunsTest, ClosingWhileRunsAreRecoveredAsksAboutThoseReadAndOffersTheRestNextTime) {
  const fs::path session = LeftSession();
  const std::vector<std::string> files = LongCopies(session, 3);
  ASSERT_NO_FATAL_FAILURE(StartUpRecoveringUpTo(2));
  ASSERT_TRUE(WaitFor([&] { return Runs().History.Runs().size() == 2; }, 30000));

  Boxes.Answers = {mbDiscard};
  Window->close();
  ASSERT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_NE(Boxes.Shown[1].Text.find("2 runs have not been saved"), std::string::npos)
      << Boxes.Shown[1].Text;
  EXPECT_FALSE(Window->isVisible());
  Window.reset(); // the recovery stops, held as it is
  EXPECT_EQ(CopiesIn((fs::path(RecoveryDir.path().toStdString()) / "discarded").string()), 2u);

  // The three not read are offered at the next start, under their numbers, and come whole.
  Boxes.Shown.clear();
  Boxes.Answers = {mbRecover};
  StartUp();
  ASSERT_TRUE(
      WaitFor([&] { return !Runs().History.Runs().empty() && !Runs().Recovering(); }, 30000));
  ASSERT_EQ(Runs().History.Runs().size(), 3u);
  const std::string& text = Boxes.Shown.front().Text;
  EXPECT_EQ(text.find("Run 2, started"), std::string::npos) << text;
  EXPECT_NE(text.find("Run 3, started"), std::string::npos) << text;
  EXPECT_NE(text.find("Run 5, started"), std::string::npos) << text;
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(Bytes(Runs().Store->PathOf(n)) == files[size_t(n + 1)]) << "run " << n;
  EXPECT_FALSE(fs::exists(session));
}

TEST_F(RunsTest, StopInTheRecoveryProgressLeavesTheCopiesNotReadWhereTheyAre) {
  const fs::path session = LeftSession();
  LongCopies(session, 3);
  ASSERT_NO_FATAL_FAILURE(StartUpRecoveringUpTo(2));
  ASSERT_TRUE(WaitFor([&] { return Runs().History.Runs().size() == 2; }, 30000));
  auto* progress = Window->findChild<QProgressDialog*>(QStringLiteral("RecoveryProgress"));
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(WaitFor([&] { return progress->isVisible(); })) << "shown while it takes";
  QPushButton* stop = progress->findChild<QPushButton*>();
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text(), "Stop");
  Click(stop);
  ASSERT_TRUE(RecoveryEnded(5000));
  EXPECT_EQ(Runs().History.Runs().size(), 2u);
  EXPECT_EQ(Runs().ShownRun(), 2);
  EXPECT_EQ(CopiesIn(session.string()), 1u);
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 2u);
  EXPECT_TRUE(fs::exists(session / "run-4-20261215-101400.vlxpart"));
  EXPECT_TRUE(fs::exists(session / "run-5-20261215-101500.vlxpart"));
}

TEST_F(RunsTest, TheCopyOfAKilledRunSaysHowMuchOfTheRunItHolds) {
  // Killed 25.4 s into a 30 s run: 2541 samples in the copy that grew while it recorded,
  // and half an append behind them.
  const fs::path session = LeftSession();
  const std::string bytes = GrowingCopy(2541, 30, 2541 + 10, [](int i) {
    return std::array<double, 2>{0.17578125 * i, -0.5 * i};
  });
  Write(session / "run-4-20261215-100000.vlxpart", bytes.substr(0, bytes.size() - 8));
  Write(session / "session.lock", "");

  Boxes.Answers = {mbRecover};
  StartUp();
  ASSERT_TRUE(WaitFor([&] { return !Runs().History.Runs().empty() && !Runs().Recovering(); }));
  const std::string& text = Boxes.Shown.front().Text;
  EXPECT_NE(text.find("Run 4, started"), std::string::npos) << text;
  EXPECT_NE(text.find(", 25.41 s of 30 s"), std::string::npos) << text;
  // Shown as the run of 2541 samples it was, its copy now the run's file.
  EXPECT_EQ(Window->MainGraph->Signal()->NbPts(), 2542);
  EXPECT_EQ(aDataAngle1[2540], 0.17578125 * 2540);
  EXPECT_EQ(aDataAngle2[2540], -0.5 * 2540);
  EXPECT_EQ(aDataAngle1[2541], 0.0) << "the run's unwritten trailing point";
  EXPECT_NE(Item(Runs().Menu, "Run1")->text().indexOf("25.41 s"), -1);
  EXPECT_EQ(CopiesIn(Runs().Store->SessionFolder()), 1u);
  EXPECT_FALSE(fs::exists(session));
}

TEST_F(RunsTest, ARunsParametersStayWithItAndComeBackWithItsRecoveredCopy) {
  StartUp();
  RunFor("1");
  QAction* edit = Item(Runs().Menu, "RunParameters1");
  ASSERT_TRUE(edit && edit->isEnabled());
  // L = 0.5 m typed in the dialog of the Runs menu, with a decimal comma.
  bool bSeen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TRunParametersDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    bSeen = true;
    QTableWidget* t = d->tblParameters;
    t->item(0, 0)->setText("L");
    t->item(0, 1)->setText("m");
    t->item(0, 2)->setText("0,5");
    EXPECT_EQ(t->rowCount(), 2) << "a new empty row for the next parameter";
    QTest::mouseClick(d->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  edit->trigger();
  ASSERT_TRUE(bSeen);
  const std::string decimal = GetFormatSettings().DecimalSeparator;
  const QString shown = QString::fromStdString("L = 0" + decimal + "5 m");
  EXPECT_NE(Item(Runs().Menu, "Run1")->text().indexOf(shown), -1)
      << Item(Runs().Menu, "Run1")->text().toStdString();

  // Beside its copy, which stays the acquisition file a Save writes.
  Runs().Store->Flush();
  const std::string copy = Runs().Store->PathOf(1);
  const TRunRecord record = *Runs().History.Find(1)->Record;
  EXPECT_EQ(Bytes(copy), AcqFileBytes(record));
  ASSERT_TRUE(fs::exists(ParametersPathOf(copy)));

  // The program killed: its session folder is left as it stood, nobody holding it.
  const fs::path dead = LeftSession();
  fs::create_directories(dead);
  for (const auto& e : fs::directory_iterator(Runs().Store->SessionFolder()))
    if (e.path().filename() != "session.lock") fs::copy_file(e.path(), dead / e.path().filename());
  Boxes.Answers = {mbDiscard};
  Window->close();
  Window.reset();

  Boxes.Shown.clear();
  Boxes.Answers = {mbRecover};
  StartUp();
  ASSERT_TRUE(WaitFor([&] { return Runs().ShownRun() != 0; }));
  const TKeptRun& back = Runs().History.Runs().front();
  ASSERT_EQ(back.aParameters.size(), 1u);
  EXPECT_EQ(back.aParameters[0].szName, "L");
  EXPECT_EQ(back.aParameters[0].szUnit, "m");
  EXPECT_EQ(back.aParameters[0].dValue, 0.5);
  EXPECT_NE(Item(Runs().Menu, "Run1")->text().indexOf(shown), -1);
  // It moved with its copy into this session, and the dead session is gone.
  EXPECT_TRUE(fs::exists(ParametersPathOf(Runs().Store->PathOf(back.nNumber))));
  EXPECT_FALSE(fs::exists(dead));

  // The Series dock takes the value with the run, and a value typed there goes back to it.
  Window->Series->Series1->trigger();
  TSeriesDock& dock = *Window->Series->Dock;
  Click(dock.btnAddRun);
  ASSERT_EQ(dock.Series().Parameters.size(), 1u);
  EXPECT_EQ(dock.Series().Runs[0].aValues[0], 0.5);
  dock.tblRuns->item(0, 3)->setText("0.75");
  QApplication::processEvents();
  ASSERT_NE(Runs().ParametersOf(back.nNumber), nullptr);
  EXPECT_EQ(Runs().ParametersOf(back.nNumber)->front().dValue, 0.75);
  Runs().Store->Flush();
  EXPECT_EQ(ReadParametersBeside(Runs().Store->PathOf(back.nNumber)).front().dValue, 0.75);

  // The recovered run shown takes new values in the Runs menu as a kept run does.
  QAction* again = Item(Runs().Menu, "RunParameters1");
  ASSERT_TRUE(again && again->isEnabled());
  QString title;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TRunParametersDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    title = d->windowTitle();
    EXPECT_EQ(d->tblParameters->item(0, 2)->text(), QString::fromStdString("0" + decimal + "75"));
    d->tblParameters->item(0, 2)->setText("1,25");
    QTest::mouseClick(d->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  again->trigger();
  QApplication::processEvents();
  EXPECT_EQ(title, QStringLiteral("Parameters of run %1").arg(back.nNumber));
  EXPECT_EQ(dock.Series().Runs[0].aValues[0], 1.25);
  Runs().Store->Flush();
  EXPECT_EQ(ReadParametersBeside(Runs().Store->PathOf(back.nNumber)).front().dValue, 1.25);
}
