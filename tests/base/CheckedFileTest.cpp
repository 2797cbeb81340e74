/*
 * Tests of the file layer: WriteFileAtomic replaces a file through a temporary beside it that is
 * written, synced, closed and renamed, and the tests check the result's bytes, permissions and
 * symlink, the refusal of folders, FIFOs and devices, and names taken as raw bytes. Each failure
 * must be an EInOutError that quotes the path, while the old file stays byte for byte and no
 * temporary is left. SetWriteFault makes one chosen step fail with EIO, and WriteFaultsStruck
 * counts how often it fired. TAtomicFile exposes its temporary to writers that work by name and
 * finishes with Commit. DisplayFileName escapes bytes that are not printable UTF-8.
 */
#include "base/CheckedFile.h"
#include "base/FileNames.h"

#include "../files/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The old content is longer than the new, so any leftover tail would show; the embedded NUL checks
// that content is handled as bytes, not as a C string; a folder count of one proves the temporary
// is gone.
TEST(WriteFileAtomic, ReplacesTheWholeFile) {
  TScratchDir dir;
  std::string szPath = dir.Path("a.bin");
  WriteBytes(szPath, "a much longer old content");
  WriteFileAtomic(szPath, std::string("new\0bytes", 9));
  EXPECT_EQ(FileBytes(szPath), std::string("new\0bytes", 9));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 1)
      << "no temporary file left beside it";
}

TEST(WriteFileAtomic, FailedWriteLeavesTheOldFileAndSaysSo) {
  TScratchDir dir;
  std::filesystem::create_directory(dir.Path("locked"));
  std::string szPath = dir.Path("locked/run.vlx");
  WriteBytes(szPath, "old");
  // A read-only folder stops the temporary from being created, so the write fails before it can
  // touch the old file.
  TLockedDir lock(dir.Path("locked"));
  if (!lock.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  try {
    WriteFileAtomic(szPath, "new content");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(szPath), std::string::npos) << e.what();
  }
  EXPECT_EQ(FileBytes(szPath), "old");
}

TEST(WriteFileAtomic, MissingFolderNamesTheFile) {
  TScratchDir dir;
  std::string szPath = dir.Path("nowhere/x.txt");
  try {
    WriteFileAtomic(szPath, "x");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(szPath), std::string::npos) << e.what();
  }
}

// Writing through the symlink must replace its target and leave the link in place, with the target
// keeping its owner rw, group r permissions.
TEST(WriteFileAtomic, ReplacedFileKeepsItsPermissionsAndItsLink) {
  TScratchDir dir;
  const std::string szPath = dir.Path("data.txt");
  WriteBytes(szPath, "old");
  namespace fs = std::filesystem;
  fs::permissions(szPath, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("data.txt", dir.Path("link.txt"));
  WriteFileAtomic(dir.Path("link.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(dir.Path("link.txt")));
  EXPECT_EQ(FileBytes(szPath), "new");
  EXPECT_EQ(fs::status(szPath).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A folder count of two afterwards proves that neither refusal created a temporary beside the
// refused entry.
TEST(WriteFileAtomic, WhatIsNotARegularFileIsNotReplaced) {
  TScratchDir dir;
  std::filesystem::create_directory(dir.Path("folder"));
  ASSERT_EQ(mkfifo(dir.Path("pipe").c_str(), 0600), 0);
  for (const char* szName : {"folder", "pipe"}) {
    try {
      WriteFileAtomic(dir.Path(szName), "x");
      ADD_FAILURE() << szName << ": no error";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(dir.Path(szName)), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("folder")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.Path("pipe")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 2);
}

// A FIFO without a writer, an endless device and a folder are refused at once
// (a FIFO must not block the open, a device must not be read until memory ends).
TEST(ReadWholeFile, RefusesWhatIsNotARegularFile) {
  // Each message must quote the path in double quotes and name the kind of entry; for the missing
  // file, the system's error text is checked instead.
  TScratchDir dir;
  std::filesystem::create_directory(dir.Path("folder.vlx"));
  ASSERT_EQ(mkfifo(dir.Path("pipe.vlx").c_str(), 0600), 0);
  const struct {
    std::string szPath, szWhy;
  } cases[] = {{dir.Path("folder.vlx"), "folder"},
               {dir.Path("pipe.vlx"), "FIFO"},
               {"/dev/zero", "device"},
               {dir.Path("missing.vlx"), "No such file or directory"}};
  for (const auto& c : cases) {
    try {
      ReadWholeFile(c.szPath);
      ADD_FAILURE() << c.szPath << ": no error";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + c.szPath + "\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.szWhy), std::string::npos) << e.what();
    }
  }
}

// The Latin-1 bytes with 0xff must reach the file system unchanged, so the name read back from the
// folder is compared byte for byte.
TEST(WriteFileAtomic, NamesAreBytes) {
  TScratchDir dir;
  // Latin-1 "résumé" with a stray 0xff: not UTF-8.
  const std::string szPath = dir.Path("r\xe9sum\xe9\xff.vlx");
  WriteFileAtomic(szPath, "bytes");
  EXPECT_EQ(ReadWholeFile(szPath), "bytes");
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Root())->path().filename().string(),
            "r\xe9sum\xe9\xff.vlx");
}

// Valid UTF-8 passes as it is; each byte of a control character, a C1 control, an overlong form, a
// surrogate or a truncated sequence becomes a lowercase \xNN; in the escape-sequence case only ESC
// is escaped and "[2J" stays.
TEST(DisplayFileName, ShowsUtf8AsItIsAndEscapesTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/run 1.vlx", "/tmp/run 1.vlx"},
      {"/tmp/r\xc3\xa9sum\xc3\xa9.vlx", "/tmp/r\xc3\xa9sum\xc3\xa9.vlx"}, // UTF-8 é
      {"r\xe9sum\xe9.vlx", "r\\xe9sum\\xe9.vlx"},                         // Latin-1 é
      {"a\nb\x1b[2Jc", "a\\x0ab\\x1b[2Jc"},                               // controls
      {"\xc2\x9b"
       "1m",
       "\\xc2\\x9b1m"},                                 // C1 control
      {"\xc0\xaf", "\\xc0\\xaf"},                       // overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},              // surrogate
      {"\xf0\x9f\x93\x88.vlx", "\xf0\x9f\x93\x88.vlx"}, // 4-byte character
      {"cut\xe2\x82", "cut\\xe2\\x82"},                 // sequence cut short
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(DisplayFileName(in), out);
}

// Each system call of a file's replacement made to fail in turn: the failure is an error that
// names the file and the cause, the old file stays byte for byte and no temporary is left.
namespace {

struct TStepCase {
  const char* szStep;
  TWriteStep Step;
};

// These are the steps that run before the new file is in place; the folder sync comes after the
// rename and is tested on its own.
constexpr TStepCase kFailingSteps[] = {{"write", TWriteStep::wsWrite},
                                       {"fsync", TWriteStep::wsSync},
                                       {"close", TWriteStep::wsClose},
                                       {"rename", TWriteStep::wsRename}};

std::ptrdiff_t EntriesIn(const std::string& szFolder) {
  return std::distance(std::filesystem::directory_iterator(szFolder), {});
}

// The fault goes whatever the test's outcome.
struct TFaultSet {
  // EIO is chosen so that the message can be checked against strerror(EIO).
  explicit TFaultSet(TWriteStep Step) {
    TWriteFault fault;
    fault.Step = Step;
    fault.nErrno = EIO;
    SetWriteFault(fault);
  }
  // Clearing the fault in the destructor also runs when an assertion leaves the block early, so a
  // fault cannot leak into the next case.
  ~TFaultSet() { SetWriteFault(std::nullopt); }
};

TEST(CheckedFileSteps, EachFailedStepIsAnErrorThatKeepsTheOldFile) {
  for (const TStepCase& c : kFailingSteps) {
    SCOPED_TRACE(c.szStep);
    TScratchDir dir;
    const std::string szPath = dir.Path("run.vlx");
    WriteBytes(szPath, "old content");
    {
      TFaultSet fault(c.Step);
      try {
        WriteFileAtomic(szPath, "new content");
        ADD_FAILURE() << "no error";
      } catch (const EInOutError& e) {
        const std::string szWhat = e.what();
        EXPECT_NE(szWhat.find(szPath), std::string::npos) << szWhat;
        EXPECT_NE(szWhat.find(std::strerror(EIO)), std::string::npos) << szWhat;
        EXPECT_NE(szWhat.find("left as it was"), std::string::npos) << szWhat;
      }
      // The fault fired exactly once, so the failing call was not repeated.
      EXPECT_EQ(WriteFaultsStruck(), 1) << "the step's own call was made once";
    }
    EXPECT_EQ(FileBytes(szPath), "old content");
    EXPECT_EQ(EntriesIn(dir.Root()), 1) << "no temporary left";
  }
}

// With no old file, a failure at any step must say so and leave the folder empty.
TEST(CheckedFileSteps, EachFailedStepOfANewFileLeavesNoFile) {
  for (const TStepCase& c : kFailingSteps) {
    SCOPED_TRACE(c.szStep);
    TScratchDir dir;
    const std::string szPath = dir.Path("new.vlx");
    {
      TFaultSet fault(c.Step);
      try {
        WriteFileAtomic(szPath, "content");
        ADD_FAILURE() << "no error";
      } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("No file was written"), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(EntriesIn(dir.Root()), 0);
  }
}

// Once renamed the new file is in place: a folder that cannot be synced changes nothing of
// that, but the sync is asked for.
TEST(CheckedFileSteps, TheFolderIsSyncedAfterTheRename) {
  TScratchDir dir;
  const std::string szPath = dir.Path("run.vlx");
  WriteBytes(szPath, "old content");
  {
    // A failed folder sync throws nothing here: the rename has already put the new content in
    // place.
    TFaultSet fault(TWriteStep::wsFolderSync);
    WriteFileAtomic(szPath, "new content");
    EXPECT_EQ(WriteFaultsStruck(), 1);
  }
  EXPECT_EQ(FileBytes(szPath), "new content");
  EXPECT_EQ(EntriesIn(dir.Root()), 1);
}

// A file a library wrote by name is synced, closed and renamed by the same steps.
TEST(CheckedFileSteps, AFileWrittenByNameGoesThroughTheSameSteps) {
  // The write step is skipped because the test writes the temporary itself with WriteBytes; the
  // fault is set after that, so only Commit's own calls can hit it, and the TAtomicFile's
  // destruction at the end of the block must remove the temporary.
  for (const TStepCase& c : kFailingSteps) {
    if (c.Step == TWriteStep::wsWrite) continue;
    SCOPED_TRACE(c.szStep);
    TScratchDir dir;
    const std::string szPath = dir.Path("book.xlsx");
    WriteBytes(szPath, "old book");
    {
      TAtomicFile file(szPath);
      WriteBytes(file.TemporaryName(), "new book");
      TFaultSet fault(c.Step);
      EXPECT_THROW(file.Commit(), EInOutError);
      EXPECT_EQ(WriteFaultsStruck(), 1);
    }
    EXPECT_EQ(FileBytes(szPath), "old book");
    EXPECT_EQ(EntriesIn(dir.Root()), 1);
  }
}

} // namespace

// The next write into a folder must remove stale temporaries named ".<name>.<number>.tmp": the
// killed child's and another .vlx leftover go, while one for a .txt name, one held by flock, one
// just made and one a live TAtomicFile is still writing all stay.
TEST(WriteFileAtomic, AKilledWritersTemporaryGoesAtTheNextWriteIntoItsFolder) {
  TScratchDir dir;
  namespace fs = std::filesystem;
  const std::string szRun = dir.Path("run.vlx");
  auto temporaries = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Root()))
      if (e.path().filename().string().ends_with(".tmp")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  auto age = [&](const std::string& szName) {
    // Both the access and the modification times are set 60 s in the past, so the entry counts as
    // old.
    const timespec t[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path(szName).c_str(), t, 0), 0) << szName;
  };
  // A save killed before its rename, in a process of its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child writes through TAtomicFile and then kills itself with SIGKILL, so no destructor
  // runs, its temporary is left behind, and it never returns into the test.
  if (child == 0) {
    TAtomicFile file(szRun);
    file.Write(std::string(4096, 'x'));
    ::kill(::getpid(), SIGKILL);
  }
  int nStatus = 0;
  ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
  // The child must have died by the signal rather than by exiting, or its temporary might have
  // been cleaned up.
  ASSERT_TRUE(WIFSIGNALED(nStatus));
  const std::vector<std::string> killed = temporaries();
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_TRUE(killed[0].starts_with(".run.vlx.")) << killed[0];
  age(killed[0]);
  // Another run's leftover goes too; another program's, one still written, a new one stay.
  for (const char* name : {".other.vlx.42.tmp", ".notes.txt.42.tmp", ".run.vlx.7.tmp"}) {
    WriteBytes(dir.Path(name), "left");
    age(name);
  }
  WriteBytes(dir.Path(".run.vlx.8.tmp"), "made just now, its lock not yet taken");
  const int held = ::open(dir.Path(".run.vlx.7.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // An exclusive flock marks this temporary as still in use, which must protect it even though it
  // is aged.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  TAtomicFile writing(dir.Path("other.vlx"));
  writing.Write("still being written");
  age(fs::path(writing.TemporaryName()).filename());

  WriteFileAtomic(szRun, "saved");
  EXPECT_EQ(FileBytes(szRun), "saved");
  std::vector<std::string> kept = {".notes.txt.42.tmp", ".run.vlx.7.tmp", ".run.vlx.8.tmp",
                                   fs::path(writing.TemporaryName()).filename()};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(temporaries(), kept);
  // Committing after the cleanup proves that the live writer's temporary survived the cleanup
  // intact.
  writing.Commit();
  EXPECT_EQ(FileBytes(dir.Path("other.vlx")), "still being written");
  ::close(held);
}
