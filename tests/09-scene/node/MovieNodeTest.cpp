// Movie nodes: opening with the music settings, playing on entering the stage, frame changes (also under a mirrored
// cross-fade), the remaining time, and the window's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "01-platform/Clock.h"
#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CDecorRef.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CMovieNode.h"
#include "10-action/transition/CTransitAction.h"
#include "support/TempFolder.h"
#include "tests/08-media/MovieFixtures.h"

namespace {

// A stage stand-in that keeps the listeners nodes register.
class ListeningHost : public scenetest::Host {
 public:
  // The second argument is ignored, so listeners stand in the order in which they registered.
  void AddMessageListener(CMessageListener* listener, int) override { listeners.push_back(listener); }
  void RemoveMessageListener(CMessageListener* listener) override {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
  }
  void Send(std::uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam = 0) {
    // Walks a copy of the list, because a listener may unregister while it handles the message,
    // and that would invalidate the iterators. Each handler has to answer 0.
    for (CMessageListener* listener : std::vector<CMessageListener*>(listeners)) {
      EXPECT_EQ(listener->HandleMessage(nullptr, message, wParam, lParam), 0);
    }
  }
  std::vector<CMessageListener*> listeners;
};

// Runs a movie node on a hand-driven clock, so that playing positions are exact. The clock source,
// the system configuration and SoundAvailable are global: the first two are put back after each
// test, and SoundAvailable is left false.
class MovieNodeTest : public testing::Test {
 protected:
  MovieNodeTest() : previousClock_(platform::SetClockSource(&clock_)), config_(GetSystemConfig()) {
    SoundAvailable = true;
  }
  ~MovieNodeTest() override {
    // The node goes first, while the test clock is still the installed source. Members are
    // destroyed after this body, which would be too late.
    node_.reset();
    GetSystemConfig() = config_;
    SoundAvailable = false;
    platform::SetClockSource(previousClock_);
  }

  // A movie node on the stand-in stage, reset (opened) but not entered.
  CMovieNode& Make(const std::string& bytes, bool repeat = false, bool audio = true) {
    temp_.Write("m.avi", bytes);
    // A second call destroys the node of the first one, so a reference from an earlier Make is
    // dead from here.
    node_ = std::make_unique<CMovieNode>(0, 0, 0, 1, 0);
    node_->SetMoviePath(CPath(temp_.Engine() + "m.avi"));
    node_->SetRepeat(repeat);
    node_->SetAudio(audio);
    node_->SetStage(&host_);
    // Reset opens the movie, so the path, the flags and the stage have to be set before it.
    node_->Reset();
    return *node_;
  }
  static std::string WithSound(int frames) {
    AviSound sound;
    sound.data = Ramp(1600 * static_cast<std::size_t>(frames));
    return AviMovie(2, 2, 10, 1, frames, &sound);
  }

  platform::ManualClock clock_{0};
  platform::IClockSource* previousClock_;
  CSystemConfig config_;
  TempFolder temp_;
  ListeningHost host_;
  std::unique_ptr<CMovieNode> node_;
};

// The expected values follow 2000 * log10(percent / 100): 50 gives -602.06, cut to -602, and 10
// gives -2000. The logarithm has no value at 0, which maps to the floor of -10000.
TEST(MovieNodeVolumeTest, MusicVolumeSettingBecomesHundredthsOfADecibel) {
  const struct {
    int percent;
    int volume;
  } cases[] = {{100, 0}, {50, -602}, {10, -2000}, {0, -10000}};
  for (const auto& c : cases) {
    EXPECT_EQ(CMovieNode::VolumeForSetting(c.percent), c.volume) << c.percent;
  }
}

TEST_F(MovieNodeTest, PlaysFromEnteringTheStageAndMarksNewFrames) {
  // At 10 frames a second, each of the 100 frames lasts 100 ms and the whole movie 10 000 ms.
  CMovieNode& node = Make(AviMovie(4, 2, 10, 1, 100));
  EXPECT_EQ(node.GetTypeCode(), 1002);
  EXPECT_TRUE(node.IsOpened());
  EXPECT_EQ(host_.listeners.size(), 1u);
  EXPECT_FALSE(node.IsVisibleUnder(CTransform2D()));
  std::int32_t w = 0, h = 0;
  node.GetSize(&w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);

  node.OnEnter(0);
  EXPECT_TRUE(node.IsPlaying());
  node.ClearDirty();
  node.UpdateActions(0);
  EXPECT_TRUE(node.IsChanged());
  node.Prepare(CTransform2D());
  ASSERT_NE(node.GetImage(), nullptr);
  EXPECT_EQ(node.GetImage()->Row(1)[3] & 0xFFFFFF, AviFrameColour(0, 3, 1));

  // The same frame again changes nothing.
  node.ClearDirty();
  clock_.Advance(50);
  node.UpdateActions(50);
  EXPECT_FALSE(node.IsChanged());
  // 50 + 2450 = 2500 ms, which is frame 25. At 50 ms the movie was still within frame 0.
  clock_.Advance(2450);
  node.UpdateActions(2450);
  EXPECT_TRUE(node.IsChanged());
  node.Prepare(CTransform2D());
  EXPECT_EQ(node.GetImage()->Row(0)[0] & 0xFFFFFF, AviFrameColour(25, 0, 0));

  // 10 000 ms at 2 500: 7 500 left for the waits on kinds 1 and 6 only.
  EXPECT_EQ(node.GetRestActionTime(1), 7500u);
  EXPECT_EQ(node.GetRestActionTime(6), 7500u);
  EXPECT_EQ(node.GetRestActionTime(2), 0u);
  EXPECT_TRUE(node.IsActing(1));
  EXPECT_FALSE(node.IsActing(2));

  // Stopping the actions also closes the movie and takes the node off the stage's listener list.
  node.StopAllActions();
  EXPECT_FALSE(node.IsOpened());
  EXPECT_TRUE(host_.listeners.empty());
  EXPECT_FALSE(node.IsActing(1));
}

TEST_F(MovieNodeTest, ARepeatingMovieNeverEnds) {
  CMovieNode& node = Make(AviMovie(2, 2, 10, 1, 20), true);
  node.OnEnter(0);
  // 20 frames last 2000 ms, so 5000 ms is halfway through the third pass. A repeating movie has no
  // end to count down to and reports kEndless.
  clock_.Advance(5000);
  EXPECT_EQ(node.GetRestActionTime(1), CMovieNode::kEndless);
  EXPECT_TRUE(node.IsActing(6));
}

TEST_F(MovieNodeTest, MissingMovieThrows) {
  node_ = std::make_unique<CMovieNode>(0, 0, 0, 1, 0);
  node_->SetMoviePath(CPath(temp_.Engine() + "none.avi"));
  node_->SetStage(&host_);
  EXPECT_THROW(node_->Reset(), CException_Movie);
}

TEST_F(MovieNodeTest, MusicSettingsMuteAndSetTheVolume) {
  // Opening reads these settings, so they are set before Make. With music off the volume is
  // -10000, although BGMVolume says 50.
  GetSystemConfig().IsPlayBGM = false;
  GetSystemConfig().BGMVolume = 50;
  CMovieNode& node = Make(WithSound(20));
  ASSERT_TRUE(node.GetPlayer().HasAudio());
  EXPECT_EQ(node.GetPlayer().GetVolume(), -10000);
  // Activation leaves a movie muted while music is off.
  host_.Send(platform::WM_ACTIVATE, platform::WA_ACTIVE);
  EXPECT_EQ(node.GetPlayer().GetVolume(), -10000);
  // wParam names the setting that changed and lParam carries its new value. Switching music on
  // brings back the volume for 50 percent, -602.
  host_.Send(kMsgConfigChanged, kChangePlayBGM, 1);
  EXPECT_EQ(node.GetPlayer().GetVolume(), -602);
  host_.Send(kMsgConfigChanged, kChangeBGMVolume, 10);
  EXPECT_EQ(node.GetPlayer().GetVolume(), -2000);
  host_.Send(kMsgConfigChanged, kChangePlayBGM, 0);
  EXPECT_EQ(node.GetPlayer().GetVolume(), -10000);

  // Without the program's sound the movie opens silent.
  SoundAvailable = false;
  // This destroys the node that "node" refers to, so "node" must not be used below. The file has a
  // sound track again, so the missing audio comes from SoundAvailable alone.
  CMovieNode& silent = Make(WithSound(20));
  EXPECT_FALSE(silent.GetPlayer().HasAudio());
}

TEST_F(MovieNodeTest, PausesWithTheWindowAndItsMenu) {
  GetSystemConfig().IsAutoPause = true;
  CMovieNode& node = Make(AviMovie(2, 2, 10, 1, 100), false, false);
  node.OnEnter(0);
  clock_.Advance(1000);
  // The position stays at 1000 through the next 3000 ms and goes on from there after reactivation:
  // 1000 + 500 = 1500.
  host_.Send(platform::WM_ACTIVATE, platform::WA_INACTIVE);
  EXPECT_TRUE(node.IsPausedByWindow());
  clock_.Advance(3000);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 1000);
  host_.Send(platform::WM_ACTIVATE, platform::WA_CLICKACTIVE);
  EXPECT_FALSE(node.IsPausedByWindow());
  clock_.Advance(500);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 1500);

  // The menu holds the movie while the window is still active: 500 ms pass at 1500, and playing
  // goes on once the menu loop ends.
  host_.Send(platform::WM_INITMENU, 0);
  clock_.Advance(500);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 1500);
  host_.Send(platform::WM_EXITMENULOOP, 0);
  clock_.Advance(500);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 2000);

  // Paused with its stage, the node hears nothing, so activation cannot resume it.
  node.Suspend();
  EXPECT_TRUE(host_.listeners.empty());
  host_.Send(platform::WM_ACTIVATE, platform::WA_ACTIVE);
  clock_.Advance(500);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 2000);
  // Resume registers the listener again and plays on from 2000, so the time spent suspended is not
  // made up.
  node.Resume();
  EXPECT_EQ(host_.listeners.size(), 1u);
  clock_.Advance(500);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 2500);

  // Without auto-pause, deactivation keeps it playing.
  GetSystemConfig().IsAutoPause = false;
  host_.Send(platform::WM_ACTIVATE, platform::WA_INACTIVE);
  clock_.Advance(500);
  EXPECT_EQ(node.GetPlayer().GetPosition(), 3000);
}

TEST_F(MovieNodeTest, AMirroredMovieUnderACrossFadeShowsEachNewFrame) {
  // The cross-fade draws a mirrored picture from a copy it keeps between draws; the movie decodes each new frame into
  // the same picture, and the cross-fade shows it: as a picture node showing that frame from the start shows it.
  CMovieNode& node = Make(AviMovie(8, 6, 10, 1, 100), false, false);
  node.SetFlipH(true);
  const auto picture = [](int width, int height, std::uint32_t colour) {
    auto made = std::make_unique<CPixelBuffer>();
    made->CreateFilled(width, height, colour);
    return made;
  };
  CImageNode other(0, 0, 0, 1, std::uint8_t{0});
  other.SetImage(picture(8, 6, 0xFF3080C0u));
  CScriptValue otherValue;
  otherValue.SetDecor(CDecorRef(&other));
  CTransitAction transit(20000, otherValue, 3, 1, 0.0, 1.0, nullptr);
  node.OnEnter(0);
  node.AddAction(&transit);
  // Draws on a fresh black canvas, so that nothing of an earlier step shows through and two
  // results can be compared byte by byte. Clearing the dirty marks lets the next update set them
  // anew.
  const auto draw = [](CImageNodeBase& shown) {
    CPixelBuffer frame;
    frame.CreateFilled(16, 10, 0xFF000000u);
    shown.Prepare(CTransform2D());
    shown.DrawSelf(frame, CTransform2D(), CRect{0, 0, 16, 10}, 1);
    shown.ClearDirty();
    return frame;
  };
  std::uint32_t elapsed = 0;
  // The elapsed times are 0, 1500, 4000 and 7100 ms, so the movie shows frames 0, 15, 40 and 71.
  for (const std::uint32_t step : {0u, 1500u, 2500u, 3100u}) {
    clock_.Advance(step);
    node.UpdateActions(step);
    elapsed += step;
    const CPixelBuffer drawn = draw(node);
    // The frame the movie shows now, in a picture node under the same cross-fade.
    CImageNode still(0, 0, 0, 1, std::uint8_t{0});
    std::unique_ptr<CPixelBuffer> frame = picture(8, 6, 0);
    ASSERT_EQ(CPixelBuffer::Clone(*node.GetImage(), *frame), 0);
    still.SetImage(std::move(frame));
    still.SetFlipH(true);
    still.AddAction(&transit);
    // One update with the total time brings this fade to the point that the movie's fade reached
    // in several steps.
    still.UpdateActions(elapsed);
    const CPixelBuffer wanted = draw(still);
    EXPECT_EQ(std::memcmp(drawn.GetPixels(), wanted.GetPixels(), drawn.GetPixelCount() * 4), 0) << "at " << elapsed;
    // Without this check the comparison above would also pass for a movie stuck on one frame.
    EXPECT_EQ(node.GetImage()->Row(0)[0] & 0xFFFFFF, AviFrameColour(static_cast<int>(elapsed / 100), 0, 0));
  }
}

TEST_F(MovieNodeTest, CloneSharesThePathButNotThePlayer) {
  CMovieNode& node = Make(AviMovie(2, 2, 10, 1, 10), true, false);
  // The original is playing when it is cloned, so a clone that copied the playing state would fail
  // the checks below.
  node.OnEnter(0);
  std::unique_ptr<CNodeBase> copy = node.Clone();
  auto& clone = dynamic_cast<CMovieNode&>(*copy);
  EXPECT_EQ(clone.GetMoviePath().GetText(), node.GetMoviePath().GetText());
  EXPECT_TRUE(clone.IsRepeat());
  EXPECT_FALSE(clone.IsAudio());
  EXPECT_FALSE(clone.IsOpened());
  EXPECT_FALSE(clone.IsPlaying());
  EXPECT_EQ(clone.GetPlayer().GetPlayerType(), CMoviePlayer::kNullPlayer);
}

}  // namespace
