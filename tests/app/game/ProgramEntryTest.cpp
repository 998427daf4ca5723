#include "app/game/ProgramEntry.h"

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "base/system/CSingleInstance.h"
#include "support/SjisLiteral.h"

namespace {

TEST_F(GameRunTest, ASecondInstanceShowsTheBoxAndEndsWithZero) {
  // Another holder of the program's lock: the running game or the settings tool.
  CSingleInstance other;
  const std::string path = GetProgramFilePath();
  other.Acquire(path.c_str(), path.c_str(), "");
  ASSERT_TRUE(other.IsAcquired());

  description.productTitle = Sjis("ヴェスプリン 体験版");
  EXPECT_EQ(RunGameProgram(description, runtime, CGameProgramOptions{}), 0);
  EXPECT_EQ(description.firstScreens, 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("多重起動エラー"));
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(Sjis("ヴェスプリン 体験版\n\n既にゲームが起動しているか、\n"), 0), 0u);
  EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
}

TEST_F(GameRunTest, TheEntryRunsTheGameUnderItsLock) {
  CGameProgramOptions options;
  options.exitAfterFrames = 3;
  EXPECT_EQ(RunGameProgram(description, runtime, options), 0);
  EXPECT_EQ(Scene().updates, 3);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(GetCurrentGameDescription(), nullptr);
  // The lock was released at the end: it can be taken again.
  CSingleInstance again;
  const std::string path = GetProgramFilePath();
  again.Acquire(path.c_str(), path.c_str(), "");
  EXPECT_TRUE(again.IsAcquired());
}

}  // namespace
