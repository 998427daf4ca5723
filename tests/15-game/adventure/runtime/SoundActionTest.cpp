#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/device/SoundDevice.h"
#include "15-game/adventure/actions/CAdvSoundAction.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

// A mono 16-bit wave of the length at 8 kHz.
std::string Wave(std::uint32_t ms) {
  return Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 16)), Chunk("data", std::string(ms * 16, '\0'))});
}

CAdvSound Sound(std::int32_t group, std::int32_t channel, const char* file, std::int32_t fadeTime = 0) {
  CAdvSound sound;
  sound.group = group;
  sound.channel = channel;
  sound.file = CPath(std::string("Music\\") + file);
  sound.volume = 0.5f;
  sound.loop = true;
  sound.fadeTime = fadeTime;
  return sound;
}

// The view over a scene manager with the standard sound groups, on the headless device, and three short pieces.
class SoundActionTest : public AdventureViewTest {
 protected:
  void SetUp() override {
    AdventureViewTest::SetUp();
    SoundAvailable = true;
    user_ = std::make_unique<CSoundUser>();
    withSound_ = true;
    DataTree tree = AdventureDataTree("");
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
      tree[std::string("Music/") + name] = Wave(2000);
    }
    Play(tree);
  }
  void TearDown() override {
    manager_.reset();
    user_.reset();
    SoundAvailable = false;
    AdventureViewTest::TearDown();
  }

  void Execute(const CAdvSound& sound) { view_->ExecuteStatement(CScriptValue(), *CAdvSoundAction(sound).CloneSelf()); }
  CSoundGroup& Group(int code) { return *manager_->GetSoundManager()->GetGroupByCode(code); }
  // The file the channel holds ("" when none), and "!" when it does not play.
  std::string Holds(int code, const char* channel) {
    const CSoundChannel* found = Group(code).FindChannel(channel);
    if (found == nullptr) {
      return "";
    }
    return found->GetSound().GetPath().GetRelativePath() + (found->IsPlaying() ? "" : "!");
  }

  std::unique_ptr<CSoundUser> user_;
};

}  // namespace

// Music that plays on its channel goes on, whatever the volume or fade; stopped, it is loaded and played again.
TEST_F(SoundActionTest, MusicAlreadyPlayingGoesOn) {
  Execute(Sound(CSoundGroup::kBGM, 0, "a.wav"));
  EXPECT_EQ(Holds(CSoundGroup::kBGM, "0"), "Music\\a.wav");
  EXPECT_DOUBLE_EQ(Group(CSoundGroup::kBGM).FindChannel("0")->GetVolume(), 0.5);
  CAdvSound louder = Sound(CSoundGroup::kBGM, 0, "a.wav", 1000);
  louder.volume = 1.0f;
  Execute(louder);
  EXPECT_FALSE(Group(CSoundGroup::kBGM).HasChannel("10000"));
  EXPECT_DOUBLE_EQ(Group(CSoundGroup::kBGM).FindChannel("0")->GetVolume(), 0.5);
  Group(CSoundGroup::kBGM).StopChannel("0");
  Execute(louder);
  EXPECT_EQ(Holds(CSoundGroup::kBGM, "0"), "Music\\a.wav");
  EXPECT_TRUE(Group(CSoundGroup::kBGM).HasChannel("10000"));
}

// A fade while replaying: the new sound starts at once at its volume, nothing fades.
TEST_F(SoundActionTest, FadeWhileReplayingStartsAtOnce) {
  Execute(Sound(CSoundGroup::kBGM, 0, "a.wav"));
  mode_->replaying = true;
  Execute(Sound(CSoundGroup::kBGM, 0, "b.wav", 1000));
  EXPECT_EQ(Holds(CSoundGroup::kBGM, "0"), "Music\\b.wav");
  EXPECT_DOUBLE_EQ(Group(CSoundGroup::kBGM).FindChannel("0")->GetVolume(), 0.5);
  EXPECT_FALSE(Group(CSoundGroup::kBGM).HasChannel("10000"));
}

// A cross-fade moves the old sound to n + 10000, fading out, while the new one fades in. A second cross-fade
// while the first still runs drops the sound that fades and fades the current one out.
TEST_F(SoundActionTest, CrossFades) {
  Execute(Sound(CSoundGroup::kSE, 1, "a.wav"));
  Execute(Sound(CSoundGroup::kSE, 1, "b.wav", 1000));
  CSoundGroup& se = Group(CSoundGroup::kSE);
  EXPECT_EQ(Holds(CSoundGroup::kSE, "10001"), "Music\\a.wav");
  EXPECT_EQ(Holds(CSoundGroup::kSE, "1"), "Music\\b.wav");
  EXPECT_DOUBLE_EQ(se.FindChannel("1")->GetVolume(), 0.0);
  manager_->GetSoundManager()->AdvanceTime(500);
  // Half way: DecSin has brought the old one down to 1 - sin(pi/4), AccSin the new one up to 0.5 (1 - cos(pi/4)).
  EXPECT_NEAR(se.FindChannel("10001")->GetVolume(), 0.5 * (1.0 - std::sin(std::acos(-1.0) / 4)), 1e-6);
  EXPECT_NEAR(se.FindChannel("1")->GetVolume(), 0.5 * (1.0 - std::cos(std::acos(-1.0) / 4)), 1e-6);

  Execute(Sound(CSoundGroup::kSE, 1, "c.wav", 1000));
  EXPECT_EQ(Holds(CSoundGroup::kSE, "10001"), "Music\\b.wav");
  EXPECT_EQ(Holds(CSoundGroup::kSE, "1"), "Music\\c.wav");
  manager_->GetSoundManager()->AdvanceTime(1000);
  EXPECT_DOUBLE_EQ(se.FindChannel("10001")->GetVolume(), 0.0);
  EXPECT_DOUBLE_EQ(se.FindChannel("1")->GetVolume(), 0.5);
}

// Without a sound device, or with a group code that names no group, nothing plays.
TEST_F(SoundActionTest, NothingWithoutDeviceOrGroup) {
  Execute(Sound(7, 0, "a.wav"));
  SoundAvailable = false;
  Execute(Sound(CSoundGroup::kBGM, 0, "a.wav"));
  SoundAvailable = true;
  for (int code : {CSoundGroup::kSE, CSoundGroup::kBGM, CSoundGroup::kVoice, CSoundGroup::kSystem}) {
    EXPECT_FALSE(Group(code).HasChannel("0")) << code;
  }
}
