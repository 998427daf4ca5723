/*
 * Checks the facts read from the running computer through the environment source and
 * GatherDiagnosisFacts. As the values depend on the machine, most checks set bounds or ask only
 * for presence; the single drive Z: and the silent media layer are fixed.
 */
#include <gtest/gtest.h>

#include "02-base/path/ProgramFolder.h"
#include "03-image/display/DisplayModes.h"
#include "07-app/diagnosis/DiagnosisFacts.h"
#include "07-app/diagnosis/EnvironmentSource.h"

namespace {

TEST(DiagnosisFactsTest, TheDisplayCountsWhileTheDisplayDeviceIsOpen) {
  EXPECT_FALSE(GetEnvironmentSource().QueryDisplay().available);
  // Availability follows the life of this holder: the query before it fails, and the one after it
  // succeeds.
  CDirectDrawHolder device;
  const DisplayFacts display = GetEnvironmentSource().QueryDisplay();
  EXPECT_TRUE(display.available);
  EXPECT_GT(display.screenWidth, 0);
  for (const DisplayModeFact& mode : display.modes) {
    if (mode.bitsPerPixel == 32) {
      // The red mask is checked only for 32-bit modes; other depths may differ.
      EXPECT_EQ(mode.redMask, 0xFF0000u);
      EXPECT_FALSE(mode.indexed);
    }
  }
  // Without a desktop the media layer is not asked.
  EXPECT_EQ(GetEnvironmentSource().MediaVersionText(), "");
  EXPECT_FALSE(GetEnvironmentSource().QuerySound().deviceAvailable);
}

TEST(DiagnosisFactsTest, TheRunningComputerIsDescribed) {
  const DiagnosisFacts facts = GatherDiagnosisFacts();
  // Asserted because the next lines index the first drive.
  ASSERT_EQ(facts.drives.size(), 1u);
  EXPECT_EQ(facts.drives[0].root, "Z:\\");
  EXPECT_GT(facts.drives[0].totalBytes, 0u);
  EXPECT_NE(facts.programDriveType, 0);
  EXPECT_GT(facts.totalMemory, 0u);
  EXPECT_TRUE(facts.osSupported);
  EXPECT_EQ(facts.baseFolder, GetBaseDirectory());
  EXPECT_TRUE(facts.moduleKnown);
  EXPECT_EQ(facts.userDataFolders.size(), 7u);
  EXPECT_GE(facts.month, 1);
  EXPECT_LE(facts.computerName.size(), 15u);
  EXPECT_EQ(facts.tempFolder.back(), '\\');
}

}  // namespace
