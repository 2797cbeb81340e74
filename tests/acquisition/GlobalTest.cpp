/*
 * Checks the shared acquisition globals. ResetAcquisitionState must restore every one of them to
 * its starting value, and the pairs checked here must lie next to each other in memory.
 */
#include "acquisition/Global.h"

#include <gtest/gtest.h>

#include "acquisition/Acquisition.h"

namespace {

// Every global is first set away from its default, so each check proves the reset really touched
// it.
TEST(Global, ResetRestoresTheInitialState) {
  dTimeStep = 1;
  dTotalTime = 2;
  nAcqNbPts = 9;
  nStartNbPts = 9;
  nFileVersion = 9;
  nCount1 = nCount2 = 9;
  bAcquiring = true;
  nSerialNumber = 9;
  nSerialCode = 9;
  szAppDir = "/x/";
  aCalibration = {1.0f};
  aRawCounts = {1, 2};
  aAngle = {1, 2};
  aDataAngle1 = {1};
  aDataAngle2 = {2};
  nBoardStatus = 9;
  ResetAcquisitionState();
  EXPECT_EQ(dTimeStep, 0.01);
  EXPECT_EQ(dTotalTime, 10.0);
  EXPECT_EQ(nAcqNbPts, 1);
  EXPECT_EQ(nStartNbPts, 0);
  EXPECT_EQ(nFileVersion, 3);
  EXPECT_EQ(nCount1, 0);
  EXPECT_EQ(nCount2, 0);
  EXPECT_FALSE(bAcquiring);
  EXPECT_EQ(nSerialNumber, 0);
  EXPECT_EQ(nSerialCode, 0u);
  EXPECT_TRUE(szAppDir.empty());
  EXPECT_TRUE(aCalibration.empty());
  EXPECT_EQ(aRawCounts, (std::array<uint16_t, 2>{0, 0}));
  EXPECT_EQ(aAngle, (std::array<double, 2>{0, 0}));
  EXPECT_TRUE(aDataAngle1.empty());
  EXPECT_TRUE(aDataAngle2.empty());
  EXPECT_EQ(nBoardStatus, 0);
}

// dTotalTime must follow dTimeStep by one double and nSerialCode must follow nSerialNumber by one
// int32, with TimeParams sharing dTimeStep's address.
TEST(GlobalLayout, PairsAreContiguous) {
  EXPECT_EQ(reinterpret_cast<const char*>(&dTotalTime) - reinterpret_cast<const char*>(&dTimeStep),
            8);
  EXPECT_EQ(reinterpret_cast<const char*>(&nSerialCode) -
                reinterpret_cast<const char*>(&nSerialNumber),
            4);
  EXPECT_EQ(static_cast<void*>(&TimeParams), static_cast<void*>(&dTimeStep));
}

} // namespace
