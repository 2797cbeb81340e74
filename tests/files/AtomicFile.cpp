/*
 * Checks that WriteFileAtomic replaces a file as a whole and leaves no temporary file, and that on
 * failure it keeps the old bytes and throws an EInOutError naming the path.
 */
#include "files/AtomicFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

TEST(WriteFileAtomic, ReplacesTheWholeFile) {
  TScratchDir dir;
  std::string szPath = dir.Path("a.bin");
  WriteBytes(szPath, "a much longer old content");
  // Nine bytes with a null inside, so the content must be written by its length, not as a C
  // string.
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
  TLockedDir lock(dir.Path("locked"));
  // Where the folder cannot be made read-only, the test is skipped rather than passed.
  if (!lock.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  try {
    WriteFileAtomic(szPath, "new content");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(szPath), std::string::npos) << e.what();
  }
  // After the failed write the file still holds its old content.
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
