/*
 * Tests how a message's character voices are chosen, scaled and played, and how spoken lines reach
 * the back log and are replayed from there. The fixture writes a small data tree, then pushes a
 * game screen on a scene manager. Calls to PlayCharacterVoice go through a stage whose sound
 * manager belongs to the test, while voices started by a screen itself land in the scene manager's
 * own sound manager, so the two are looked up separately. The settings are global, so SetUp puts
 * VoicePlay and VoiceVolume at values that let voices play, and tests change them from there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/device/SoundDevice.h"
#include "15-game/data/save/CBackLog.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CBackLogScreen.h"
#include "15-game/screens/CharacterVoices.h"
#include "tests/05-script/StandInContext.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"

namespace screentest {
namespace {

using Strings = std::vector<std::string>;

// A stage whose sound manager is the test's.
class VoiceStage final : public standin::Context {
 public:
  // Keeps a reference, so the sound manager has to outlive the stage.
  explicit VoiceStage(CSoundManager& sound) : sound_(sound) {}
  CSoundManager* GetSoundManager() override { return &sound_; }

 private:
  CSoundManager& sound_;
};

// A mono 16-bit wave of the length at 8 kHz.
std::string Wave(std::uint32_t ms) {
  // At 8,000 samples a second and two bytes a sample, one millisecond takes 16 bytes: 1,000 ms
  // gives 16,000 bytes of silence. The tests compare returned lengths with the ms given here.
  return Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 16)), Chunk("data", std::string(ms * 16, '\0'))});
}

// A female unit of volume 0.8 ("Hinata") and a male unit ("Kaito"), a character each; voices of 1,000 and 2,500 ms
// in the "Voice" pack.
class CharacterVoicesTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    SoundAvailable = true;
    user_ = std::make_unique<CSoundUser>();
    sound_.CreateStandardGroups();
    // Voices() dereferences this child group without a check, so it has to exist before the first
    // call.
    sound_.GetVoiceGroup()->CreateChildGroup("System", false, CSoundGroup::kVoice, 1.0);
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["Script/Page.txt"] = kPageScript;
    tree["Script/System.txt"] = kSystemScript;
    // [ID] is replaced by the name of the group or unit: Male leads to SampleMale.ogg and Kaito to
    // Kaito.ogg, the two files added further down. The percentage is the unit's own volume, so 80%
    // enters the expected products as 0.8.
    tree["VPSystem/Voice.txt"] =
        "#base_path \"../Voice\"\ngroup { \"Female\", \"Sample[ID].ogg\" }\ngroup { \"Male\", \"Sample[ID].ogg\" }\n"
        "unit { \"Hinata\", \"Female\", 80%, \"ひなた\", \"[ID].ogg\" }\n"
        "unit { \"Kaito\", \"Male\", 100%, \"かいと\", \"[ID].ogg\" }\n";
    tree["VPSystem/Char.txt"] =
        "\"Hinata\", \"Hinata\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Hinata.png\", "
        "\"../Chara/NameHinata.png\"\n"
        "\"Kaito\", \"Kaito\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Hinata.png\", "
        "\"../Chara/NameHinata.png\"\n";
    tree["Voice/SampleMale.ogg"] = "v";
    tree["Voice/Kaito.ogg"] = "v";
    tree["Voice/One.wav"] = Wave(1000);
    tree["Voice/Two.wav"] = Wave(2500);
    // The replay test relies on this script: it looks for its button under Log/Node, which Main
    // creates here, and the class takes the number of the entry and a size.
    tree["ZAZazadoz/Script/BackLog.txt"] =
        "class CVoiceButton { method CVoiceButton(int $number = 0, int $w = 0, int $h = 0) { } }\n"
        "motion Main() { CreateNode(name = \"Log\"); CreateNode(name = \"Log/Node\"); }\n"
        "motion Enter() { }\nmotion Exit() { }\n";
    WriteTree(tree);
    // This sound manager is separate from sound_. Voices the screen starts by itself are found
    // here, those started through stage_ in sound_.
    manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
    screen_ = &Push(Make());
    GetGameConfig().VoicePlay = 3;
    GetSystemConfig().VoiceVolume = 100;
  }
  // Undoes SetUp from the inside out: the channels are cleared first, then the sound user goes,
  // and the availability flag drops before the base class cleans up.
  void TearDown() override {
    Voices().Clear();
    user_.reset();
    SoundAvailable = false;
    GameScreenTest::TearDown();
  }

  CSoundGroup& Voices() { return *sound_.GetVoiceGroup()->FindChildGroup("System"); }
  // The channels of the system voices that are playing.
  Strings Playing() {
    // Channels are named by position, from "0". The longest message here has two voices, so asking
    // for "2" as well would reveal a stray third channel. A channel that was not created and one
    // that has stopped both count as silent.
    Strings names;
    for (const char* name : {"0", "1", "2"}) {
      if (const CSoundChannel* channel = Voices().FindChannel(name); channel != nullptr && channel->IsPlaying()) {
        names.push_back(name);
      }
    }
    return names;
  }
  // Without a screen the call takes the path of a back log replay, where other volume rules hold
  // and a faulty message is tolerated. The result is a play length in milliseconds, 0 when nothing
  // was started.
  int Play(const Strings& ids, const Strings& files, bool withScreen = true) {
    return PlayCharacterVoice(stage_, withScreen ? screen_ : nullptr, ids, files);
  }
  int PlayBoth() { return Play({"Hinata", "Kaito"}, {"Voice\\One.wav", "Voice\\Two.wav"}); }

  std::unique_ptr<CSoundUser> user_;
  CSoundManager sound_;
  // Declared after sound_, to which it is bound.
  VoiceStage stage_{sound_};
};

TEST_F(CharacterVoicesTest, VolumesComeFromTheUnitAndTheVoiceSettings) {
  GetGameConfig().VoiceFemale = 0.5f;
  GetGameConfig().VoiceMale = 0.25f;
  GetGameConfig().VoiceVolumes["Hinata"] = 0.5f;
  // The female setting 0.5, Hinata's own 0.5 and her unit's 0.8 multiply to 0.2. With false both
  // settings drop out and 0.8 remains. Kaito's unit is at 100% and this test sets no volume of his
  // own, so the male setting 0.25 is all that is left.
  EXPECT_DOUBLE_EQ(CharacterVoiceVolume("Hinata", true), 0.5 * 0.5 * 0.8);
  EXPECT_DOUBLE_EQ(CharacterVoiceVolume("Hinata", false), 0.8);
  EXPECT_DOUBLE_EQ(CharacterVoiceVolume("Kaito", true), 0.25);

  // The voices last 1,000 and 2,500 ms and start together, so the message takes as long as the
  // longer one.
  EXPECT_EQ(PlayBoth(), 2500);
  EXPECT_EQ(Playing(), (Strings{"0", "1"}));
  EXPECT_NEAR(Voices().FindChannel("0")->GetVolume(), 0.2, 1e-6);
  EXPECT_NEAR(Voices().FindChannel("1")->GetVolume(), 0.25, 1e-6);
}

TEST_F(CharacterVoicesTest, WhatTheNextMessageDoesToThePreviousVoices) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture; they reach the settings through the
    // global accessors and the screen through the parameter.
    void (*prepare)(CGameScreen& screen);
    Strings files;
    int result;
    Strings playing;
  };
  // Two outcomes with result 0 must be told apart. A message without voices leaves the previous
  // ones playing, whereas a message whose voice is suppressed still stops them. In the case that
  // does play, the old channel "1" stops too, although the new message fills only "0".
  const Case cases[] = {
      {"no voice", [](CGameScreen&) {}, {"None", ""}, 0, {"0", "1"}},
      {"VoicePlay 1", [](CGameScreen&) { GetGameConfig().VoicePlay = 1; }, {"Voice\\One.wav", "None"}, 0, {}},
      {"VoicePlay 2, auto at speed 2",
       [](CGameScreen& screen) {
         GetGameConfig().VoicePlay = 2;
         screen.SetAutoMode(CScriptCommand(), 2, 2.0);
       },
       {"Voice\\One.wav", "None"},
       0,
       {}},
      {"VoicePlay 2, auto at speed 1",
       [](CGameScreen& screen) {
         GetGameConfig().VoicePlay = 2;
         screen.SetAutoMode(CScriptCommand(), 2, 1.0);
       },
       {"Voice\\One.wav", "None"},
       1000,
       {"0"}},
      {"VoiceVolume 0", [](CGameScreen&) { GetSystemConfig().VoiceVolume = 0; }, {"Voice\\One.wav", "None"}, 0, {}},
      {"skipping", [](CGameScreen& screen) { screen.FireEvent("Skip"); }, {"Voice\\One.wav", "None"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings, the auto mode and its speed outlive a pass of the loop, so they are put back
    // before the next case prepares its own.
    GetGameConfig().VoicePlay = 3;
    GetSystemConfig().VoiceVolume = 100;
    screen_->SetAutoMode(CScriptCommand(), 1, 1.0);
    // Without both voices playing, an empty channel list after the second message would prove
    // nothing, hence the ASSERT.
    ASSERT_EQ(PlayBoth(), 2500);
    ASSERT_EQ(Playing(), (Strings{"0", "1"}));
    c.prepare(*screen_);
    EXPECT_EQ(Play({"Hinata", "Kaito"}, c.files), c.result);
    EXPECT_EQ(Playing(), c.playing);
    // Skipping suppresses voices, so left on it would make the opening PlayBoth of a later case
    // return 0.
    if (screen_->IsSkipping()) {
      screen_->FireEvent("UnSkip");
    }
  }
}

TEST_F(CharacterVoicesTest, AReplayFromTheBackLogUsesTheUnitVolumeAndToleratesOldMessages) {
  GetGameConfig().VoiceFemale = 0.5f;
  GetGameConfig().VoiceVolumes["Hinata"] = 0.5f;
  // Settings that would silence the screen's voices do not touch a replay.
  GetGameConfig().VoicePlay = 1;
  EXPECT_EQ(Play({"Hinata"}, {"Voice\\One.wav"}, false), 1000);
  // The settings would give 0.5 * 0.5 * 0.8 = 0.2, but a replay takes the unit's 0.8 alone until
  // IsReflectLogVolume is set, after which the full product applies.
  EXPECT_NEAR(Voices().FindChannel("0")->GetVolume(), 0.8, 1e-6);
  GetGameConfig().IsReflectLogVolume = true;
  EXPECT_EQ(Play({"Hinata"}, {"Voice\\One.wav"}, false), 1000);
  EXPECT_NEAR(Voices().FindChannel("0")->GetVolume(), 0.2, 1e-6);

  // A character the tables no longer hold, or lists of unequal length: nothing plays, nothing ends the run.
  const struct {
    Strings ids;
    Strings files;
    bool playable;
  } replays[] = {
      {{"Gone"}, {"Voice\\One.wav"}, false},
      {{"Hinata"}, {"Voice\\One.wav", "Voice\\Two.wav"}, false},
      {{"Hinata", "Kaito"}, {"None", ""}, false},
      {{"Hinata", "Kaito"}, {"None", "Voice\\Two.wav"}, true},
  };
  for (const auto& r : replays) {
    // One real file among matching lists is enough. "None" and an empty name both mean no voice.
    EXPECT_EQ(HasPlayableVoice(r.ids, r.files), r.playable) << r.ids.size() << " " << r.files.size();
  }
  EXPECT_EQ(Play({"Gone"}, {"Voice\\One.wav"}, false), 0);
  EXPECT_EQ(Play({"Hinata"}, {"Voice\\One.wav", "Voice\\Two.wav"}, false), 0);
  // The refused replays must leave no error report behind, as well as return 0.
  EXPECT_TRUE(Cascade().empty());

  // On the screen the same message is a script fault.
  GetGameConfig().VoicePlay = 3;
  EXPECT_THROW(Play({"Hinata"}, {"Voice\\One.wav", "Voice\\Two.wav"}), CException_Abort);
  EXPECT_EQ(Cascade(), Strings{"Internal Error 38167-1117"});
}

TEST_F(CharacterVoicesTest, SpokenLinesGoToThePlaysBackLog) {
  CBackLog& backLog = GetPlayData().GetBackLog();
  // The counter is compared with its value at the start, so the test does not depend on where it
  // begins.
  const std::int32_t before = backLog.GetEntryCounter();
  // A voice without text makes no entry.
  screen_->AddBackLogEntry({"Hinata"}, "", {"Voice\\One.wav"}, false, false);
  EXPECT_EQ(backLog.GetEntryCounter(), before);
  screen_->AddBackLogEntry({"Hinata"}, "Hello", {"Voice\\One.wav"}, false, false);
  EXPECT_EQ(backLog.GetEntryCounter(), before + 1);
  // With the last argument true the text opens no new entry, so the counter stays where "Hello"
  // left it.
  screen_->AddBackLogEntry({"Hinata"}, " again", {}, false, true);
  EXPECT_EQ(backLog.GetEntryCounter(), before + 1);

  // The screen plays a message's voices on its own stage's channels.
  CSoundGroup& screenVoices = *manager_->GetSoundManager()->GetVoiceGroup()->FindChildGroup("System");
  screen_->PlayTextVoice({"Hinata"}, {"Voice\\Two.wav"});
  ASSERT_NE(screenVoices.FindChannel("0"), nullptr);
  EXPECT_TRUE(screenVoices.FindChannel("0")->IsPlaying());
  // TearDown clears the voices of sound_, not those of the scene manager, so they are cleared
  // here.
  screenVoices.Clear();
}

TEST_F(CharacterVoicesTest, TheBackLogMakesOneReplayButtonPerVoicedEntryAndPlaysItAtTheUnitVolume) {
  CBackLog& backLog = GetPlayData().GetBackLog();
  backLog.AddSpokenText("Hinata", "None", "Hello", "Voice\\One.wav");
  backLog.AddSpokenText("Hinata", "None", "Quiet", "");
  auto made = std::make_unique<CBackLogScreen>(nullptr);
  // Taken before the pointer is moved away. The scene manager owns the screen from then on, and
  // the reference stays good as long as it keeps it.
  CBackLogScreen& screen = *made;
  manager_->PushScene(std::move(made));
  // Mimics the event for the cursor reaching an entry's text; "data" carries the index of the
  // entry in the log.
  const auto touch = [&screen](std::int32_t index) {
    CScriptCommand focus("OnStaticText_FocusText");
    focus.AddInt("data", index);
    screen.OnEvent(focus);
  };
  // The cursor over the voiced entry twice, then over the one without a voice.
  touch(0);
  touch(0);
  touch(1);
  const CNodeBase* node = screen.GetRoot().FindByPath("Log/Node");
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->GetChildren().size(), 2u);  // the text and one button
  const CNodeBase* button = screen.GetRoot().FindByPath("Log/Node/Voice0000");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetTypeCode(), 3011);
  // The button sits at the top left corner of the entry's text.
  EXPECT_EQ(button->GetPosX(), backLog.GetEntries()[0]->textRect.left);
  EXPECT_EQ(button->GetPosY(), backLog.GetEntries()[0]->textRect.top);

  // "number" names the log entry to replay, here the voiced entry 0.
  CScriptCommand play("PlayVoice");
  play.AddInt("number", 0);
  screen.OnEvent(play);
  CSoundGroup* voices = manager_->GetSoundManager()->GetVoiceGroup()->FindChildGroup("System");
  ASSERT_NE(voices, nullptr);
  ASSERT_NE(voices->FindChannel("0"), nullptr);
  EXPECT_TRUE(voices->FindChannel("0")->IsPlaying());
  // IsReflectLogVolume is not set here, so the unit's 80% applies unscaled.
  EXPECT_NEAR(voices->FindChannel("0")->GetVolume(), 0.8, 1e-6);
  EXPECT_TRUE(Cascade().empty());
}

}  // namespace
}  // namespace screentest
