/*
 * Checks the channel and group layer of the sound manager: parsing of channel specifications,
 * volume and pan conversion, path selection, mute and volume inheritance, queries, synchronised
 * play and reloading. The tests build channels from generated files in the four standard groups
 * and act through the channel, its group or the manager, then look at the buffer at the bottom to
 * see what arrived. Two kinds of time are involved: RunFor moves the device clock and so the
 * playing sounds, while AdvanceTime moves controllers and the retrigger interval. Error paths are
 * pinned by the title, source file id and line of the message box they raise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "01-platform/WindowMessages.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/GameClock.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/SoundChannelSpec.h"
#include "08-media/channel/SoundLaws.h"
#include "10-action/sound/CSoundAction.h"
#include "tests/08-media/SoundClockFixture.h"

namespace {

// A volume controller that runs for a fixed time and records where it was started.
class CountdownAction final : public CSoundAction {
 public:
  // The list is borrowed, not owned, and must exist whenever a copy is begun. Without one, starts
  // go unrecorded.
  explicit CountdownAction(std::uint32_t ms, std::vector<std::string>* starts = nullptr) : rest_(ms), starts_(starts) {}
  int GetCategory() const override { return kSoundCategoryVolume; }
  int GetTypeCode() const override { return kActionSoundVolume; }
  // A copy counts down its own rest_ but shares the starts list, so one list collects the starts
  // of all copies.
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CountdownAction>(*this); }
  void BeginOnChannel(CSoundChannel& channel) override { Record("channel " + channel.GetFullPath()); }
  void BeginOnGroup(CSoundGroup& group) override { Record("group " + group.GetPath()); }
  // True means there is time left; false on the step that uses up the rest.
  bool StepOnChannel(CSoundChannel&, std::uint32_t ms) override { return Advance(ms); }
  bool StepOnGroup(CSoundGroup&, std::uint32_t ms) override { return Advance(ms); }
  std::uint32_t GetRestTime() const override { return rest_; }

 private:
  void Record(const std::string& what) {
    if (starts_ != nullptr) {
      starts_->push_back(what);
    }
  }
  bool Advance(std::uint32_t ms) {
    // Stops at 0, since the unsigned subtraction would wrap if a step were longer than the rest.
    // From 500, a step of 200 leaves 300 and another of 300 leaves 0.
    rest_ = ms >= rest_ ? 0 : rest_ - ms;
    return rest_ > 0;
  }
  std::uint32_t rest_;
  std::vector<std::string>* starts_;
};

class SoundChannelTest : public SoundClockFixture {
 protected:
  // The settings are global, so they are copied before the body overwrites them. All groups are
  // then switched on at full volume, which gives the tests a known start before the groups are
  // created.
  SoundChannelTest() : config_(GetSystemConfig()) {
    SoundAvailable = true;
    CSystemConfig& config = GetSystemConfig();
    config.IsPlaySE = config.IsPlayBGM = config.IsPlayVoice = config.IsPlaySystem = true;
    config.SEVolume = config.BGMVolume = config.VoiceVolume = config.SystemVolume = 100;
    config.IsAutoMute = true;
    config.IsSyncable = true;
    manager_.CreateStandardGroups();
    boxes_.SetEcho(false);
  }
  // Puts back the global state a test may have changed, including the frame clock flags set by
  // synchronised play, so that the next test does not inherit it. The manager still exists while
  // this body runs.
  ~SoundChannelTest() override {
    GetSystemConfig() = config_;
    SoundAvailable = false;
    GetGameTimeFlags() = CGameTimeFlags();
    ResetErrorReportsForTest();
  }

  // The result is dereferenced unchecked, so the name must be that of an existing group directly
  // under the root.
  CSoundGroup& Group(const char* name) { return *manager_.GetRoot().FindChildGroup(name); }
  // A loaded channel of the group, from a file of that many ms.
  CSoundChannel& Loaded(const char* group, const std::string& name, std::uint32_t ms) {
    // Group and name together form the file name, so BGM/1 and SE/1 do not overwrite each other's
    // file. One byte is one frame, rounded down: 1999 ms gives 88155 bytes.
    Group(group).LoadChannel(
        name, CPath(WriteWave(std::string(group) + name + ".wav", 44100, 8, 1, std::string(ms * 441 / 10, '\x90'))));
    return *Group(group).FindChannel(name);
  }

  // Declared before the manager, so the copy is taken first.
  CSystemConfig config_;
  platform::ScopedHeadlessMessageBoxes boxes_;
  // Declared last, so it is destroyed before the message boxes, and before the sound user and test
  // clock of the base class.
  CSoundManager manager_;
};

TEST_F(SoundChannelTest, SpecificationsNameAGroupAndAPath) {
  const struct {
    const char* text;
    int code;
    const char* path;
  } cases[] = {{"*", 1, "*"},        {"BGM/title", 3, "title"}, {"SE/a/b", 2, "a/b"}, {"Voice/", 4, ""},
               {"System/x", 5, "x"}, {"BGM*", 3, "*"},          {"SE*", 2, "*"},      {"VOICE*", 4, "*"},
               {"SYSTEM*", 5, "*"},  {"BGM2", 3, "2"},          {"SE10", 2, "10"},    {"VOICE3", 4, "3"},
               {"SYSTEM0", 5, "0"}};
  // Two notations are covered: a group name, a slash and a path, or a group prefix directly
  // followed by a number or a star. In the second, Voice and System are written in capitals, and
  // the number itself becomes the path, as "2" in "BGM2".
  for (const auto& c : cases) {
    const CSoundChannelSpec parsed = ParseSoundChannelSpec(c.text);
    EXPECT_EQ(parsed.groupCode, c.code) << c.text;
    EXPECT_EQ(parsed.channelPath, c.path) << c.text;
  }
  const struct {
    const char* text;
    int line;
  } failures[] = {{"bgm/title", 368}, {"BGMx", 339},     {"BGM", 339}, {"SE*x", 347},
                  {"VOICE/a", 355},   {"SYSTEM-1", 363}, {"", 368}};
  for (const auto& f : failures) {
    EXPECT_THROW(ParseSoundChannelSpec(f.text), CException_Abort) << f.text;
    // Must be fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(boxes_.Boxes().empty());
    EXPECT_EQ(boxes_.Boxes().back().title, "Internal Error");
    EXPECT_EQ(boxes_.Boxes().back().sourceFileId, 20578);
    EXPECT_EQ(boxes_.Boxes().back().line, f.line) << f.text;
    ResetErrorReportsForTest();
  }
}

TEST_F(SoundChannelTest, FactorsBecomeHundredthsOfADecibel) {
  const struct {
    double factor;
    int volume;
  } volumes[] = {{1, 0}, {0.5, -602}, {0.1, -2000}, {0.00002, -9397}, {0.00001, -10000}, {0, -10000}, {2, 602}};
  // The volume is 2000 * log10(factor) cut towards zero: 0.00002 gives -9397.9 and so -9397.
  // Factors from 0.00001 down to 0 end at the floor of -10000, while a factor above 1 is not
  // capped here.
  for (const auto& v : volumes) {
    EXPECT_EQ(FactorToDirectSoundVolume(v.factor), v.volume) << v.factor;
  }
  const struct {
    double pan;
    int result;
  } pans[] = {{0, 0}, {0.5, 602}, {-0.5, -602}, {1, 10000}, {-1, -10000}, {0.999995, 10000}, {NAN, 10000}};
  // The size is the attenuation of 1 - |pan| and the sign is that of the pan: 0.5 leaves 0.5,
  // hence 602. For 0.999995 the rest of 0.000005 would give about 10602, which is held at 10000.
  for (const auto& p : pans) {
    EXPECT_EQ(PanToDirectSoundPan(p.pan), p.result) << p.pan;
  }
}

TEST_F(SoundChannelTest, ForEachVisitsTheMembersAPathListSelects) {
  CSoundGroup& bgm = Group("BGM");
  bgm.AddChannel("title");
  bgm.AddChannel("theme");
  bgm.AddChannel("x");
  CSoundGroup& sub = bgm.CreateChildGroup("sub", false, 0, 1.0);
  sub.AddChannel("a");
  Group("SE").AddChannel("x");
  // The child group takes its type code from BGM, and paths leave out the root.
  EXPECT_EQ(sub.GetTypeCode(), CSoundGroup::kBGM);
  EXPECT_EQ(sub.GetPath(), "BGM/sub");
  EXPECT_EQ(sub.FindChannel("a")->GetFullPath(), "BGM/sub/a");

  // Writes each visited member as g: or c: with its name, and in brackets the part of the path
  // still to be resolved. Returning 0 lets the walk go on.
  auto visit = [&bgm](const std::string& list) {
    std::string seen;
    bgm.ForEach(list, [&seen](CSoundTarget& target, const std::string& name, const std::string& rest) {
      seen += (target.IsGroup() ? "g:" : "c:") + name + (rest.empty() ? "" : "[" + rest + "]") + " ";
      return 0;
    });
    return seen;
  };
  // Child groups come before channels, and channels in name order, not in the order they were
  // added.
  EXPECT_EQ(visit("*"), "g:sub c:theme c:title c:x ");
  EXPECT_EQ(visit("title"), "c:title ");
  EXPECT_EQ(visit("t*"), "c:theme c:title ");
  // ForEach does not descend by itself: it hands the visitor the group and the remaining path.
  EXPECT_EQ(visit("sub/*"), "g:sub[*] ");
  // The order is that of the members, not of the list. Spaces after a comma are ignored and a name
  // that matches nothing is passed over.
  EXPECT_EQ(visit("x, title,missing"), "c:title c:x ");
  EXPECT_EQ(visit("../SE/x"), "g:..[SE/x] ");
  EXPECT_EQ(visit(".,"), "g:. ");

  std::vector<std::string> starts;
  CountdownAction fade(500, &starts);
  // The pieces of the list are worked through in turn, and ".." climbs from BGM to the root before
  // going down to SE. The recorded names are the full paths of the channels reached, not the way
  // taken.
  manager_.AttachActionBySpec("BGM/sub/*,BGM/../SE/x,BGM/t*", fade);
  EXPECT_EQ(starts,
            (std::vector<std::string>{"channel BGM/sub/a", "channel SE/x", "channel BGM/theme", "channel BGM/title"}));
  // A visitor that answers -1 ends the walk.
  int visits = 0;
  EXPECT_EQ(bgm.ForEach("*", [&visits](CSoundTarget&, const std::string&, const std::string&) { return ++visits, -1; }),
            -1);
  EXPECT_EQ(visits, 1);
}

TEST_F(SoundChannelTest, TheVolumeChainMultipliesFactorsAndMutesWhatFallsSilent) {
  CSoundChannel& channel = Loaded("Voice", "1", 500);
  CSoundBuffer& buffer = channel.GetBuffer();
  // Volume 0 is full level, as it counts hundredths of a decibel of attenuation.
  EXPECT_EQ(buffer.GetVolume(), 0);
  channel.SetVolume(0.5);
  EXPECT_EQ(buffer.GetVolume(), -602);
  channel.SetLoadVolume(0.5);
  // 0.5 * 0.5 = 0.25 gives -1204, and the root's 0.5 below makes it 0.125 and -1806.
  EXPECT_EQ(buffer.GetVolume(), -1204);
  manager_.GetRoot().SetVolume(0.5);
  EXPECT_DOUBLE_EQ(channel.GetGroupFactor(), 0.5);
  EXPECT_EQ(buffer.GetVolume(), -1806);
  EXPECT_FALSE(buffer.IsMuted());
  channel.SetFadeFactor(0.00001);
  EXPECT_TRUE(buffer.IsMuted());
  // The product is now far below 0.00001, so the buffer is at the floor and muted. The other
  // factors are kept, which is why -1806 returns later.
  EXPECT_EQ(buffer.GetVolume(), -10000);
  channel.SetFadeFactor(1);
  EXPECT_FALSE(buffer.IsMuted());
  Group("Voice").SetVolume(0);
  EXPECT_TRUE(buffer.IsMuted());
  Group("Voice").SetVolume(1);
  EXPECT_EQ(buffer.GetVolume(), -1806);
  // Values are clamped; a group's mute reaches the channels of its child groups.
  channel.SetVolume(7);
  EXPECT_DOUBLE_EQ(channel.GetVolume(), 1);
  CSoundGroup& inner = Group("Voice").CreateChildGroup("inner", false, 0, 1.0);
  inner.AddChannel("2");
  Group("Voice").SetMute(true);
  EXPECT_TRUE(buffer.IsMuted());
  EXPECT_TRUE(inner.FindChannel("2")->GetMute());
  Group("Voice").SetMute(false);
  EXPECT_FALSE(buffer.IsMuted());
}

TEST_F(SoundChannelTest, AChannelIsNotStartedTwiceWithinTheRetriggerInterval) {
  CSoundChannel& channel = Loaded("SE", "1", 500);
  CSoundGroup& se = Group("SE");
  se.PlayChannel("1", false, 0.5, 0, 1);
  EXPECT_TRUE(channel.IsPlaying());
  // Stopped first, so that the refusal below can only come from the interval and not from a sound
  // still playing.
  channel.Stop();
  se.PlayChannel("1", true, 0.25, 0.5, 1);
  EXPECT_FALSE(channel.IsPlaying());
  // A refused start changes nothing: volume and loop keep the values of the first call.
  EXPECT_DOUBLE_EQ(channel.GetVolume(), 0.5);
  EXPECT_FALSE(channel.GetBuffer().IsLoop());
  se.AdvanceTime(16);
  se.PlayChannel("1", true, 0.25, 0.5, 1);
  EXPECT_FALSE(channel.IsPlaying());
  // 16 ms after the first start is still too early, 17 ms is enough. The refused attempts in
  // between do not begin the interval anew.
  se.AdvanceTime(1);
  se.PlayChannel("1", true, 0.25, 0.5, 1);
  EXPECT_TRUE(channel.IsPlaying());
  EXPECT_DOUBLE_EQ(channel.GetVolume(), 0.25);
  EXPECT_TRUE(channel.GetBuffer().IsLoop());
  EXPECT_THROW(se.PlayChannel("missing", false, 1, 0, 1), CException_Abort);
  EXPECT_EQ(boxes_.Boxes().back().title, "Sound Error");
  EXPECT_EQ(boxes_.Boxes().back().line, 586);
}

TEST_F(SoundChannelTest, QueriesAskTheSelectedChannelsAndGroups) {
  CSoundChannel& music = Loaded("BGM", "1", 3000);
  Loaded("SE", "1", 500);
  EXPECT_FALSE(manager_.IsAnyPlaying("*", kSoundActivityPlay));
  music.Play(false);
  EXPECT_TRUE(manager_.IsAnyPlaying("*", kSoundActivityPlay));
  EXPECT_TRUE(manager_.IsAnyPlaying("SE1,BGM1", kSoundActivityAll));
  EXPECT_FALSE(manager_.IsAnyPlaying("SE*", kSoundActivityAll));
  // A playing sound counts as open-ended, even though this file lasts 3 s; asked for volume
  // controllers alone, the same group has nothing left to wait for.
  EXPECT_EQ(manager_.MaxRemaining("*", kSoundActivityAll), kSoundOpenEnded);
  EXPECT_EQ(manager_.MaxRemaining("BGM*", kSoundActivityVolume), 0u);
  EXPECT_EQ(manager_.GetPlayingPosition("BGM/1"), 0u);
  RunFor(1000);
  EXPECT_EQ(manager_.GetPlayingPosition("BGM/1"), 1000u);
  // A channel that is not playing has no position, which differs from the 0 of one that has just
  // started.
  EXPECT_EQ(manager_.GetPlayingPosition("SE/1"), std::nullopt);

  // A fade on a member of an idle group.
  music.Stop();
  CountdownAction fade(500);
  manager_.AttachActionBySpec("SE1", fade);
  EXPECT_EQ(Group("SE").GetRemaining(kSoundActivityAll), 500u);
  EXPECT_TRUE(Group("SE").IsActive(kSoundActivityVolume));
  EXPECT_FALSE(Group("SE").IsActive(kSoundActivityPan));
  // Controllers move only with AdvanceTime, so 500 - 200 = 300 ms remain here; the next step uses
  // them up and the channel is idle again.
  manager_.GetRoot().AdvanceTime(200);
  EXPECT_EQ(manager_.MaxRemaining("SE/1", kSoundActivityVolume), 300u);
  manager_.GetRoot().AdvanceTime(300);
  EXPECT_FALSE(manager_.IsAnyPlaying("*", kSoundActivityAll));
  // An empty channelSpec gives the action to the root, whose controller counts for the root only.
  manager_.AttachActionBySpec("", fade);
  // The full 500 ms again, although the earlier attachment ran out: what is attached is a copy,
  // and fade itself never counts down.
  EXPECT_EQ(manager_.GetRoot().GetRemaining(kSoundActivityAll), 500u);

  const struct {
    int kind;
    int fileId;
    int line;
  } bad[] = {{0, 20572, 554}, {6, 20572, 554}};
  for (const auto& b : bad) {
    EXPECT_THROW(manager_.IsAnyPlaying("SE1", b.kind), CException_Abort);
    EXPECT_EQ(boxes_.Boxes().back().sourceFileId, b.fileId);
    EXPECT_EQ(boxes_.Boxes().back().line, b.line);
    ResetErrorReportsForTest();
  }
  // A group asked directly makes its own check of the kind, with another line than the manager's.
  EXPECT_THROW(Group("System").GetRemaining(7), CException_Abort);
  EXPECT_EQ(boxes_.Boxes().back().line, 909);
}

TEST_F(SoundChannelTest, TheWindowAndTheSettingsMuteAndSetTheStandardGroups) {
  CSystemConfig& config = GetSystemConfig();
  config.IsPlayBGM = false;
  // One digit for each group, 1 for muted, in the order SE, BGM, Voice, System.
  auto mutes = [this] {
    std::string m;
    for (const char* name : {"SE", "BGM", "Voice", "System"}) {
      m += Group(name).GetMute() ? '1' : '0';
    }
    return m;
  };
  using platform::WM_ACTIVATE;
  // The low word of wParam is 0 when the window is deactivated, 1 or 2 when it is activated; a
  // nonzero high word means it is minimised.
  manager_.HandleMessage(nullptr, WM_ACTIVATE, 0, 0);
  EXPECT_EQ(mutes(), "1111");
  manager_.HandleMessage(nullptr, WM_ACTIVATE, 2, 0);
  // Activation lifts only the window's mute: BGM stays muted because its setting is off.
  EXPECT_EQ(mutes(), "0100");
  manager_.HandleMessage(nullptr, WM_ACTIVATE, 0x10001, 0);  // activated while minimised
  EXPECT_EQ(mutes(), "1111");
  manager_.HandleMessage(nullptr, WM_ACTIVATE, 1, 0);
  EXPECT_EQ(mutes(), "0100");
  config.IsAutoMute = false;
  manager_.HandleMessage(nullptr, WM_ACTIVATE, 0, 0);
  EXPECT_EQ(mutes(), "0100");

  // Mute codes 0x401..0x404 and volume codes 0x405..0x408 name SE, Voice, BGM, System in this order.
  const struct {
    int code;
    long value;
    const char* mutes;
  } switches[] = {{0x401, 0, "1100"}, {0x402, 0, "1110"}, {0x403, 1, "1010"}, {0x404, 0, "1011"}, {0x401, 1, "0011"}};
  // The rows build on each other from "0100". Value 0 mutes and 1 unmutes, so 0x403 with 1 turns
  // "1110" into "1010". The digits follow the helper's order, where BGM stands before Voice.
  for (const auto& s : switches) {
    EXPECT_EQ(manager_.HandleMessage(nullptr, kMsgConfigChanged, s.code, s.value), 0);
    EXPECT_EQ(mutes(), s.mutes) << std::hex << s.code;
  }
  const struct {
    int code;
    const char* group;
  } volumes[] = {{0x405, "SE"}, {0x406, "Voice"}, {0x407, "BGM"}, {0x408, "System"}};
  for (const auto& v : volumes) {
    manager_.HandleMessage(nullptr, kMsgConfigChanged, v.code, 40);
    // The message carries a percentage, the group holds a factor.
    EXPECT_DOUBLE_EQ(Group(v.group).GetVolume(), 0.4) << v.group;
  }
}

TEST_F(SoundChannelTest, ASynchronisedChannelDrivesTheFrameClockUntilItStops) {
  CSoundChannel& music = Loaded("BGM", "title", 3000);
  music.Play(true);
  CGameTimeFlags& flags = GetGameTimeFlags();
  EXPECT_TRUE(flags.soundSync);
  EXPECT_EQ(flags.syncChannel, "BGM/title");
  // While it drives the frame clock the buffer may not skip its voice when muted; Stop allows it
  // again.
  EXPECT_FALSE(music.GetBuffer().GetSkipWhenMuted());
  music.Stop();
  EXPECT_FALSE(flags.soundSync);
  EXPECT_TRUE(music.GetBuffer().GetSkipWhenMuted());

  // Without "IsSyncable" a synchronised play is an ordinary one; with it a sound below 2 s is refused.
  GetSystemConfig().IsSyncable = false;
  music.Play(true);
  EXPECT_FALSE(flags.soundSync);
  music.Stop();
  GetSystemConfig().IsSyncable = true;
  // One millisecond below the limit of 2 s.
  CSoundChannel& effect = Loaded("SE", "1", 1999);
  EXPECT_THROW(effect.Play(true), CException_Abort);
  EXPECT_EQ(boxes_.Boxes().back().title, "Sound Error");
  EXPECT_EQ(boxes_.Boxes().back().sourceFileId, 20572);
  EXPECT_EQ(boxes_.Boxes().back().line, 242);
}

TEST_F(SoundChannelTest, ReloadingTheFileAChannelHoldsOnlyStopsAndResetsIt) {
  CSoundChannel& effect = Loaded("SE", "1", 500);
  effect.SetVolume(0.5);
  effect.SetLoadVolume(0.5);
  effect.SetPan(0.5);
  effect.Play(false);
  // Copied, so that the argument does not refer into the sound that Load is working on.
  const CPath path = effect.GetSound().GetPath();
  CSoundBuffer* buffer = &effect.GetBuffer();
  EXPECT_EQ(effect.Load(path, false), 0);
  // The same buffer object shows that the file was not opened again. Volume and pan go back to 1
  // and 0, while the load volume stays at 0.5.
  EXPECT_EQ(&effect.GetBuffer(), buffer);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_DOUBLE_EQ(effect.GetVolume(), 1);
  EXPECT_DOUBLE_EQ(effect.GetPan(), 0);
  EXPECT_DOUBLE_EQ(effect.GetLoadVolume(), 0.5);

  // Loading another file that cannot be opened: the box, then an empty channel.
  // (Going on stops further load-error boxes, so the group's own report stays silent.)
  boxes_.QueueAnswer(platform::IDYES);
  Group("SE").LoadChannel("1", CPath(temp_.Engine() + "missing.wav"));
  EXPECT_FALSE(effect.GetSound().IsLoaded());
  EXPECT_FALSE(effect.GetBuffer().IsOpen());
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
  EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 10177);
  EXPECT_EQ(boxes_.Boxes()[0].line, 102);
}

}  // namespace
