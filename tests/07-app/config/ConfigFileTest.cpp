/*
 * Takes the settings readers and writers through real files in a temporary folder and checks their
 * return codes, their effect on the process-wide records and the error boxes they raise. Reading
 * gives 0 on success and 1 for a missing file; writing gives 0, 1 when the file cannot be created
 * and 2 when the write itself fails. Message boxes are collected instead of shown, so a test can
 * also require that none appeared. SetUp and TearDown both reset the shared records, which keeps
 * the tests independent of their order.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/ShellServices.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "support/TempFolder.h"
#include "tests/07-app/config/GoldenFile.h"

namespace {

class StandInVoiceTable : public IVoiceUnitList {
 public:
  std::vector<std::string> GetVoiceUnitIds() const override { return {"A", "B"}; }
};

// The settings files through the disk: the process-wide records, a temporary base folder.
class ConfigFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    SetBaseDirectory(temp.Engine());
    GetSystemConfig().Reset();
    GetGameConfig().Reset(nullptr);
  }
  void TearDown() override {
    // An injected failure stays in force over several writes, so it must be lifted here or the
    // next test's files would fail too.
    platform::InjectAtomicWriteFailure(std::nullopt, 0);
    ResetProgramFolderForTest();
    ResetErrorReportsForTest();
    GetSystemConfig().Reset();
    GetGameConfig().Reset(nullptr);
    IsUseMMX = true;
    IsUseSSE = true;
  }

  TempFolder temp;
  platform::ScopedHeadlessMessageBoxes boxes;
};

TEST_F(ConfigFileTest, SystemConfigWritesTheDefaultFileAndReadsItBack) {
  ASSERT_EQ(WriteSystemConfig(CPath("Config.ini")), 0);
  EXPECT_EQ(temp.Read("Config.ini"), ReadGoldenFile("Config.ini"));
  // This time the file already exists, so replacing a file is covered as well as creating one.
  ASSERT_EQ(WriteSystemConfig(CPath("Config.ini")), 0);
  EXPECT_EQ(temp.Read("Config.ini"), ReadGoldenFile("Config.ini")) << "writing twice gives the same bytes";

  GetSystemConfig().BaseFPS = 30;
  GetSystemConfig().PosX = 12;
  GetSystemConfig().ScreenMode = 9;  // validated before it is written
  ASSERT_EQ(WriteSystemConfig(CPath("Config.ini")), 0);
  // Validation works on the live record and not on a copy: the invalid 9 has become 1 in memory
  // too.
  EXPECT_EQ(GetSystemConfig().ScreenMode, 1);
  GetSystemConfig().Reset();
  ASSERT_EQ(ReadSystemConfig(CPath("Config.ini")), 0);
  EXPECT_EQ(GetSystemConfig().BaseFPS, 30);
  EXPECT_EQ(GetSystemConfig().PosX, 12);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ConfigFileTest, MissingFilesLeaveTheDefaults) {
  // A value other than the default, so the comparison below shows that a failed read resets the
  // record and does not merely leave it alone.
  GetSystemConfig().BaseFPS = 15;
  EXPECT_EQ(ReadSystemConfig(CPath("Config.ini")), 1);
  EXPECT_EQ(GetSystemConfig(), CSystemConfig());
  GetGameConfig().MessageSpeed = 3.0f;
  StandInVoiceTable voices;
  EXPECT_EQ(ReadGameConfig(CPath("VPConfig.ini"), &voices), 1);
  EXPECT_EQ(GetGameConfig().MessageSpeed, 1.0f);
  EXPECT_EQ(GetGameConfig().VoiceVolumes.size(), 2u) << "the defaults come with the voice table";
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ConfigFileTest, AFailedWriteKeepsTheOldFileAndIsReported) {
  temp.Write("Config.ini", "BaseFPS = 30\r\n");
  // ENOSPC is the error for a full disk. The old text must survive it, which means that the new
  // content may not be written over the existing file directly.
  platform::InjectAtomicWriteFailure(16, ENOSPC);
  EXPECT_EQ(WriteSystemConfig(CPath("Config.ini")), 2);
  EXPECT_EQ(temp.Read("Config.ini"), "BaseFPS = 30\r\n");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Save Error");
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 20440);
  EXPECT_EQ(boxes.Boxes()[0].line, 459);
  EXPECT_NE(boxes.Boxes()[0].text.find(CPath("Config.ini").GetFullPath()), std::string::npos);

  // Clears the first report so that the next count covers the game settings alone. The injected
  // failure is still active, and the second write fails without a new injection.
  ResetErrorReportsForTest();
  boxes.Clear();
  temp.Write("VPConfig.ini", "MessageSpeed = 2.00\r\n");
  EXPECT_EQ(WriteGameConfig(CPath("VPConfig.ini")), 2);
  EXPECT_EQ(temp.Read("VPConfig.ini"), "MessageSpeed = 2.00\r\n");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 38025);
  EXPECT_EQ(boxes.Boxes()[0].line, 639);
}

TEST_F(ConfigFileTest, AFileThatCannotBeCreatedIsReported) {
  EXPECT_EQ(WriteGameConfig(CPath("missing\\VPConfig.ini")), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The same reported line, 639, as for the failed write above; the return value, 1 against 2,
  // tells the two apart.
  EXPECT_EQ(boxes.Boxes()[0].line, 639);
}

TEST_F(ConfigFileTest, GameConfigRoundTripsThroughTheDisk) {
  StandInVoiceTable voices;
  // No file exists yet, so this returns 1, but it also fills the record with defaults for voices A
  // and B.
  EXPECT_EQ(ReadGameConfig(CPath("VPConfig.ini"), &voices), 1);
  GetGameConfig().VoiceVolumes["B"] = 0.25f;
  GetGameConfig().MessageSpeed = 0.2f;  // raised to the floor when written
  ASSERT_EQ(WriteGameConfig(CPath("VPConfig.ini")), 0);
  EXPECT_EQ(GetGameConfig().MessageSpeed, 0.5f);
  const std::string text = temp.Read("VPConfig.ini");
  // Tabs align the equals signs at column 24: "Voice_B" has 7 characters and takes three tabs,
  // "MessageSpeed" has 12 and takes two.
  EXPECT_NE(text.find("Voice_B\t\t\t= 0.25\r\n"), std::string::npos);
  EXPECT_NE(text.find("MessageSpeed\t\t= 0.50\r\n"), std::string::npos);
  GetGameConfig().Reset(nullptr);
  ASSERT_EQ(ReadGameConfig(CPath("VPConfig.ini"), &voices), 0);
  // 0.25 and 0.5 are exact both in two decimals and in binary, so plain equality holds after the
  // round trip.
  EXPECT_EQ(GetGameConfig().VoiceVolumes.at("B"), 0.25f);
  EXPECT_EQ(GetGameConfig().MessageSpeed, 0.5f);
}

}  // namespace
