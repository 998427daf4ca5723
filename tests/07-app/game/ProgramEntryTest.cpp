#include <gtest/gtest.h>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/system/CSingleInstance.h"
#include "07-app/game/ProgramEntry.h"
#include "GameTestSupport.h"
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

// The process's status tells an ended run from an error: the box that ended it is the only word otherwise.
TEST_F(GameRunTest, AnErrorThatEndsTheRunGivesStatusOne) {
  const struct {
    const char* name;
    std::function<void()> raise;
  } errors[] = {
      {"a terminating box", [] { RaiseInternalError(3, 1); }},
      {"an error the game's handlers show", [] { throw CException_Movie("movie"); }},
      {"an error the entry's handlers show", [] { throw 42; }},
  };
  CGameProgramOptions options;
  options.exitAfterFrames = 5;
  for (const auto& error : errors) {
    SCOPED_TRACE(error.name);
    ResetErrorReportsForTest();
    boxes.Clear();
    NewScene().onUpdate = [&](int pass) {
      if (pass == 2) {
        error.raise();
      }
    };
    EXPECT_EQ(RunGameProgram(description, runtime, options), 1);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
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
