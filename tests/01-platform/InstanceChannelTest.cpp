// The running instance's request reader, fed through its own socket: only a whole, well-formed request for its
// program is answered with a raise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "01-platform/InstanceChannel.h"
#include "tests/support/CorpusSeeds.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::string_literals;

TEST(InstanceChannelTest, RaisesOnlyForAWholeWellFormedRequestForItsProgram) {
  TempFolder temp;
  ScopedEnvironment environment({{"XDG_RUNTIME_DIR", temp.Host().string()}});
  platform::InstanceListener listener;
  ASSERT_TRUE(listener.Listen("Z:+games+Moonquill.exe", "Moonquill.exe"));
  int raised = 0;
  const platform::RaiseHandler raise = [&](std::string_view windowClass) {
    ++raised;
    return windowClass == "KZD";
  };
  const struct {
    const char* name;
    std::string bytes;
    char answer;
    int raises;
  } cases[] = {
      {"raise", "raise\0Moonquill.exe\0KZD\0"s, '1', 1},
      {"any-title", "raise\0\0KZD\0"s, '1', 1},
      {"other-title", "raise\0Other.exe\0KZD\0"s, '0', 0},
      {"no-window", "raise\0Moonquill.exe\0Other\0"s, '0', 1},
      {"other-verb", "rise\0Moonquill.exe\0KZD\0"s, '0', 0},
      {"two-fields", "raise\0Moonquill.exe\0KZD"s, '0', 0},
      {"trailing", "raise\0Moonquill.exe\0KZD\0more"s, '0', 0},
      {"four-fields", "raise\0Moonquill.exe\0KZD\0\0"s, '0', 0},
      {"empty", "", '0', 0},
      {"overlong", "raise\0"s + std::string(2000, 'a') + "\0KZD\0"s, '0', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    raised = 0;
    EXPECT_EQ(listener.AnswerBytes(c.bytes, raise), c.answer);
    EXPECT_EQ(raised, c.raises);
    WriteCorpusSeed("InstanceRequest", c.name, c.bytes);
  }
  listener.Close();
  EXPECT_EQ(listener.AnswerBytes("raise\0\0KZD\0"s, raise), std::nullopt);
}

// A listener that lives until the program's exit closes after the list of listeners it leaves.
TEST(InstanceChannelTest, AListenerThatLivesUntilExitClosesCleanly) {
  TempFolder temp;
  ScopedEnvironment environment({{"XDG_RUNTIME_DIR", temp.Host().string()}});
  // A fresh process, in which no listener has been made before this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static platform::InstanceListener listener;
        listener.Listen("Z:+games+Moonquill.exe", "Moonquill.exe");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
