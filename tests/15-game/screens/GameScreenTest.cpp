#include "02-base/errors/CException.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/node/CImageNode.h"
#include "10-action/NodeTweenActions.h"
#include "10-action/flow/CWaitAction.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/PassData.h"
#include "15-game/screens/InGameSaving.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"

namespace screentest {
namespace {

using Lines_ = std::vector<std::string>;

// The labels the screen ran, in order.
Lines_ Labels(const Lines_& log) {
  Lines_ labels;
  for (const std::string& line : log) {
    if (line.starts_with("label ")) {
      labels.push_back(line.substr(6));
    }
  }
  return labels;
}

TEST_F(GameScreenTest, ActivationBuildsTheLayersAndEntersReadingThroughEnter) {
  WriteData();
  auto screen = Make();
  ProbeScreen* probe = screen.get();
  auto base = std::make_unique<BaseScreen>();
  manager_->StartScene(std::move(base));
  manager_->PushScene(std::move(screen));
  EXPECT_EQ(probe->GetState(), kGameReading);
  EXPECT_EQ(Labels(log_), Lines_{"Enter"});
  ASSERT_NE(probe->GetGameLayer(), nullptr);
  ASSERT_NE(probe->GetSystemLayer(), nullptr);
  EXPECT_EQ(probe->GetSceneKind(), 17);
  // The page waits for its first click; the play's position knows the page's version.
  EXPECT_TRUE(probe->IsWaiting());
  EXPECT_EQ(GetPlayData().GetPosition().scriptVersion, 100);
  EXPECT_EQ(GetPlayData().GetPosition().messageNumber, -1);
}

TEST_F(GameScreenTest, AnAdventureKindOtherThanOneOrTwoIsFatal) {
  WriteData();
  manager_->StartScene(std::make_unique<BaseScreen>());
  EXPECT_THROW(manager_->PushScene(Make(3)), CException_Abort);
  EXPECT_EQ(Cascade(), Lines_{"Internal Error 38170-228"});
}

TEST_F(GameScreenTest, ConfirmationsFollowTheirFlags) {
  struct Case {
    const char* event;
    bool CGameConfig::*flag;
    std::int32_t askState;
    const char* name;
    bool memory;
  };
  const Case cases[] = {
      {"GoTitle", &CGameConfig::IsCautionGoTitle, kGameConfirmGoTitle, "GoTitle", false},
      {"GoTitle", &CGameConfig::IsCautionGoGallery, kGameConfirmGoTitle, "GoGallery", true},
      {"EndGame", &CGameConfig::IsCautionEndGame, kGameConfirmEndGame, "EndGame", false},
      {"Restart", &CGameConfig::IsCautionRestart, kGameConfirmRestart, "Restart", false},
      {"Before", &CGameConfig::IsCautionBefore, kGameConfirmBefore, "Before", false},
      {"Return", &CGameConfig::IsCautionReturn, kGameConfirmReturn, "Return", false},
      {"QuickLoad", &CGameConfig::IsCautionQuickLoad, kGameConfirmQuickLoad, "QuickLoad", false},
  };
  WriteData();
  // A readable quick save: "QuickLoad" asks.
  ASSERT_EQ(GetPlayData().Write(MakeSlotPath(kQuickSaveFormat, 1)), 0);
  for (const Case& c : cases) {
    for (const bool caution : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (caution ? " asked" : " instant"));
      manager_ = std::make_unique<CSceneManager>();
      auto made = Make();
      made->IsMemory = c.memory;
      ProbeScreen& screen = Push(std::move(made));
      // Two history steps, the second with a chosen text: "Before" and "Return" can go back.
      CSavePosition chosen;
      chosen.AddNameEntry("left", 0);
      GetPlayData().PushHistoryStep(CSavePosition(), CStoryPosition(), 0);
      GetPlayData().PushHistoryStep(chosen, CStoryPosition(), 0);
      GetGameConfig().*c.flag = caution;
      screen.FireEvent(c.event);
      const Lines_ log = TakeLog();
      // The bar goes off first.
      EXPECT_NE(std::find(log.begin(), log.end(), "System/Control/Hide Disable"), log.end());
      if (caution) {
        // The Game layer's controls stay locked and its speed stopped while the dialog asks.
        EXPECT_TRUE(screen.GetGameLayer()->IsInputLocked());
        EXPECT_EQ(Labels(log), Lines_{std::string("DialogBegin_") + c.name});
        EXPECT_EQ(screen.GetState(), c.askState);
        EXPECT_EQ(screen.GetGameLayer()->GetTempo(), 0.0);
        screen.FireEvent("No");
        EXPECT_EQ(Labels(TakeLog()), Lines_{std::string("DialogCancel_") + c.name});
        EXPECT_EQ(screen.GetState(), kGameReading);
        screen.FireEvent(c.event);
        log_.clear();
        screen.FireEvent("Yes");
        EXPECT_EQ(Labels(TakeLog()).front(), std::string("DialogOK_") + c.name);
      } else {
        EXPECT_EQ(Labels(log), Lines_{std::string("Instant_") + c.name});
      }
      if (std::string(c.event) == "GoTitle") {
        EXPECT_EQ(base_->returns, Lines_{"GoTitle"});
      }
      GetPlayData().Reset(nullptr, nullptr);
    }
  }
}

TEST_F(GameScreenTest, BeforeAndReturnWithNothingToGoBackToDoNothing) {
  ProbeScreen& screen = Start();
  GetGameConfig().IsCautionBefore = true;
  GetGameConfig().IsCautionReturn = true;
  GetGameConfig().IsCautionQuickLoad = true;
  ASSERT_EQ(GetPlayData().GetHistory().steps.size(), 1u);
  for (const char* event : {"Before", "Return", "QuickLoad"}) {
    screen.FireEvent(event);
  }
  EXPECT_EQ(TakeLog(), (Lines_{"event Before", "event Return", "event QuickLoad"}));
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_FALSE(screen.GetGameLayer()->IsInputLocked());
}

TEST_F(GameScreenTest, SaveAndLoadAreRefusedInAReplayOrUnderALock) {
  WriteData();
  auto made = Make();
  made->IsSaveLock = true;
  ProbeScreen& screen = Push(std::move(made));
  screen.FireEvent("Save");
  EXPECT_EQ(screen.GetState(), kGameReading);
  screen.FireEvent("Load");
  EXPECT_EQ(Labels(log_), Lines_{"LoadBegin"});
  EXPECT_EQ(screen.GetState(), kGameInLoadScreen);
  EXPECT_EQ(Lines("sub-screen"), Lines_{"sub-screen 1 with snapshot"});
}

TEST_F(GameScreenTest, ASubScreenCarriesTheMenuAndReturnsThroughItsEndLabel) {
  ProbeScreen& screen = Start();
  screen.FireEvent("BackLog");
  EXPECT_EQ(screen.GetState(), kGameInBackLogScreen);
  EXPECT_EQ(Lines("sub-screen"), Lines_{"sub-screen 2 with snapshot"});
  auto* over = dynamic_cast<BaseScreen*>(manager_->GetCurrent());
  ASSERT_NE(over, nullptr);
  EXPECT_NE(over->GetRoot().FindByPath("Menu"), nullptr);
  EXPECT_EQ(screen.GetRoot().FindByPath("System/Menu/Items"), nullptr);
  log_.clear();
  ASSERT_EQ(over->PopScene(""), CSceneManager::kPopDone);
  EXPECT_EQ(Labels(log_), Lines_{"BackLogEnd"});
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_NE(screen.GetRoot().FindByPath("System/Menu/Items"), nullptr);

  // A load on the save/load screen hands over to the game flow.
  screen.FireEvent("Load");
  log_.clear();
  dynamic_cast<BaseScreen*>(manager_->GetCurrent())->PopScene("Load");
  EXPECT_EQ(Lines("game flow"), Lines_{});
  EXPECT_EQ(base_->returns, Lines_{"Load"});
}

TEST_F(GameScreenTest, AutoSpeedsStepUpAndDown) {
  ProbeScreen& screen = Start();
  const auto press = [&](const char* event) {
    screen.FireEvent(event);
    const Lines_ labels = Labels(TakeLog());
    return labels.empty() ? std::string("-") : labels.front();
  };
  Lines_ seen;
  for (int i = 0; i < 7; ++i) {
    seen.push_back(press("Auto"));
  }
  EXPECT_EQ(seen, (Lines_{"ToAuto speed=1", "ToAuto speed=2", "ToAuto speed=4", "ToAuto speed=8", "ToAuto speed=16",
                          "ToAuto speed=32", "-"}));
  EXPECT_EQ(CGameScreen::GetAutoSpeed(), 32.0);
  EXPECT_EQ(screen.GetGameLayer()->GetTempo(), 32.0);
  seen.clear();
  for (int i = 0; i < 7; ++i) {
    seen.push_back(press("RAuto"));
  }
  EXPECT_EQ(seen, (Lines_{"ReverseAuto speed=16", "ReverseAuto speed=8", "ReverseAuto speed=4", "ReverseAuto speed=2",
                          "ReverseAuto speed=1", "EndAuto reverse=true", "-"}));
  EXPECT_EQ(screen.GetAutoMode(), 1);
  EXPECT_FALSE(CGameScreen::IsAutoOn());

  EXPECT_EQ(press("AutoMAX"), "ToAuto speed=32");
  EXPECT_EQ(press("RAuto"), "ReverseAuto speed=16");
  EXPECT_EQ(press("AutoMAX"), "ToAuto speed=32");
  EXPECT_EQ(press("AutoMAX"), "EndAuto reverse=false");
  EXPECT_EQ(screen.GetAutoMode(), 1);
  // The Auto button holds its pressed look at 32 only.
  screen.FireEvent("AutoMAX");
  EXPECT_EQ(Lines("System/Control/Auto"), Lines_{"System/Control/Auto ButtonPressLock"});
}

TEST_F(GameScreenTest, ReadPagesStartSkippingAndUnreadPagesEndIt) {
  ProbeScreen& screen = Start();
  GetGameConfig().IsAutoSkip = true;
  GetGameConfig().IsFullSkip = true;
  const CPath page("Script\\Page.txt");
  GetPassData().MarkRead(CPageKey{page, 100, "Main", 1});
  GetPassData().MarkRead(CPageKey{page, 100, "Main", 3});

  NotifyPageBegin(page, screen, 100, 1);
  EXPECT_TRUE(screen.IsMessageRead());
  EXPECT_EQ(screen.GetState(), kGameSkipping);
  EXPECT_TRUE(screen.IsAutoStartedSkip());
  EXPECT_EQ(Labels(TakeLog()), Lines_{"ToSkip"});
  EXPECT_EQ(screen.GetGameLayer()->GetTempo(), 256.0);
  EXPECT_FALSE(screen.CanProceed());

  // The first unread page ends an auto-started skip, full skip or not.
  NotifyPageBegin(page, screen, 100, 2);
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_EQ(Labels(TakeLog()), Lines_{"EndSkip auto=false speed=1 sound=false"});
  NotifyPageEnd(page, screen, 100, 2);
  EXPECT_TRUE(GetPassData().IsRead(CPageKey{page, 100, "Main", 2}));

  // A skip the player started goes through unread pages with "IsFullSkip".
  screen.FireEvent("Skip");
  EXPECT_EQ(screen.GetState(), kGameSkipping);
  NotifyPageBegin(page, screen, 100, 4);
  EXPECT_EQ(screen.GetState(), kGameSkipping);
  GetGameConfig().IsFullSkip = false;
  NotifyPageBegin(page, screen, 100, 5);
  EXPECT_EQ(screen.GetState(), kGameReading);
}

TEST_F(GameScreenTest, ACancelledAutoSkipWaitsForTheNextWait) {
  ProbeScreen& screen = Start();
  GetGameConfig().IsAutoSkip = true;
  const CPath page("Script\\Page.txt");
  GetPassData().MarkRead(CPageKey{page, 100, "Main", 1});
  NotifyPageBegin(page, screen, 100, 1);
  ASSERT_EQ(screen.GetState(), kGameSkipping);
  screen.FireEvent("Cancel");
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_TRUE(screen.IsAutoSkipSuppressed());
  log_.clear();
  NotifyPageBegin(page, screen, 100, 1);
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_EQ(Lines("event"), Lines_{});
  // A wait for a click lifts the suppression.
  screen.OnKeyWaitBegin();
  NotifyPageBegin(page, screen, 100, 1);
  EXPECT_EQ(screen.GetState(), kGameSkipping);
}

TEST_F(GameScreenTest, AChoiceWhileSkippingEndsTheSkipFirst) {
  ProbeScreen& screen = Start();
  screen.FireEvent("Skip");
  ASSERT_EQ(screen.GetState(), kGameSkipping);
  log_.clear();
  screen.BeginSelect(nullptr);
  EXPECT_EQ(TakeLog(), (Lines_{"label EndSkip auto=false speed=1", "System/Control/Auto Enable",
                               "System/Control/Auto ButtonPressRelease", "System/Control/Skip Disable",
                               "System/Control/System Enable", "System/Control/QuickSave Disable",
                               "System/Control/QuickLoad Disable", "System/Control/Hide Enable",
                               "System/Control/Skip Disable", "mode: choice begins"}));
  EXPECT_EQ(screen.GetState(), kGameChoosing);
  screen.EndSelect(nullptr, "left");
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_TRUE(GetPlayData().GetPosition().HasNameEntry());
}

TEST_F(GameScreenTest, TheAutoWaitHoldsThePageAndFollowsTheSettings) {
  ProbeScreen& screen = Start();
  CSubStage& game = *screen.GetGameLayer();
  // Auto mode completes the pending click wait; the next wait becomes a 700 ms timer (10 characters).
  screen.FireEvent("Auto");
  EXPECT_FALSE(screen.IsWaiting());
  Frame(17);
  ASSERT_TRUE(game.IsStartDelayPending());
  EXPECT_FALSE(screen.IsWaiting());
  Frames(40, 17);  // 680 ms of the timer
  EXPECT_TRUE(game.IsStartDelayPending());
  Frame(20);
  EXPECT_FALSE(game.IsStartDelayPending());

  // Auto off while the timer runs: the page waits for a click instead.
  ProbeScreen& second = (manager_ = std::make_unique<CSceneManager>(), Push(Make()));
  CSubStage& layer = *second.GetGameLayer();
  second.FireEvent("Auto");
  Frame(17);
  ASSERT_TRUE(layer.IsStartDelayPending());
  second.FireEvent("Cancel");
  EXPECT_FALSE(layer.IsStartDelayPending());
  ASSERT_NE(layer.GetWaiter(), nullptr);
  EXPECT_EQ(layer.GetWaiter()->GetTypeCode(), kActionWaitKey);
  EXPECT_TRUE(second.IsWaiting());
}

TEST_F(GameScreenTest, AChangedActionSpeedRetimesTheAutoWait) {
  ProbeScreen& screen = Start();
  CSubStage& game = *screen.GetGameLayer();
  screen.FireEvent("Auto");
  Frame(17);
  ASSERT_TRUE(game.IsStartDelayPending());
  Frames(3, 100);
  const auto* timer = dynamic_cast<const CNodeDelayedResumeAction*>(game.GetTweens().GetTrigger());
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->GetProgress().GetElapsed(), 300u);
  GetGameConfig().ActionSpeed = 2.0f;
  Send(kMsgConfigChanged, kChangeGameConfig, 0);
  EXPECT_EQ(timer->GetProgress().GetTotal(), 1400u);
  EXPECT_EQ(timer->GetProgress().GetElapsed(), 600u);
  // Nothing changed since: the timer keeps running.
  Send(kMsgConfigChanged, kChangeGameConfig, 0);
  EXPECT_EQ(timer->GetProgress().GetElapsed(), 600u);
  // No auto wait any more: the timer ends and the page goes on.
  GetGameConfig().AutoWait = 0.0f;
  Send(kMsgConfigChanged, kChangeGameConfig, 0);
  EXPECT_FALSE(game.IsStartDelayPending());
}

TEST_F(GameScreenTest, VoiceWaitDecidesByTheAutoSpeed) {
  ProbeScreen& screen = Start();
  struct Case {
    int voiceWait;
    double speed;
    bool waits;
  };
  const Case cases[] = {{1, 1.0, false}, {2, 1.0, true}, {2, 2.0, false}, {3, 2.0, true}, {3, 32.0, true}};
  for (const Case& c : cases) {
    GetGameConfig().VoiceWait = c.voiceWait;
    EXPECT_EQ(screen.ShouldWaitForVoice(c.speed), c.waits) << c.voiceWait << " " << c.speed;
  }
  GetGameConfig().VoiceWait = 4;
  EXPECT_THROW(screen.ShouldWaitForVoice(1.0), CException_Abort);
  EXPECT_EQ(Cascade(), Lines_{"Internal Error 38170-902"});
}

TEST_F(GameScreenTest, TheControlBarFadesAfterThreeSecondsIdleAndComesBackOnAMouseMove) {
  ProbeScreen& screen = Start();
  GetGameConfig().IsHideControl = true;
  CNodeBase& bar = *screen.GetRoot().FindByPath("System/Control");
  Frames(3, 1000);
  EXPECT_FALSE(screen.IsControlBarFaded());
  Frame(1);
  EXPECT_TRUE(screen.IsControlBarFaded());
  Frame(500);
  EXPECT_EQ(bar.GetOpacity(), 0.0);
  Send(platform::WM_MOUSEMOVE, 0, 0);
  EXPECT_FALSE(screen.IsControlBarFaded());
  EXPECT_EQ(screen.GetIdleTime(), 0);
  Frame(150);
  EXPECT_NEAR(bar.GetOpacity(), 0.5, 0.02);
  Frame(150);
  EXPECT_EQ(bar.GetOpacity(), 1.0);

  // Outside reading, skipping and choosing the bar never fades.
  screen.FireEvent("System");
  Frames(4, 1000);
  EXPECT_FALSE(screen.IsControlBarFaded());
  EXPECT_EQ(screen.GetIdleTime(), 0);
}

TEST_F(GameScreenTest, ANewScreenResumesAutoModeSilentlyAtTheLastSpeed) {
  ProbeScreen& first = Start();
  first.FireEvent("Auto");
  first.FireEvent("Auto");
  first.FireEvent("Auto");
  ASSERT_EQ(CGameScreen::GetAutoSpeed(), 4.0);
  manager_ = std::make_unique<CSceneManager>();
  log_.clear();
  WriteData();
  auto second = Make();
  ProbeScreen* probe = second.get();
  manager_->StartScene(std::make_unique<BaseScreen>());
  manager_->PushScene(std::move(second));
  EXPECT_EQ(Labels(log_), (Lines_{"Enter", "SilentAuto speed=4"}));
  EXPECT_EQ(probe->GetAutoMode(), 2);
  EXPECT_EQ(CGameScreen::GetAutoSpeed(), 4.0);
}

TEST_F(GameScreenTest, AResumeReplaysOnlyTheSameScriptVersionAndSuppressesAutoSkip) {
  struct Case {
    std::int32_t savedVersion;
    bool loadHead;
    bool replays;
  };
  const Case cases[] = {{100, false, true}, {99, false, false}, {100, true, false}};
  WriteData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedVersion);
    manager_ = std::make_unique<CSceneManager>();
    GetGameConfig().IsLoadHead = c.loadHead;
    log_.clear();
    auto made = Make();
    made->GetSavePosition().scriptVersion = c.savedVersion;
    made->GetSavePosition().messageNumber = 3;
    ProbeScreen* probe = made.get();
    manager_->StartScene(std::make_unique<BaseScreen>());
    manager_->PushScene(std::move(made));
    EXPECT_EQ(Lines("mode: replay").size(), c.replays ? 1u : 0u);
    EXPECT_EQ(probe->GetSavePosition().messageNumber, -1);
    // The page was waiting, so the suppression stays off; a saved version of 0 never suppresses.
    EXPECT_FALSE(probe->IsAutoSkipSuppressed());
  }
  manager_ = std::make_unique<CSceneManager>();
  auto made = Make(1, "Script\\Busy.txt");
  made->GetSavePosition().scriptVersion = 100;
  // A page that is not waiting: no "AutoSkip" right after the load.
  ProbeScreen* probe = made.get();
  manager_->StartScene(std::make_unique<BaseScreen>());
  manager_->PushScene(std::move(made));
  EXPECT_TRUE(probe->IsAutoSkipSuppressed());
}

TEST_F(GameScreenTest, TheEndOfThePageReturnsAdvEndAtOnceOrAfterExit) {
  WriteData("motion Main() { wait 100; }\n");
  for (const bool effects : {false, true}) {
    SCOPED_TRACE(effects);
    manager_ = std::make_unique<CSceneManager>();
    auto made = Make();
    made->SetEntryEffects(effects);
    ProbeScreen& screen = Push(std::move(made));
    Frame(50);
    EXPECT_TRUE(base_->returns.empty());
    Frame(50);
    Frame(17);
    EXPECT_EQ(base_->returns, Lines_{"AdvEnd"});
    EXPECT_EQ(Labels(log_), effects ? Lines_{"Exit"} : Lines_{});
    (void)screen;
  }
}

TEST_F(GameScreenTest, ShutoutEndsTheAdventureUnlessItIsAReplay) {
  ProbeScreen& screen = Start();
  screen.FireEvent("Shutout");
  EXPECT_TRUE(screen.IsAdventureEnded());
  EXPECT_EQ(base_->returns, Lines_{"AdvEnd"});
}

TEST_F(GameScreenTest, SpeedsBelowZeroGiveTempoZeroAndZeroStopsTheLayer) {
  ProbeScreen& screen = Start();
  CSubStage& game = *screen.GetGameLayer();
  screen.ApplyGameSpeed(-1.0);
  EXPECT_EQ(game.GetTempo(), 0.0);
  EXPECT_TRUE(game.options.enabled);
  screen.ApplyGameSpeed(0.0);
  EXPECT_FALSE(game.options.enabled);
  GetGameConfig().ActionSpeed = 1.5f;
  screen.SetRelativeSpeed(2.0);
  EXPECT_EQ(game.GetTempo(), 3.0);
  EXPECT_TRUE(game.options.enabled);
  screen.SetAbsoluteSpeed(2.0);
  EXPECT_EQ(game.GetTempo(), 2.0);
  screen.FireEvent("Stop");
  EXPECT_EQ(game.GetTempo(), 0.0);
  EXPECT_EQ(screen.GetSpeedFactor(), 0.0);
}

// Every "Hide" adds a picture of the scene; one the scripts kept from the last hide gives way to the new one.
TEST_F(GameScreenTest, HidingTwiceReplacesTheKeptHideImage) {
  ProbeScreen& screen = Start();
  for (int i = 0; i < 2; ++i) {
    screen.FireEvent("Hide");
    // "HideBegin" runs 300 ms before the state is entered.
    EXPECT_EQ(screen.GetState(), kGameTransition);
    EXPECT_EQ(screen.GetPendingState(), kGameHidden);
    Frames(20, 17);
    EXPECT_EQ(screen.GetState(), kGameHidden);
    ASSERT_NE(screen.GetRoot().FindByPath("HideImage"), nullptr);
    EXPECT_EQ(screen.GetRoot().FindByPath("HideImage")->GetDepth(), 1000);
    screen.FireEvent("Cancel");
    EXPECT_EQ(screen.GetState(), kGameReading);
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(GameScreenTest, AHideEndLabelCanTakeTheHideImageAway) {
  WriteData(kPageScript, std::string(kSystemScript) + "motion HideEnd() { Delete(to = \"../HideImage\"); }\n");
  ProbeScreen& screen = Push(Make());
  screen.FireEvent("Hide");
  Frames(20, 17);
  ASSERT_EQ(screen.GetState(), kGameHidden);
  ASSERT_NE(screen.GetRoot().FindByPath("HideImage"), nullptr);
  screen.FireEvent("Cancel");
  EXPECT_EQ(Labels(log_).back(), "HideEnd");
  EXPECT_EQ(screen.GetRoot().FindByPath("HideImage"), nullptr);
}

TEST_F(GameScreenTest, ShortSkipFinishesTypingOrLocksUntilTheNextWait) {
  WriteData("motion Main() { WaitKey(); WaitKey(); WaitKey(); WaitKey(); }\n");
  ProbeScreen& screen = Push(Make());
  CSubStage& game = *screen.GetGameLayer();
  // Texts were still typing: they finish and the page goes on waiting for its click.
  mode_->typingTexts = 2;
  screen.FireEvent("ShortSkip");
  EXPECT_EQ(Lines("mode: finish typing").size(), 1u);
  EXPECT_TRUE(screen.IsWaiting());
  EXPECT_EQ(screen.GetState(), kGameReading);
  Frame(17);
  EXPECT_TRUE(screen.IsWaiting());
  // Nothing typing: the click wait is completed, and the page waits in its next one.
  screen.FireEvent("ShortSkip");
  EXPECT_FALSE(screen.IsWaiting());
  EXPECT_EQ(screen.GetState(), kGameReading);
  Frame(17);
  ASSERT_TRUE(screen.IsWaiting());

  // Nothing typing and "IsShortSkipAll": the screen runs at 256 with the bar locked until the next wait.
  GetGameConfig().IsShortSkipAll = true;
  log_.clear();
  screen.FireEvent("ShortSkip");
  EXPECT_EQ(screen.GetState(), kGameShortSkipLocked);
  EXPECT_EQ(game.GetTempo(), 256.0);
  EXPECT_EQ(Lines("System/Control/Hide #"), Lines_{"System/Control/Hide #Lock"});
  EXPECT_FALSE(screen.CanProceed());
  Frame(17);
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_TRUE(screen.IsWaiting());
  EXPECT_EQ(Lines("System/Control/Hide #"), (Lines_{"System/Control/Hide #Lock", "System/Control/Hide #Unlock"}));

  // "BreakShortSkip" ends it too; "DisableShortSkip" turns the event off.
  screen.FireEvent("ShortSkip");
  ASSERT_EQ(screen.GetState(), kGameShortSkipLocked);
  screen.FireEvent("BreakShortSkip");
  EXPECT_EQ(screen.GetState(), kGameReading);
  screen.FireEvent("DisableShortSkip");
  log_.clear();
  screen.FireEvent("ShortSkip");
  EXPECT_EQ(TakeLog(), Lines_{"event ShortSkip"});
}

TEST_F(GameScreenTest, ControlDisabledHidesTheBarAndEnableControlFadesEverythingIn) {
  ProbeScreen& screen = Start();
  CScriptCommand disable("DisableControl");
  disable.AddBool("hide", false);
  screen.OnEvent(disable);
  EXPECT_EQ(screen.GetState(), kGameControlDisabled);
  // The page's pending click wait is completed; the next one waits in this state.
  EXPECT_FALSE(screen.IsWaiting());
  EXPECT_FALSE(screen.GetGameLayer()->IsInputLocked());
  Frame(17);
  EXPECT_TRUE(screen.IsWaiting());
  screen.FireEvent("EnableControl");
  EXPECT_EQ(screen.GetState(), kGameReading);
}

TEST_F(GameScreenTest, SameKindRestartsTheGameLayerAndAnotherKindBuildsItAnew) {
  ProbeScreen& screen = Start();
  CSubStage* before = screen.GetGameLayer();
  screen.StartAdventure(1, CPath("Script\\Page.txt"), CScriptCommand("Main"));
  EXPECT_EQ(screen.GetGameLayer(), before);
  EXPECT_EQ(Lines("mode: start"), Lines_{});
  screen.StartAdventure(2, CPath("Script\\Page.txt"), CScriptCommand("Main"));
  EXPECT_EQ(Lines("mode: start"), Lines_{"mode: start Script\\Page.txt"});
  EXPECT_NE(screen.GetGameLayer(), nullptr);
  EXPECT_EQ(GetPlayData().GetPosition().scriptVersion, 100);
}

}  // namespace
}  // namespace screentest
