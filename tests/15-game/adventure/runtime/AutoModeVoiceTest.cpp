// Auto mode turned on while a page waits for its click and its voice still speaks: the page waits for the voice and
// then as auto mode waits after a page (or goes on at once, where the settings do not wait for voices), and the
// script sees auto mode in IsAuto. The
// adventure script runs in the real view on the screen, its voice on the headless sound device under a test clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/Clock.h"
#include "01-platform/PeriodicTimers.h"
#include "07-app/config/GameConfig.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundGroup.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/adventure/runtime/OutputActionsSupport.h"

using namespace advtest;

namespace {

// A spoken page, then a branch on auto mode to one of two labels, each ending the script.
constexpr const char* kSpokenPage =
    "#base_path_voice \"../Voice\"\n"
    "@message id=\"Kaede\", voice=\"Line.wav\", message_name=\"None\"\n"
    "Spoken page.\n"
    "\\\n"
    "@if exp=\"IsAuto()\", true=\"Auto\", false=\"Manual\"\n"
    "*Manual\n"
    "@finish\n"
    "@message message_name=\"None\"\n"
    "Never shown.\n"
    "\\\n"
    "*Auto\n"
    "@finish\n";

constexpr std::uint32_t kVoiceMs = 1000;

constexpr const char* kWaitingMessageOut =
    "motion MessageOut(command $log = @None(), bool $voice_wait = false, int $lines = 0, int $first_line_height = 0, "
    "bool $skip = false) { System(order = @Trace(label = \"MessageOut\")); if (!IsSkip()) { WaitKey(); } }";

class AutoModeVoiceTest : public AdventureViewTest {
 protected:
  // The test clock of the fixture drives the sound device's timers too.
  void SetUp() override {
    platform::GetPeriodicTimers().SetStepped(true);
    AdventureViewTest::SetUp();
    EnableSound();
    GetGameConfig().VoicePlay = 3;
  }
  void TearDown() override {
    AdventureViewTest::TearDown();
    platform::GetPeriodicTimers().SetStepped(false);
  }

  // One frame of 17 ms: the clock and the sound device's timers move on, then the screen.
  void Step() {
    for (std::uint32_t ms : {10u, 7u}) {
      clock_.Advance(ms);
      platform::GetPeriodicTimers().RunDue();
    }
    Frame(17);
  }
  bool VoicePlays() { return manager_->GetSoundManager()->IsAnyPlaying("Voice/System/*", 1); }
  // The script ended without another page: the screen has returned, its view gone with it.
  bool ScriptEnded() {
    Step();
    return dynamic_cast<TraceScreen*>(manager_->GetCurrent()) == nullptr &&
           std::count(log_.begin(), log_.end(), "trace label=\"MessageOut\"") == 1;
  }
  bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

  void PlaySpokenPage() {
    DataTree tree = AdventureDataTree(kSpokenPage);
    // The message waits for its click, as the game's message window does.
    RedefineHelperLabel(tree, "MessageOut", kWaitingMessageOut);
    tree["Voice/Line.wav"] =
        Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 16)), Chunk("data", std::string(kVoiceMs * 16, '\0'))});
    Play(tree);
  }
};

}  // namespace

TEST_F(AutoModeVoiceTest, AutoModeGoesOnAfterTheVoiceAndItsAutoWait) {
  const struct {
    const char* name;
    int voiceWait;  // 1 never waits for voices, 2 at speed 1 only, 3 always
    bool waitsForTheVoice;
  } cases[] = {
      {"voice wait at speed 1", 2, true},
      {"voice wait always", 3, true},
      {"no voice wait", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGameScreen::ResetAutoForTest();
    GetGameConfig().VoiceWait = c.voiceWait;
    log_.clear();
    PlaySpokenPage();
    for (int i = 0; i < 10; ++i) {
      Step();
    }
    ASSERT_TRUE(VoicePlays());
    ASSERT_NE(view_->GetWaiter(), nullptr);
    ASSERT_EQ(view_->GetWaiter()->GetTypeCode(), kActionWaitKey);

    screen_->FireEvent("Auto");
    EXPECT_TRUE(CGameScreen::IsAutoOn());
    // The page is held while the voice speaks, or goes on at once.
    int frames = 0;
    do {
      Step();
      ++frames;
      if (VoicePlays()) {
        EXPECT_EQ(Logged("label 2"), !c.waitsForTheVoice) << "frame " << frames;
      }
    } while (VoicePlays() && frames < 200);
    EXPECT_FALSE(VoicePlays());
    EXPECT_GT(frames, 40) << "the voice plays its second";
    if (c.waitsForTheVoice) {
      // After the voice the page waits as auto mode waits after any page, not a frame less. The voice did not
      // outlast the typing of the page's 11 characters, so none of the wait is taken off for it: (11 x 65 + 260) ms x
      // ActionSpeed 1.0 x AutoWait 1.0 = 975 ms, which run out in the 58th frame of 17 ms after the voice's last.
      EXPECT_TRUE(view_->IsVoicePlayed());
      EXPECT_FALSE(view_->IsVoiceLonger());
      EXPECT_EQ(view_->GetTextTailCount(), 11);
      constexpr int kFramesAfterTheVoice = 58;
      for (int i = 1; i < kFramesAfterTheVoice; ++i) {
        Step();
        ASSERT_FALSE(Logged("label 2")) << "frame " << i << " after the voice";
      }
      Step();
    }
    // IsAuto: the branch took the label of auto mode, and the script ended there.
    EXPECT_TRUE(Logged("label 2")) << testing::PrintToString(log_);
    EXPECT_FALSE(Logged("label 1"));
    EXPECT_TRUE(ScriptEnded());
    EXPECT_TRUE(Cascade().empty()) << testing::PrintToString(Cascade());
  }
}

TEST_F(AutoModeVoiceTest, WithoutAutoModeTheClickGoesOnAndTheScriptEndsInTheOtherLabel) {
  PlaySpokenPage();
  for (int i = 0; i < 80; ++i) {
    Step();
  }
  EXPECT_FALSE(VoicePlays());
  // The voice has ended but the page still waits for its click.
  EXPECT_FALSE(Logged("label 1"));
  Click();
  Step();
  EXPECT_TRUE(Logged("label 1")) << testing::PrintToString(log_);
  EXPECT_FALSE(Logged("label 2"));
  // finish ended the script before the page after it.
  EXPECT_TRUE(ScriptEnded());
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "trace label=\"MessageOut\""), 1);
  EXPECT_TRUE(Cascade().empty()) << testing::PrintToString(Cascade());
}
