#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "01-platform/Clock.h"
#include "01-platform/PopupMenu.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/game/EmptyScene.h"
#include "07-app/game/GameApplication.h"
#include "07-app/game/GameClock.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/GameRuntimeBase.h"
#include "07-app/game/MainMenu.h"
#include "07-app/game/SingleSceneManager.h"
#include "support/TempFolder.h"

// A scene whose frames run the test's steps: each update calls the step with the number of the pass (from 1).
class ScriptedScene : public CEmptyScene {
 public:
  std::function<void(int pass)> onUpdate;
  int updates = 0;
  int draws = 0;
  int presents = 0;
  std::uint32_t lastElapsed = 0;

  void Update(std::uint32_t ms) override {
    ++updates;
    lastElapsed = ms;
    if (onUpdate) {
      onUpdate(updates);
    }
  }
  void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override {
    ++draws;
    CEmptyScene::Draw(target, transform, clip);
  }
  void Present(CDisplay& display) override {
    ++presents;
    CEmptyScene::Present(display);
  }
};

// The shell's scene manager whose end first runs the test's step, as the game's scenes run their scripts (destroy
// labels) when they end. As those scripts do, the step runs no more once a terminating box is up.
class EndStepSceneManager : public CSingleSceneManager {
 public:
  explicit EndStepSceneManager(const std::function<void()>& onEnd) : onEnd_(onEnd) {}
  void EndAll() override {
    if (onEnd_ && !IsErrorShown()) {
      onEnd_();
    }
    CSingleSceneManager::EndAll();
  }

 private:
  const std::function<void()>& onEnd_;
};

// The base runtime with share data the test controls.
class TestRuntime : public CGameRuntimeBase {
 public:
  int readResult = 0;
  int writeResult = 0;
  int reads = 0;
  int writes = 0;
  int resets = 0;
  // Run when the scenes end at shutdown.
  std::function<void()> onScenesEnd;

  std::unique_ptr<ISceneManager> CreateSceneManager() override {
    return std::make_unique<EndStepSceneManager>(onScenesEnd);
  }

  void ResetShareVariables() override { ++resets; }
  int ReadShareVariables(const CPath&) override {
    ++reads;
    return readResult;
  }
  int WriteShareVariables(const CPath&) override {
    ++writes;
    return writeResult;
  }
};

// The first screen the game takes: it forwards to a scene the test keeps, so the scene's record outlives the run.
class SceneProxy : public IGameScene {
 public:
  explicit SceneProxy(IGameScene& target) : target_(target) {}
  void InputStep() override { target_.InputStep(); }
  void Update(std::uint32_t ms) override { target_.Update(ms); }
  void PrepareDraw(const CTransform2D& transform) override { target_.PrepareDraw(transform); }
  void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override {
    target_.Draw(target, transform, clip);
  }
  void Present(CDisplay& display) override { target_.Present(display); }
  void InvalidateAll() override { target_.InvalidateAll(); }

 private:
  IGameScene& target_;
};

// The game's description; its first screen is the scene the test set (none when null).
class TestDescription : public CGameDescription {
 public:
  TestDescription() {
    version = "1.0";
    buildTag = "KZD01T-1.0";
    windowTitle = "Vesprin";
    titleWithVersion = "Vesprin version 1.0";
    productTitle = "Vesprin";
    engineBanner = "HXM System version 6.084";
    credits = "credits";
    rightsNotice = "rights";
    windowClassName = "KZD_TEST_GAME";
    menuId = kMainMenuId;
  }
  std::unique_ptr<IGameScene> CreateFirstScreen() override {
    ++firstScreens;
    return scene != nullptr ? std::make_unique<SceneProxy>(*scene) : nullptr;
  }

  IGameScene* scene = nullptr;
  int firstScreens = 0;
};

// A whole game on the headless window system: the program file lives in a fresh folder (its "UserData" beside it),
// the per-user folders are fresh too, boxes are recorded and the clock is the test's.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    ResetProgramFolderForTest();
    OverrideModuleFileNameForTest(temp.Engine() + "bin\\moonquill");
    temp.Write("bin/moonquill", "");
    platform::OverrideSpecialFolderRoot(temp.Host().string() + "/home");
    system.SetDesktop(1024, 768, 32);
    system.SetDisplayModes({{800, 600, 32, 60}, {1024, 768, 32, 60}});
    system.RegisterMenuResource(kMainMenuId);
    platform::RegisterMenu(kMainMenuId, MainMenuResource());
    previousClock = platform::SetClockSource(&clock);
    SetCurrentGameDescription(&description);
    GetGameTimeFlags() = CGameTimeFlags{};
    NewScene();
  }
  void TearDown() override {
    SetCurrentGameDescription(nullptr);
    platform::SetClockSource(previousClock);
    platform::OverrideSpecialFolderRoot(std::nullopt);
    OverrideModuleFileNameForTest(std::nullopt);
    ResetProgramFolderForTest();
    ResetErrorReportsForTest();
  }

  // The scene of the next run; NewScene starts a fresh record for another run.
  ScriptedScene& Scene() { return *scene; }
  ScriptedScene& NewScene() {
    scene = std::make_unique<ScriptedScene>();
    description.scene = scene.get();
    return *scene;
  }

  // Runs the application until it stops (the scene's steps end it) or the pass limit is reached.
  int Execute(std::uint32_t passLimit = 600) {
    CGameApplication application(description, runtime);
    application.SetPassLimit(passLimit);
    app = &application;
    const int result = application.Execute();
    app = nullptr;
    return result;
  }

  platform::WindowHandle Hwnd() const { return app->GetWindow().GetHWND(); }
  void Pump() { app->PumpMessages(); }

  TempFolder temp;
  platform::ScopedHeadlessWindowSystem system;
  platform::ScopedHeadlessMessageBoxes boxes;
  platform::ManualClock clock{1000};
  platform::IClockSource* previousClock = nullptr;
  TestRuntime runtime;
  TestDescription description;
  std::unique_ptr<ScriptedScene> scene;
  CGameApplication* app = nullptr;
};
