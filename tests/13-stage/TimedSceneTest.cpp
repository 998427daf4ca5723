// The movie scene: the movie clock mode, skipping with its fades, the end of the movie, pausing with the window,
// where the picture goes, and the back buffer a placed Theora movie draws into.
#include "01-platform/Clock.h"
#include "02-base/errors/CException.h"
#include "02-base/system/CFrameTimer.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/display/Display.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "13-stage/CTimedScene.h"
#include "StageTestSupport.h"
#include "tests/08-media/MovieFixtures.h"

namespace {

class TimedSceneTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    previousClock_ = platform::SetClockSource(&clock_);
    config_ = GetSystemConfig();
    SoundAvailable = true;
    GetMainFrameTimer().Start(60);
    Start(std::make_unique<CStage>(CPath(), CScriptCommand()));
  }
  void TearDown() override {
    manager_.reset();
    GetSystemConfig() = config_;
    SoundAvailable = false;
    platform::SetClockSource(previousClock_);
    StageTest::TearDown();
  }

  // Pushes a movie scene on a movie of `frames` 8 x 6 frames at 10 per second.
  CTimedScene& Push(int frames = 50, bool fit = true, bool withSound = false) {
    AviSound sound;
    sound.data = Ramp(1600 * static_cast<std::size_t>(frames));
    temp_.Write("m.avi", AviMovie(8, 6, 10, 1, frames, withSound ? &sound : nullptr));
    auto scene = std::make_unique<CTimedScene>(CPath(temp_.Engine() + "m.avi"), 2, true);
    scene->SetFitToScreen(fit);
    CTimedScene& pushed = *scene;
    EXPECT_EQ(manager_->PushScene(std::move(scene)), 0);
    return pushed;
  }
  // One main-loop frame of ms.
  void Step(CTimedScene& scene, std::uint32_t ms) {
    clock_.Advance(ms);
    scene.Update(ms);
  }
  void Send(CTimedScene& scene, std::uint32_t message, platform::WPARAM wParam) {
    EXPECT_EQ(scene.HandleMessage(nullptr, message, wParam, 0), 0);
  }

  platform::ManualClock clock_{0};
  platform::IClockSource* previousClock_ = nullptr;
  CSystemConfig config_;
};

TEST_F(TimedSceneTest, TheMovieLeadsTheClockWhileItRuns) {
  CTimedScene& scene = Push();
  EXPECT_EQ(manager_->GetCurrent(), &scene);
  EXPECT_TRUE(GetGameTimeFlags().moviePlaying);
  EXPECT_EQ(GetMainFrameTimer().GetFps(), 10u);
  EXPECT_EQ(scene.GetSceneKind(), 0);
  EXPECT_FALSE(scene.IsStage());
  // The movie ends at 5 s: the scene leaves.
  for (int i = 0; i < 49; ++i) {
    Step(scene, 100);
  }
  EXPECT_EQ(manager_->GetCurrent(), &scene);
  Step(scene, 100);
  EXPECT_NE(manager_->GetCurrent(), &scene);
  EXPECT_FALSE(GetGameTimeFlags().moviePlaying);
  EXPECT_EQ(GetMainFrameTimer().GetFps(), static_cast<std::uint32_t>(GetSystemConfig().BaseFPS));
}

TEST_F(TimedSceneTest, SkipFadesOutAndASecondSkipFadesBackIn) {
  CTimedScene& scene = Push(50, true, true);
  ASSERT_TRUE(scene.GetMovie().HasAudio());
  Step(scene, 500);
  Send(scene, platform::WM_LBUTTONDOWN, 0);
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kPlaying);  // the first second ignores skips
  Step(scene, 600);
  Send(scene, platform::WM_LBUTTONDOWN, 0);
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kFadingOut);
  Step(scene, 400);
  EXPECT_EQ(scene.GetFade(), 400);
  EXPECT_EQ(scene.GetMovie().GetVolume(), CTimedScene::VolumeFor(400, GetSystemConfig().BGMVolume));
  Send(scene, platform::WM_RBUTTONDOWN, 0);
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kFadingIn);
  Step(scene, 300);
  EXPECT_EQ(scene.GetFade(), 100);
  Step(scene, 300);
  EXPECT_EQ(scene.GetFade(), 0);
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kPlaying);

  // A wheel notch toward the player skips; the fade-out completes in the frame where it reaches 1000, and the
  // scene leaves in the next.
  Send(scene, platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(static_cast<std::uint16_t>(-120)) << 16);
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kFadingOut);
  Step(scene, 999);
  EXPECT_FALSE(scene.IsFinished());
  Step(scene, 1);
  EXPECT_TRUE(scene.IsFinished());
  EXPECT_EQ(manager_->GetCurrent(), &scene);
  Step(scene, 17);
  EXPECT_NE(manager_->GetCurrent(), &scene);
}

TEST_F(TimedSceneTest, MusicSettingsMuteAndActivationKeepsItMuted) {
  GetSystemConfig().IsPlayBGM = false;
  GetSystemConfig().IsAutoMute = true;
  CTimedScene& scene = Push(50, true, true);
  EXPECT_EQ(scene.GetMovie().GetVolume(), -10000);
  Send(scene, platform::WM_ACTIVATE, platform::WA_ACTIVE);
  EXPECT_EQ(scene.GetMovie().GetVolume(), -10000);
  GetSystemConfig().IsPlayBGM = true;
  Send(scene, kMsgConfigChanged, kChangePlayBGM);
  EXPECT_EQ(scene.GetMovie().GetVolume(), 0);
  Send(scene, platform::WM_ACTIVATE, platform::WA_INACTIVE);
  EXPECT_EQ(scene.GetMovie().GetVolume(), -10000);
  Send(scene, platform::WM_ACTIVATE, platform::WA_CLICKACTIVE);
  EXPECT_EQ(scene.GetMovie().GetVolume(), 0);
}

TEST_F(TimedSceneTest, KeysAndSkippability) {
  CTimedScene& scene = Push();
  Step(scene, 1000);
  Send(scene, kMsgKeyPressed, 'A');
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kFadingOut);
  Send(scene, kMsgKeyPressed, 'A');  // another key does not cancel a fade-out
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kFadingOut);
  Send(scene, kMsgKeyPressed, 8);  // Backspace does
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kFadingIn);

  scene.SetSkippable(false);
  Step(scene, 2000);
  Send(scene, platform::WM_LBUTTONDOWN, 0);
  EXPECT_EQ(scene.GetPhase(), CTimedScene::kPlaying);
}

TEST_F(TimedSceneTest, AnInactiveWindowHoldsTimeWithAutoPause) {
  GetSystemConfig().IsAutoPause = true;
  CTimedScene& scene = Push();
  Step(scene, 1500);
  Send(scene, platform::WM_LBUTTONDOWN, 0);
  Step(scene, 200);
  Send(scene, platform::WM_ACTIVATE, platform::WA_INACTIVE);
  EXPECT_FALSE(scene.IsWindowActive());
  const int position = scene.GetMovie().GetPosition();
  Step(scene, 3000);
  EXPECT_EQ(scene.GetElapsed(), 1700);
  EXPECT_EQ(scene.GetFade(), 200);
  EXPECT_EQ(scene.GetMovie().GetPosition(), position);
  Send(scene, platform::WM_ACTIVATE, platform::WA_ACTIVE);
  Step(scene, 100);
  EXPECT_EQ(scene.GetFade(), 300);
  EXPECT_EQ(scene.GetMovie().GetPosition(), position + 100);
}

TEST_F(TimedSceneTest, PlacesTheUnstretchedPictureByItsAnchor) {
  CTimedScene& scene = Push(50, false);
  CPixelBuffer screen;
  ASSERT_EQ(screen.CreateFilled(800, 600, 0xFF000000), 0);
  const CRect all{0, 0, 800, 600};
  scene.PrepareDraw(CTransform2D());
  scene.Draw(screen, CTransform2D(), all);
  // An 8 x 6 picture centred: (396, 297) to (404, 303).
  EXPECT_EQ(screen.Row(297)[396] & 0xFFFFFF, AviFrameColour(0, 0, 0));
  EXPECT_EQ(screen.Row(302)[403] & 0xFFFFFF, AviFrameColour(0, 7, 5));
  EXPECT_EQ(screen.Row(296)[396], 0xFF000000u);
  EXPECT_EQ(screen.Row(297)[404], 0xFF000000u);

  scene.SetPlacement(MakeIntValue(0), MakeStringValue("Bottom"), MakeStringValue("Left"), MakeStringValue("Bottom"));
  ASSERT_EQ(screen.CreateFilled(800, 600, 0xFF000000), 0);
  scene.Draw(screen, CTransform2D(), all);
  EXPECT_EQ(screen.Row(594)[0] & 0xFFFFFF, AviFrameColour(0, 0, 0));
  EXPECT_EQ(screen.Row(599)[7] & 0xFFFFFF, AviFrameColour(0, 7, 5));

  // A value of another form is an internal error naming which.
  scene.SetPlacement(MakeStringValue("Middle"), MakeIntValue(0), MakeIntValue(0), MakeIntValue(0));
  EXPECT_THROW(scene.Draw(screen, CTransform2D(), all), CException_Abort);
  scene.SetPlacement(MakeIntValue(0), MakeIntValue(0), MakeIntValue(0), MakeBoolValue(true));
  EXPECT_THROW(scene.Draw(screen, CTransform2D(), all), CException_Abort);
  EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"Internal Error 20591-672", "Internal Error 20591-717"}));
}

// A placed Theora movie draws itself straight into the display's back buffer, over the background it filled
// there. A change of the display mode makes a new back buffer: the movie goes on in that one, on its background,
// and never into the buffer that went.
TEST_F(TimedSceneTest, APlacedTheoraMovieFollowsTheBackBufferAcrossAModeChange) {
  CDisplay display(nullptr, 800, 600);
  ASSERT_EQ(display.SetDisplayMode(CDisplay::kWindowed, 800, 600, 32), 0);
  TheoraClip clip;
  clip.frames = 60;
  temp_.Write("m.ogv", EncodeTheora(clip));
  auto made = std::make_unique<CTimedScene>(CPath(temp_.Engine() + "m.ogv"), 2, true);
  made->SetFitToScreen(false);
  made->SetPlacement(MakeIntValue(100), MakeIntValue(80), MakeStringValue("Left"), MakeStringValue("Top"));
  made->SetBackground(0xFF0000FFu);
  CTimedScene& scene = *made;
  ASSERT_EQ(manager_->PushScene(std::move(made)), 0);
  ASSERT_TRUE(scene.IsDirect());
  const CRect all{0, 0, 800, 600};
  // The frames of the main loop, drawn into the back buffer of the moment; the picture's frame that shows.
  const auto drawn = [&](std::uint32_t ms) {
    Step(scene, ms);
    CPixelBuffer& back = *display.GetBackBuffer();
    scene.PrepareDraw(CTransform2D());
    scene.Draw(back, CTransform2D(), all);
    EXPECT_EQ(back.Row(0)[0] & 0xFFFFFFu, 0x0000FFu) << "the background";
    EXPECT_EQ(back.Row(100)[99] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(back.Row(100)[164] & 0xFFFFFFu, 0x0000FFu);
    return TheoraFrameShown(back, 100, 80, 64, 48);
  };
  EXPECT_EQ(drawn(0), 0);
  EXPECT_EQ(drawn(100), 3);
  // Each change makes a new (black) back buffer, which the allocator mostly places where the old one was: the scene
  // must notice it all the same.
  int sameAddress = 0;
  for (int change = 1; change <= 4; ++change) {
    SCOPED_TRACE(testing::Message() << "mode change " << change);
    const CPixelBuffer* before = display.GetBackBuffer();
    ASSERT_EQ(display.SetDisplayMode(CDisplay::kWindowed, 800, 600, 32), 0);
    sameAddress += display.GetBackBuffer() == before ? 1 : 0;
    scene.InvalidateAll();
    EXPECT_EQ(drawn(100), 6 * change);
    EXPECT_EQ(drawn(100), 6 * change + 3);
  }
  // Under the sanitizers freed memory is held back, so no change reuses the address there.
  RecordProperty("changes_at_the_same_address", sameAddress);
}

TEST_F(TimedSceneTest, MissingMovieThrows) {
  auto scene = std::make_unique<CTimedScene>(CPath(), 2, true);
  EXPECT_THROW(manager_->PushScene(std::move(scene)), CException_Movie);
}

TEST(TimedSceneVolumeTest, FadeLowersTheMusicVolume) {
  const struct {
    int fade, music, volume;
  } cases[] = {{0, 100, 0}, {500, 100, -602}, {0, 50, -602}, {1000, 100, -10000}, {0, 0, -10000}};
  for (const auto& c : cases) {
    EXPECT_EQ(CTimedScene::VolumeFor(c.fade, c.music), c.volume) << c.fade << " " << c.music;
  }
}

}  // namespace
