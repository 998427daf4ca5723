/*
 * Runs sound statements against a sound manager on a simulated clock and checks the channels,
 * groups and waits they leave behind. Load writes a wave file, creates a channel and gives it the
 * file; Play builds a play action, and Run executes an action for a channel spec in a context that
 * hands out the same manager. Frame moves the buffers first and the tweens second, so fades are
 * checked after both have advanced. The fixture changes process-wide sound settings and resets
 * them when it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "05-script/StandInContext.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/GameClock.h"
#include "08-media/CSoundManager.h"
#include "10-action/flow/CWaitSoundAction.h"
#include "10-action/sound/CSoundCommandAction.h"
#include "10-action/sound/CSoundHandlerAction.h"
#include "10-action/sound/CSoundPathAction.h"
#include "10-action/sound/CSoundStopAction.h"
#include "10-action/sound/CSoundSyncPlayAction.h"
#include "10-action/sound/SoundChannelActions.h"
#include "10-action/sound/SoundGroupActions.h"
#include "10-action/sound/SoundModes.h"
#include "10-action/sound/SoundTweenActions.h"
#include "tests/08-media/SoundClockFixture.h"

namespace {

// A script context whose sound manager is the test's; it records how a wait leaves it.
class SoundContext final : public standin::Context {
 public:
  explicit SoundContext(CSoundManager& sound) : sound_(sound) {}
  CSoundManager* GetSoundManager() override { return &sound_; }
  // A wait suspends the script through SetActive(false) and ends through CancelWait. Counting the
  // cancels shows both that it came and that it came once.
  void SetActive(bool active) override { active_ = active; }
  void CancelWait() override { ++cancelled_; }

  bool active_ = true;
  int cancelled_ = 0;

 private:
  // Only a reference: the manager belongs to the fixture, which declares it before the context and
  // so destroys it after.
  CSoundManager& sound_;
};

class SoundActionsTest : public SoundClockFixture {
 protected:
  // config_ copies the system configuration before the body changes it, so the destructor can put
  // the old values back.
  SoundActionsTest() : config_(GetSystemConfig()), context_(manager_) {
    // Without this flag the sound statements return without doing anything, as the test near the
    // end shows.
    SoundAvailable = true;
    GetSystemConfig().IsSyncable = true;
    // Must come before the first load, because paths such as "BGM/title" only find groups that
    // exist.
    manager_.CreateStandardGroups();
    boxes_.SetEcho(false);
  }
  ~SoundActionsTest() override {
    GetSystemConfig() = config_;
    SoundAvailable = false;
    // A synchronised play sets a flag here, which would otherwise carry over into the next test.
    GetGameTimeFlags() = CGameTimeFlags();
    ResetErrorReportsForTest();
  }

  // What a sound statement does when the script reaches it.
  void Run(const std::string& channelText, std::unique_ptr<CSoundAction> action) {
    // The statement and its action are destroyed at the end of this line. Fades and tweens go on
    // afterwards, so they can't depend on the statement object.
    CSoundCommandAction(channelText, std::move(action)).Execute(context_);
  }
  // SoundLoad's two statements for a file of that many ms.
  CSoundChannel& Load(const std::string& channelText, const std::string& file, std::uint32_t ms,
                      std::int32_t overlap = kOverlapAuto, std::int32_t bufferMode = kBufferAuto) {
    // 44100 samples a second at one byte each are 44.1 bytes per ms, hence ms * 441 / 10: 500 ms
    // give 22050 bytes.
    const std::string path = WriteWave(file, 44100, 8, 1, std::string(ms * 441 / 10, '\x90'));
    // Creating the channel uses an empty spec, since the channel doesn't exist yet. Only the
    // second statement can address it by its spec.
    Run("", std::make_unique<CSoundLoadAction>(channelText));
    Run(channelText, std::make_unique<CSoundPathAction>(CPath(path), overlap, bufferMode));
    return *manager_.FindChannelBySpec(channelText);
  }
  std::unique_ptr<CSoundAction> Play(std::int32_t overlap = kOverlapAuto, std::uint32_t fade = 0, bool sync = false) {
    return std::make_unique<CSoundSyncPlayAction>(1.0, 0.0, 1.0, kRepeatAuto, overlap, sync, fade, nullptr);
  }
  // The clock moves the buffers, and AdvanceTime on the root group steps the tweens. RunFor alone,
  // as in the wait test, leaves tweens where they are.
  void Frame(std::uint32_t ms) {
    RunFor(ms);
    manager_.GetRoot().AdvanceTime(ms);
  }

  CSystemConfig config_;
  platform::ScopedHeadlessMessageBoxes boxes_;
  CSoundManager manager_;
  SoundContext context_;
};

TEST_F(SoundActionsTest, OverlapAutoKeepsPlayingMusicAndRestartsEffects) {
  CSoundChannel& music = Load("BGM/title", "title.wav", 3000);
  CSoundChannel& effect = Load("SE/hit", "hit.wav", 1000);
  EXPECT_TRUE(music.GetSound().IsStreaming());
  // Repeat is left on auto, and the group decides: the channel under BGM loops and the one under
  // SE plays once.
  Run("BGM/title,SE/hit", Play());
  EXPECT_TRUE(music.GetBuffer().IsLoop());
  EXPECT_FALSE(effect.GetBuffer().IsLoop());
  Frame(500);
  // "*" reaches both channels. With overlap auto the playing music goes on at 500 ms, while the
  // effect starts again at 0.
  Run("*", Play());
  EXPECT_EQ(music.GetBuffer().GetElapsed(), 500u);
  EXPECT_EQ(effect.GetBuffer().GetElapsed(), 0u);
  // "Replay" restarts the music too; "Continue" leaves even an effect alone.
  Frame(100);
  Run("SE/hit", Play(kOverlapContinue));
  EXPECT_EQ(effect.GetBuffer().GetElapsed(), 100u);
  Run("BGM/title", Play(kOverlapRestart));
  EXPECT_EQ(music.GetBuffer().GetElapsed(), 0u);

  // Loading the file the music holds, with overlap Auto, keeps it playing; the effect's file is loaded again.
  Frame(100);
  // The same channel object comes back and its position of 100 ms is kept, so the file wasn't
  // opened anew. For the effect the same two statements replace the sound and end its playing.
  EXPECT_EQ(&Load("BGM/title", "title.wav", 3000), &music);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.GetBuffer().GetElapsed(), 100u);
  Load("SE/hit", "hit.wav", 1000);
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(SoundActionsTest, PlayFadesInOverItsTimeAndStopFadesOut) {
  CSoundChannel& music = Load("BGM1", "one.wav", 3000);
  Run("BGM1", Play(kOverlapAuto, 0));
  EXPECT_DOUBLE_EQ(music.GetFadeFactor(), 1.0);
  // Without a fade time the play takes effect at once and leaves no action behind on the channel.
  EXPECT_EQ(music.GetAction(kSoundCategoryPlay), nullptr);
  Run("BGM1", std::make_unique<CSoundStopAction>());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.GetBuffer().IsPlaying());

  Run("BGM1", Play(kOverlapAuto, 1000));
  EXPECT_DOUBLE_EQ(music.GetFadeFactor(), 0.0);
  EXPECT_TRUE(music.GetBuffer().IsMuted());
  Frame(500);
  EXPECT_DOUBLE_EQ(music.GetFadeFactor(), 0.5);
  // The fade has only 500 ms left, but the music loops, so the longest remaining time over the
  // activities is open-ended.
  EXPECT_EQ(manager_.MaxRemaining("BGM1", kSoundActivityAll), kSoundOpenEnded);
  // A stop replaces the fade-in and fades from where it got to.
  auto stop = std::make_unique<CSoundStopAction>();
  // The stop begins at the factor reached, 0.5, and not at 1: half of its 500 ms gives 0.25. The
  // channel keeps playing until the fade has ended, and then the action is dropped.
  stop->SetFade(500, nullptr);
  Run("BGM1", std::move(stop));
  EXPECT_EQ(music.GetAction(kSoundCategoryPlay)->GetTypeCode(), kActionSoundStop);
  Frame(250);
  EXPECT_DOUBLE_EQ(music.GetFadeFactor(), 0.25);
  EXPECT_TRUE(music.IsPlaying());
  Frame(250);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(music.GetAction(kSoundCategoryPlay), nullptr);
}

TEST_F(SoundActionsTest, TweensMoveTheFactorsAndClampThem) {
  CSoundChannel& voice = Load("Voice/a", "a.wav", 500);
  // 0.8 plus a relative 0.5 would be 1.3, and the volume is held at 1.0. The relative frequency of
  // -3 further down is held at 0 in the same way.
  voice.SetVolume(0.8);
  Run("Voice/a", std::make_unique<CSoundVolumeAction>(0.5, true, 0, nullptr));
  EXPECT_DOUBLE_EQ(voice.GetVolume(), 1.0);
  Run("Voice/a", std::make_unique<CSoundPanAction>(-0.5, false, 1000, nullptr));
  // A running tween counts as an activity of its own kind, so a script can wait for the pan alone.
  // It is gone as soon as the target is reached.
  EXPECT_TRUE(manager_.IsAnyPlaying("Voice/a", kSoundActivityPan));
  EXPECT_EQ(manager_.MaxRemaining("Voice/a", kSoundActivityPan), 1000u);
  Frame(500);
  EXPECT_DOUBLE_EQ(voice.GetPan(), -0.25);
  Frame(500);
  EXPECT_DOUBLE_EQ(voice.GetPan(), -0.5);
  EXPECT_FALSE(manager_.IsAnyPlaying("Voice/a", kSoundActivityPan));
  Run("Voice/a", std::make_unique<CSoundFrequencyAction>(-3, true, 0, nullptr));
  EXPECT_DOUBLE_EQ(voice.GetFrequency(), 0.0);

  // With an empty channelSpec the volume is the master volume of the root group.
  Run("", std::make_unique<CSoundVolumeAction>(0.5, false, 100, nullptr));
  Frame(50);
  EXPECT_DOUBLE_EQ(manager_.GetRoot().GetVolume(), 0.75);
  Frame(50);
  EXPECT_DOUBLE_EQ(voice.GetGroupFactor(), 0.5);
  EXPECT_EQ(manager_.GetRoot().GetController(), nullptr);
}

TEST_F(SoundActionsTest, InstantActionsPauseSeekRepeatSwapAndClear) {
  CSoundChannel& music = Load("BGM/a", "a.wav", 4000);
  Run("BGM/a", Play());
  Frame(1000);
  Run("BGM/a", std::make_unique<CSoundPauseAction>());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.GetBuffer().IsPaused());
  // Time that passes during a pause isn't counted: the position is still 1000 after resuming.
  Frame(1000);
  Run("BGM/a", std::make_unique<CSoundResumeAction>());
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.GetBuffer().GetElapsed(), 1000u);
  Run("BGM/a", std::make_unique<CSoundSeekAction>(3000));
  EXPECT_EQ(music.GetBuffer().GetElapsed(), 3000u);
  Run("BGM/a", std::make_unique<CSoundRepeatAction>(kRepeatOnce));
  EXPECT_FALSE(music.GetBuffer().IsLoop());

  Load("BGM/b", "b.wav", 500);
  // The two channels exchange names, so the object behind music is now found as "b" and keeps
  // playing under that name. The name is given without its group.
  Run("BGM/a", std::make_unique<CSoundSwapAction>("b"));
  EXPECT_EQ(manager_.FindChannelBySpec("BGM/b"), &music);
  EXPECT_EQ(music.GetName(), "b");
  // No channel is called "c", so the swap acts as a rename and nothing is left under "b".
  Run("BGM/b", std::make_unique<CSoundSwapAction>("c"));
  EXPECT_EQ(manager_.FindChannelBySpec("BGM/c"), &music);
  EXPECT_EQ(manager_.FindChannelBySpec("BGM/b"), nullptr);
  // The pattern removes both channels. The reference music isn't used after this.
  Run("BGM*", std::make_unique<CSoundClearAction>());
  EXPECT_EQ(manager_.FindChannelBySpec("BGM/a"), nullptr);
  EXPECT_EQ(manager_.FindChannelBySpec("BGM/c"), nullptr);
  // A seek on a stopped channel is where its next play starts.
  CSoundChannel& effect = Load("SE1", "e.wav", 3000);
  Run("SE1", std::make_unique<CSoundSeekAction>(2000));
  EXPECT_FALSE(effect.IsPlaying());
  Run("SE1", Play());
  EXPECT_EQ(effect.GetBuffer().GetElapsed(), 2000u);
}

TEST_F(SoundActionsTest, GroupsAndChannelsAreBuiltAlongTheirPaths) {
  Run("", std::make_unique<CSoundCreateGroupAction>("BGM/sub", 0.5));
  CSoundGroup* sub = manager_.GetBGMGroup()->FindChildGroup("sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_DOUBLE_EQ(sub->GetVolume(), 0.5);
  Run("", std::make_unique<CSoundLoadAction>("BGM/sub/x"));
  EXPECT_NE(sub->FindChannel("x"), nullptr);
  // A spec without a slash splits into the group prefix and the name: "SE7" is channel "7" of the
  // SE group.
  Run("", std::make_unique<CSoundLoadAction>("SE7"));
  EXPECT_NE(manager_.GetSEGroup()->FindChannel("7"), nullptr);
  // In order: a group missing along the path, a pattern where one name is needed, an unknown top
  // group, and a group name already in use. The last row relies on "BGM/sub" having been created
  // above.
  const struct {
    std::unique_ptr<CSoundAction> action;
    int fileId;
    int line;
  } failures[] = {{std::make_unique<CSoundLoadAction>("BGM/none/x"), 20574, 250},
                  {std::make_unique<CSoundLoadAction>("*"), 20574, 240},
                  {std::make_unique<CSoundCreateGroupAction>("Music/x", 1.0), 20574, 280},
                  {std::make_unique<CSoundCreateGroupAction>("BGM/sub", 1.0), 20576, 804}};
  for (const auto& f : failures) {
    // Run takes ownership and the table is const, so each round passes a copy.
    EXPECT_THROW(Run("", f.action->Copy()), CException_Abort);
    EXPECT_EQ(boxes_.Boxes().back().title, "Internal Error");
    EXPECT_EQ(boxes_.Boxes().back().sourceFileId, f.fileId);
    EXPECT_EQ(boxes_.Boxes().back().line, f.line);
    // Clears the report state so that the next failure brings up a message of its own.
    ResetErrorReportsForTest();
  }
}

TEST_F(SoundActionsTest, WaitSoundHoldsTheScriptWhileAChannelPlays) {
  CSoundChannel& effect = Load("SE1", "e.wav", 1000);
  Run("SE1", Play());
  CWaitSoundAction wait("SE*", kSoundActivityPlay);
  wait.Start(context_);
  EXPECT_FALSE(context_.active_);
  EXPECT_EQ(context_.cancelled_, 0);
  // The effect doesn't loop and has a known length, yet the wait reports an open end while the
  // channel plays.
  EXPECT_EQ(wait.GetRestTime(), kSoundOpenEnded);
  RunFor(990);
  // Stepping by 0 ms shows that the wait ends on the channel's state and not on time it has
  // counted itself: at 990 ms it holds, at 1000 ms it lets go.
  wait.Step(0);
  EXPECT_EQ(context_.cancelled_, 0);
  RunFor(10);
  EXPECT_FALSE(effect.GetBuffer().IsPlaying());
  wait.Step(0);
  EXPECT_EQ(context_.cancelled_, 1);
  EXPECT_EQ(wait.GetRestTime(), 0u);
}

TEST_F(SoundActionsTest, UnsyncEndsTheSynchronisedClock) {
  CSoundChannel& music = Load("BGM/title", "title.wav", 3000);
  // A synchronised play sets the global flag and also stops the buffer from skipping work while
  // muted. Unsync has to undo both.
  Run("BGM/title", Play(kOverlapAuto, 0, true));
  EXPECT_TRUE(GetGameTimeFlags().soundSync);
  EXPECT_FALSE(music.GetBuffer().GetSkipWhenMuted());
  CSoundUnsyncAction().Execute(context_);
  EXPECT_FALSE(GetGameTimeFlags().soundSync);
  EXPECT_TRUE(music.GetBuffer().GetSkipWhenMuted());
}

TEST_F(SoundActionsTest, AHandlerSoundOpensAheadIntoAChannelOfItsOwn) {
  CSoundChannel& old = Load("SE1", "old.wav", 500);
  old.SetLoadVolume(0.5);
  const std::string file = WriteWave("new.wav", 44100, 8, 1, std::string(4410, '\x90'));
  const CSoundCommandAction statement("SE1",
                                      std::make_unique<CSoundPathAction>(CPath(file), kOverlapAuto, kBufferAuto));
  // The loading copy replaces the path action with a handler that opens the file ahead, so the
  // later Execute needn't load it.
  std::unique_ptr<CAction> copy = static_cast<const IActionWrapper&>(statement).MakeLoadingCopy();
  auto* loading = dynamic_cast<CSoundCommandAction*>(copy.get());
  ASSERT_NE(loading, nullptr);
  auto& handler = static_cast<CSoundHandlerAction&>(loading->GetSoundAction());
  EXPECT_EQ(handler.GetTypeCode(), kActionSoundHandler);
  EXPECT_EQ(handler.PollLoad(), 0);
  EXPECT_TRUE(handler.HasPreloadedChannel());
  // Puts the preloaded channel in place of the one named "1". The manager then returns a different
  // object under the same name, and the handler has nothing preloaded left.
  loading->Execute(context_);
  CSoundChannel* now = manager_.FindChannelBySpec("SE1");
  // Compares addresses only; the replaced channel isn't read again.
  EXPECT_NE(now, &old);
  EXPECT_TRUE(now->GetSound().GetPath().Equals(CPath(file)));
  EXPECT_EQ(now->GetName(), "1");
  EXPECT_FALSE(handler.HasPreloadedChannel());
  // Without a preload the file is loaded into the channel, its load volume left as it was.
  now->SetLoadVolume(0.5);
  const CSoundCommandAction again("SE1", std::make_unique<CSoundHandlerAction>(CPath(file), kOverlapRestart));
  again.Execute(context_);
  EXPECT_EQ(manager_.FindChannelBySpec("SE1"), now);
  EXPECT_DOUBLE_EQ(now->GetLoadVolume(), 0.5);
  // A statement with no file to load has no loading copy, so callers must expect null.
  EXPECT_EQ(CSoundCommandAction("SE1", std::make_unique<CSoundClearAction>()).MakeLoadingCopy(), nullptr);
}

TEST_F(SoundActionsTest, WithoutSoundOutputStatementsDoNothing) {
  SoundAvailable = false;
  Run("", std::make_unique<CSoundLoadAction>("SE1"));
  // Switched back on before the lookup, so the null result shows that the channel was never
  // created.
  SoundAvailable = true;
  EXPECT_EQ(manager_.FindChannelBySpec("SE1"), nullptr);
}

TEST_F(SoundActionsTest, BindCarriesTheParametersThroughAStream) {
  CSoundSyncPlayAction play(0.5, -0.25, 0.75, kRepeatLoop, kOverlapContinue, true, 300, nullptr);
  CBinaryStream out(true);
  play.Bind(out);
  // Three doubles, two 32-bit integers and one flag byte make 33 bytes. The fade time isn't among
  // them, so 300 comes back as time=0 below.
  EXPECT_EQ(out.GetData().size(), 3 * 8 + 2 * 4 + 1u);
  // Built with zeros, so the values described after Bind must come from the stream.
  CSoundSyncPlayAction read(0, 0, 0, 0, 0, false, 0, nullptr);
  CBinaryStream in(false, &out.GetData());
  read.Bind(in);
  EXPECT_EQ(read.DescribeFields(), "volume=0.5 pan=-0.25 frequency=0.75 repeat=2 overlap=2 sync time=0 Linear");

  // A tween does write its duration, unlike the play action: 1000 comes back after reading.
  CSoundVolumeAction volume(0.25, true, 1000, nullptr);
  CBinaryStream tweenOut(true);
  volume.Bind(tweenOut);
  CSoundVolumeAction tweenRead(0, false, 0, nullptr);
  CBinaryStream tweenIn(false, &tweenOut.GetData());
  tweenRead.Bind(tweenIn);
  EXPECT_EQ(tweenRead.DescribeFields(), "0.25 relative time=1000 Linear");
}

}  // namespace
