/*
 * Checks how the calibration table aCalibration is found, read and refused. The file is named from
 * szAppDir and nSerialNumber, and a missing file is treated differently by the load and by the
 * plain read. A damaged file throws ECalibrationError naming its path and fault, and the table
 * stays as it was. Each test works in its own temporary directory, set as szAppDir, with fixtures
 * copied in under the serial's name.
 */
#include "acquisition/Calibration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "acquisition/Errors.h"
#include "acquisition/Global.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& szName) {
  return std::string(VORLINEX_FIXTURES) + "/calibration/" + szName;
}

class CalibrationTest : public ::testing::Test {
protected:
  // The directory name holds the process id and the test name, so parallel runs and separate tests
  // never share files. Removing it first clears anything left by an aborted run.
  void SetUp() override {
    ResetAcquisitionState();
    dir = fs::temp_directory_path() /
          ("vorlinex-calibration-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    szAppDir = dir.string() + "/";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(CalibrationTest, FileNameIsDirectorySerialAndEta) {
  szAppDir = "/opt/vorlinex/";
  nSerialNumber = 0;
  EXPECT_EQ(CalibrationFileName(), "/opt/vorlinex/0.ETA");
  nSerialNumber = -5;
  EXPECT_EQ(CalibrationFileName(), "/opt/vorlinex/-5.ETA");
  nSerialNumber = 4712;
  EXPECT_EQ(CalibrationFileName(), "/opt/vorlinex/4712.ETA");
}

// LoadCalibration gives a missing board file the table {0, 0}, replacing whatever was there,
// whereas ReadCalibrationFile leaves the table alone.
TEST_F(CalibrationTest, NoFileGivesTwoZeros) {
  nSerialNumber = 31;
  aCalibration = {5.0f};
  LoadCalibration();
  EXPECT_EQ(aCalibration, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(CalibrationTest, BoardFileIsReadExactly) {
  nSerialNumber = -5;
  fs::copy_file(Fixture("three-values.ETA"), dir / "-5.ETA");
  LoadCalibration();
  EXPECT_EQ(aCalibration, (std::vector<float>{1.5f, -0.25f, 1e-3f}));
}

TEST_F(CalibrationTest, BytesAfterTheValuesAreIgnored) {
  ReadCalibrationFile(Fixture("three-values-trailing-bytes.ETA"));
  EXPECT_EQ(aCalibration, (std::vector<float>{1.5f, -0.25f, 1e-3f}));
}

TEST_F(CalibrationTest, CountZeroGivesAnEmptyTable) {
  aCalibration = {1.0f, 2.0f};
  ReadCalibrationFile(Fixture("count-zero.ETA"));
  EXPECT_TRUE(aCalibration.empty());
}

TEST_F(CalibrationTest, MissingFileLeavesTheTableAlone) {
  aCalibration = {3.0f};
  ReadCalibrationFile((dir / "none.ETA").string());
  EXPECT_EQ(aCalibration, (std::vector<float>{3.0f}));
}

// Each damaged fixture must throw with both the path and its fault in the message. The table is
// preset to three values and must come through unchanged.
TEST_F(CalibrationTest, DamagedFilesAreRefusedWithTheTableUnchanged) {
  const struct {
    std::string szPath;
    std::string szFault; // part of the message
  } cases[] = {
      {Fixture("count-negative.ETA"), "negative"},
      {Fixture("values-truncated.ETA"), "announces 3 values but holds only 2"},
      {Fixture("count-beyond-file.ETA"), "announces 2147483647 values but holds only 1"},
      {Fixture("count-truncated.ETA"), "too short for its count"},
      {Fixture("empty.ETA"), "too short for its count"},
      {dir.string(), "not a regular file"}, // a directory where the file should be
  };
  for (const auto& c : cases) {
    aCalibration = {9.0f, 8.0f, 7.0f};
    try {
      ReadCalibrationFile(c.szPath);
      ADD_FAILURE() << c.szPath << " was accepted";
    } catch (const ECalibrationError& e) {
      const std::string szMessage = e.what();
      EXPECT_NE(szMessage.find(c.szPath), std::string::npos) << szMessage;
      EXPECT_NE(szMessage.find(c.szFault), std::string::npos) << szMessage;
    }
    EXPECT_EQ(aCalibration, (std::vector<float>{9.0f, 8.0f, 7.0f})) << c.szPath;
  }
}

// SetUp left the table empty, so this checks that the throw keeps it empty instead of falling back
// to {0, 0} as for a missing file.
TEST_F(CalibrationTest, LoadPassesTheErrorOnAndKeepsTheTable) {
  nSerialNumber = 8;
  fs::copy_file(Fixture("count-beyond-file.ETA"), dir / "8.ETA");
  EXPECT_THROW(LoadCalibration(), ECalibrationError);
  EXPECT_TRUE(aCalibration.empty());
}

} // namespace
