#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "07-app/config/GameConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/device/SoundDevice.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/screens/ScreenTestSupport.h"

namespace screentest {
namespace {

// SoundLoadBGM and PlayVoice in a screen's script, on the scene manager's sound groups; the music "Theme" and a
// voice line are short mono waves.
class SoundStatementsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SoundAvailable = true;
    user_ = std::make_unique<CSoundUser>();
    const std::string wave =
        Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 16)), Chunk("data", std::string(8000, '\0'))});
    DataTree tree = ScreenDataTree(
        "motion Main() { }\n"
        "motion Load() { SoundLoadBGM(ch=1, sound=\"Theme\"); }\n"
        "motion LoadByName() { SoundLoadBGM(ch=1, sound=\"../MUSIC/THEME.wav\"); }\n"
        "motion LoadOther() { SoundLoadBGM(ch=1, sound=\"../Music/Other.wav\"); }\n"
        "motion Voice() { PlayVoice(ch=4, id=\"Hinata\", voice=\"../Voice/Line.wav\"); }\n");
    tree["VPSystem/BGM.txt"] = "\"Theme\", \"../Music/Theme.wav\"\n";
    tree["Music/Theme.wav"] = wave;
    tree["Music/Other.wav"] = wave;
    tree["Voice/Line.wav"] = wave;
    WriteTree(tree);
    manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
    GetGameConfig().VoicePlay = 3;
  }
  void TearDown() override {
    manager_.reset();
    user_.reset();
    SoundAvailable = false;
    ScreenTest::TearDown();
  }

  void Run(PlainScreen& screen, const char* label) {
    screen.RunScript(CPath(kScriptPath), CScriptCommand(label));
    Frame(16);
  }
  CSoundGroup& Music() { return *manager_->GetSoundManager()->GetBGMGroup(); }

  std::unique_ptr<CSoundUser> user_;
};

TEST_F(SoundStatementsTest, MusicLoadsUnlessTheSameFilePlaysOnTheChannel) {
  PlainScreen& screen = StartScreen("Load");
  Frame(16);
  CSoundChannel* channel = Music().FindChannel("1");
  ASSERT_NE(channel, nullptr) << testing::PrintToString(boxes_.Boxes().size());
  ASSERT_TRUE(channel->GetSound().IsLoaded());
  EXPECT_EQ(channel->GetSound().GetPath().GetRelativePath(), "Music\\Theme.wav");

  // Playing: the same file, named in other letters, leaves the channel as it is (a new load would set the load
  // volume back to 1).
  Music().PlayChannel("1", true, 1.0, 0.0, 1.0);
  ASSERT_TRUE(channel->IsPlaying());
  channel->SetLoadVolume(0.5);
  Run(screen, "LoadByName");
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_DOUBLE_EQ(channel->GetLoadVolume(), 0.5);

  // Another file replaces what plays.
  Run(screen, "LoadOther");
  EXPECT_EQ(channel->GetSound().GetPath().GetRelativePath(), "Music\\Other.wav");
  EXPECT_DOUBLE_EQ(channel->GetLoadVolume(), 1.0);

  // Stopped: the channel is loaded with the file (the engine's load keeps a file it already holds).
  Music().StopChannel("1");
  Run(screen, "Load");
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->GetSound().GetPath().GetRelativePath(), "Music\\Theme.wav");
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(SoundStatementsTest, WithoutASoundDeviceNothingIsLoaded) {
  SoundAvailable = false;
  StartScreen("Load");
  Frame(16);
  EXPECT_EQ(Music().FindChannel("1"), nullptr);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(SoundStatementsTest, PlayVoiceSpeaksTheCharactersLine) {
  StartScreen("Voice");
  Frame(16);
  // The character's voice settings choose the channel: the first of the screen's system voices.
  const CSoundChannel* channel =
      manager_->GetSoundManager()->GetVoiceGroup()->FindChildGroup("System")->FindChannel("0");
  ASSERT_NE(channel, nullptr);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_EQ(channel->GetSound().GetPath().GetRelativePath(), "Voice\\Line.wav");
}

}  // namespace
}  // namespace screentest
