#include <gtest/gtest.h>

#include "02-base/errors/CException.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "09-scene/node/DeferImageLoading.h"
#include "09-scene/node/ReplayInProgress.h"
#include "15-game/data/save/CPlayData.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

// Three labels, each step held by a wait that a replay runs through frame by frame.
constexpr const char* kThreeLabels = "*One\n@wait time=100\n*Two\n@wait time=100\n*Three\n@wait time=100\n";

CSavePosition Saved(std::int32_t version, std::int32_t message, const std::vector<std::int32_t>& labels) {
  CSavePosition position;
  position.scriptName = kAdventurePath;
  position.scriptVersion = version;
  position.messageNumber = message;
  for (std::int32_t label : labels) {
    position.AddIndexEntry(label, 0);
  }
  return position;
}

std::vector<std::int32_t> PlayLabels() {
  std::vector<std::int32_t> labels;
  for (const auto& entry : GetPlayData().GetPosition().entries) {
    if (entry->GetKind() == CSavePositionEntry::kIndex) {
      labels.push_back(static_cast<const CPositionIndexEntry&>(*entry).index);
    }
  }
  return labels;
}

class AdventureReplayTest : public AdventureViewTest {
 protected:
  // The compiled version of the page, from a first run of it.
  std::int32_t VersionOf(const std::string& page) {
    Start(page);
    const std::int32_t version = Version();
    log_.clear();
    return version;
  }
  // The screen resumes the page at the saved position: the replay runs while it activates.
  void Resume(const std::string& page, const CSavePosition& position) { Play(AdventureDataTree(page), "", &position); }
};

}  // namespace

// The replay ends only at the first step begin at or after the saved message once every recorded label was met;
// a label that differs ends it there and is recorded as the one taken.
TEST_F(AdventureReplayTest, StopsAtTheSavedStepOnceTheRecordIsUsed) {
  struct Case {
    const char* name;
    std::int32_t message;
    std::vector<std::int32_t> recorded;
    std::int32_t stopStep;
    std::vector<std::int32_t> played;
  };
  const std::vector<Case> cases = {
      {"message reached before the second label", 1, {1, 2}, 2, {1, 2}},
      // A label past the record ends the replay as a differing one does; the page then begins its step.
      {"a label past the record", 3, {1, 2}, 3, {1, 2, 3}},
      {"a differing label", 2, {2}, 1, {1}},
      {"more labels recorded than met", 1, {1, 2, 3, 4}, -1, {1, 2, 3}},
  };
  const std::int32_t version = VersionOf(kThreeLabels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    GetPlayData().GetPosition().Clear();
    Resume(kThreeLabels, Saved(version, c.message, c.recorded));
    EXPECT_FALSE(mode_->IsLoadSkip());
    if (c.stopStep >= 0) {
      EXPECT_EQ(view_->GetCurrentStep(), c.stopStep);
    } else {
      EXPECT_TRUE(view_->IsIdle());
    }
    EXPECT_EQ(PlayLabels(), c.played);
  }
}

// Index -1: nothing ends the replay but the end of the page.
TEST_F(AdventureReplayTest, WithoutASavedMessageRunsToTheEnd) {
  Start(kThreeLabels);
  CSavePosition none;
  mode_->ReplayTo(none, false);
  EXPECT_TRUE(view_->IsIdle());
  EXPECT_FALSE(mode_->IsLoadSkip());
  EXPECT_EQ(Lines("label"), (std::vector<std::string>{"label 1", "label 2", "label 3"}));
}

// During the replay the fast-forward flag and deferred image loading are on and the standard groups are muted;
// afterwards all is as before.
TEST_F(AdventureReplayTest, MutesAndFlagsDuringTheReplayOnly) {
  EnableSound();
  const std::int32_t version = VersionOf(kThreeLabels);
  CSoundManager* sound = manager_->GetSoundManager();
  ASSERT_NE(sound, nullptr);
  std::vector<std::string> seen;
  SetAdventureModeMaker([this, &seen](std::int32_t, CGameScreen& screen) {
    auto mode = std::make_unique<TracedMessageMode>(screen, log_);
    mode->stepProbe = [this, &seen](std::int32_t step) {
      const CSoundGroup* se = manager_->GetSoundManager()->GetSEGroup();
      seen.push_back(std::to_string(step) + (IsReplayInProgress() ? " replaying" : "") +
                     (IsDeferImageLoading() ? " deferring" : "") + (se != nullptr && se->GetMute() ? " muted" : ""));
    };
    mode_ = mode.get();
    return mode;
  });
  Resume(kThreeLabels, Saved(version, 2, {1, 2}));
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], "1 replaying deferring muted");
  EXPECT_FALSE(IsReplayInProgress());
  EXPECT_FALSE(IsDeferImageLoading());
  const CSoundGroup* se = manager_->GetSoundManager()->GetSEGroup();
  ASSERT_NE(se, nullptr);
  EXPECT_FALSE(se->GetMute());
}

// Mode 2 leaves no one-shot effect, no system sound and no voice of the replay behind; the music plays on.
TEST_F(AdventureReplayTest, MessageModeCleansUpTheReplaySounds) {
  EnableSound();
  const std::int32_t version = VersionOf(kThreeLabels);
  SetAdventureModeMaker([this](std::int32_t, CGameScreen& screen) {
    auto mode = std::make_unique<TracedMessageMode>(screen, log_);
    mode->stepProbe = [this](std::int32_t step) {
      if (step != 1) {
        return;
      }
      CSoundManager& sound = *manager_->GetSoundManager();
      CSoundGroup& voice = *sound.GetVoiceGroup();
      for (const char* child : {"System", "Game"}) {
        if (voice.FindChildGroup(child) == nullptr) {
          voice.CreateChildGroup(child, false, CSoundGroup::kVoice, 1.0);
        }
        voice.FindChildGroup(child)->AddChannel("1");
      }
      for (CSoundGroup* group : {sound.GetSEGroup(), sound.GetSystemGroup(), sound.GetBGMGroup()}) {
        group->AddChannel("1");
      }
    };
    mode_ = mode.get();
    return mode;
  });
  Resume(kThreeLabels, Saved(version, 2, {1, 2}));
  CSoundManager& sound = *manager_->GetSoundManager();
  EXPECT_FALSE(sound.GetSEGroup()->HasChannel("1"));
  EXPECT_FALSE(sound.GetSystemGroup()->HasChannel("1"));
  EXPECT_FALSE(sound.GetVoiceGroup()->FindChildGroup("System")->HasChannel("1"));
  EXPECT_FALSE(sound.GetVoiceGroup()->FindChildGroup("Game")->HasChannel("1"));
  EXPECT_TRUE(sound.GetBGMGroup()->HasChannel("1"));
}

// An exception inside the loop leaves with the mutes and the flags back.
TEST_F(AdventureReplayTest, AnExceptionRestoresMutesAndFlags) {
  EnableSound();
  const std::string page = "*One\n@wait time=100\n@hxm script=\"Missing.txt\"\n*Two\n";
  const std::int32_t version = VersionOf(page);
  EXPECT_THROW(Resume(page, Saved(version, 5, {1, 2})), CException_Abort);
  EXPECT_FALSE(IsReplayInProgress());
  EXPECT_FALSE(IsDeferImageLoading());
  const CSoundGroup* se = manager_->GetSoundManager()->GetSEGroup();
  ASSERT_NE(se, nullptr);
  EXPECT_FALSE(se->GetMute());
}

// A page waiting for what the replay never answers: after 10,000 frames without a step the player is told, and
// the play goes on live from there.
TEST_F(AdventureReplayTest, AStalledReplayIsReportedAndPlaysOnLive) {
  const std::string page = "*One\n@wait time=100000000\n*Two\n";
  const std::int32_t version = VersionOf(page);
  Resume(page, Saved(version, 1, {1, 2}));
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"InfiniteLoop Error 38170-1131"}));
  EXPECT_FALSE(mode_->IsLoadSkip());
  EXPECT_EQ(Lines("label"), (std::vector<std::string>{"label 1"}));
}

// The replay ends at the saved step itself: what follows in that step already plays live (its back-log line is
// written), even though nothing in the page waits.
TEST_F(AdventureReplayTest, EndsAtTheSavedStepItself) {
  const std::string page = "*One\n@log_text text=\"before\"\n*Two\n@log_text text=\"after\"\n";
  const std::int32_t version = VersionOf(page);
  GetPlayData().GetBackLog().Clear();
  Resume(page, Saved(version, 2, {1, 2}));
  std::vector<std::string> texts;
  for (const auto& entry : GetPlayData().GetBackLog().GetEntries()) {
    texts.push_back(entry->text);
  }
  EXPECT_EQ(texts, std::vector<std::string>{"after"});
  EXPECT_EQ(view_->GetCurrentStep(), 2);
}

// A page that jumps to its own label for ever passes it a million times before the endless-loop box: the play's
// position keeps at most its bound of entries of it, which a load would replay.
TEST_F(AdventureReplayTest, ALabelPassedForEverFillsThePositionOnlyToItsBound) {
  boxes_.QueueAnswer(platform::IDNO);
  EXPECT_THROW(Start("*Loop\n@jump to=\"Loop\"\n"), CException_Abort);
  EXPECT_EQ(Cascade().front().rfind("InfiniteLoop Error", 0), 0u);
  const CSavePositionEntries& entries = GetPlayData().GetPosition().entries;
  EXPECT_EQ(entries.size(), CSavePosition::kMaxEntries);
  EXPECT_EQ(PlayLabels(), std::vector<std::int32_t>(CSavePosition::kMaxEntries, 1));
}

// Mode 1 stops the one-shot sounds of the replay's effects, system sounds and voices; looping ones play on. The page
// plays its sounds through the script's own sound statements.
TEST_F(AdventureReplayTest, RunnerModeStopsTheReplaysOneShotsAndKeepsItsLoops) {
  EnableSound();
  DataTree tree = AdventureDataTree("*One\n");
  // Ten seconds of 8 kHz: far longer than the replay takes.
  tree["SE/Long.wav"] =
      Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 8)), Chunk("data", std::string(80000, '\x90'))});
  tree["Script/Page.txt"] =
      "motion Main() {\n"
      "  SoundLoad(channel = \"SE/Once\", sound = \"../SE/Long.wav\");\n"
      "  SoundPlay(to = \"SE/Once\");\n"
      "  SoundLoad(channel = \"SE/Loop\", sound = \"../SE/Long.wav\");\n"
      "  SoundPlay(to = \"SE/Loop\", repeat = true);\n"
      "  SoundLoad(channel = \"System/Once\", sound = \"../SE/Long.wav\");\n"
      "  SoundPlay(to = \"System/Once\");\n"
      "  SoundLoad(channel = \"Voice/Once\", sound = \"../SE/Long.wav\");\n"
      "  SoundPlay(to = \"Voice/Once\");\n"
      "  SoundLoad(channel = \"BGM/Once\", sound = \"../SE/Long.wav\");\n"
      "  SoundPlay(to = \"BGM/Once\");\n"
      "  wait 100;\n"
      "}\n";
  PushScreen(tree, "Script\\Page.txt", 1);
  ASSERT_NE(runner_, nullptr);
  CSoundManager& sound = *manager_->GetSoundManager();
  const struct {
    const char* name;
    CSoundGroup* group;
    const char* channel;
    bool plays;
  } cases[] = {
      {"a one-shot effect", sound.GetSEGroup(), "Once", false},
      {"a looping effect", sound.GetSEGroup(), "Loop", true},
      {"a one-shot system sound", sound.GetSystemGroup(), "Once", false},
      {"a one-shot voice", sound.GetVoiceGroup(), "Once", false},
      {"music, which the replay leaves alone", sound.GetBGMGroup(), "Once", true},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.group, nullptr) << c.name;
    const CSoundChannel* channel = c.group->FindChannel(c.channel);
    ASSERT_NE(channel, nullptr) << c.name << " " << testing::PrintToString(Cascade());
    EXPECT_TRUE(channel->IsPlaying()) << c.name;
  }
  runner_->ReplayTo(CSavePosition(), false);
  EXPECT_FALSE(runner_->IsLoadSkip());
  for (const auto& c : cases) {
    const CSoundChannel* channel = c.group->FindChannel(c.channel);
    ASSERT_NE(channel, nullptr) << c.name;
    EXPECT_EQ(channel->IsPlaying(), c.plays) << c.name;
    // The mutes of the replay are lifted.
    EXPECT_FALSE(c.group->GetMute()) << c.name;
  }
}
