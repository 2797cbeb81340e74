// The acquisition core against the simulated board: the angles the program
// computes follow the board's motion exactly.

#include <gtest/gtest.h>

#include <cstdlib>

#include "BoardMotion.h"
#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"

namespace {

TEST(BoardAcquisition, AnglesFollowTheMotionFromTheStartOfTheRun) {
  setenv("VORLINA_UNPACED", "1", 1);
  setenv("VORLINA_SEED", "5", 1);
  ResetAcquisitionState();
  ASSERT_EQ(BoardInit(), 0);
  BoardGetSerialNumber(&nSerialNumber);
  EXPECT_EQ(nSerialNumber, 4712);
  EXPECT_NE(nSerialCode, 0u);
  const int32_t nTicks = TimeStepToTicks(dTimeStep);
  BoardSetTimeStep(nTicks);
  BoardSetAcqNbPts(251);
  const TBoardMotion motion(5);
  const auto aStart = motion.CountsAt(0);
  for (int run = 0; run < 2; ++run) { // the second run starts from zero again
    BoardStart();
    for (int64_t k = 0; k < 1004; ++k) {
      BoardAcquireSample(1);
      const auto aNow = motion.CountsAt((k + 1) * nTicks * 1600);
      ASSERT_EQ(aAngle[0], (aNow[0] - aStart[0]) * 0.17578125) << k;
      ASSERT_EQ(aAngle[1], (aNow[1] - aStart[1]) * 0.17578125) << k;
    }
    BoardStop();
  }
  BoardClose();
  unsetenv("VORLINA_SEED");
}

} // namespace
