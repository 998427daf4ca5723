#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "01-platform/ControlDialog.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/HeadlessRun.h"
#include "01-platform/PopupMenu.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/game/EmptyScene.h"
#include "07-app/game/GameApplication.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/GameRuntimeBase.h"
#include "07-app/game/MainMenu.h"
#include "support/TempFolder.h"

// A game whose first screen runs a step of the test's every pass (the pass number from 1) and draws what the test
// says (black by default).
class DesktopGameDescription : public CGameDescription {
 public:
  DesktopGameDescription() {
    buildTag = "KZD01T-1.0";
    windowTitle = "Moonquill";
    productTitle = "Moonquill";
    windowClassName = "KZD_DESKTOP_TEST";
    menuId = kMainMenuId;
  }
  std::unique_ptr<IGameScene> CreateFirstScreen() override { return std::make_unique<StepScene>(*this); }

  std::function<void(int pass)> step;
  std::function<void(CPixelBuffer& target, const CRect& clip)> draw;

 private:
  class StepScene : public CEmptyScene {
   public:
    explicit StepScene(DesktopGameDescription& owner) : owner_(owner) {}
    void Update(std::uint32_t) override { owner_.step(++passes_); }
    void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override {
      if (owner_.draw) {
        owner_.draw(target, clip);
      } else {
        CEmptyScene::Draw(target, transform, clip);
      }
    }

   private:
    DesktopGameDescription& owner_;
    int passes_ = 0;
  };
};

// Under Xvfb: the game opens its window on the desktop (SDL and GTK) from a program folder of the test's own and runs
// its steps until a step ends the run or 600 passes went by. Files the run needs are written into the folder first
// (paths relative to it: "bin/UserData/Config.ini", say).
inline void RunGameOnTheDesktop(DesktopGameDescription& description, CGameRuntimeBase& runtime,
                                const std::function<void(CGameApplication&, int pass)>& step,
                                const std::vector<std::pair<std::string, std::string>>& files = {},
                                std::uint32_t passLimit = 600) {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  ASSERT_FALSE(platform::IsHeadlessRun());
  platform::WindowSystem& system = platform::GetWindowSystem();
  ASSERT_EQ(dynamic_cast<platform::HeadlessWindowSystem*>(&system), nullptr) << "the SDL window system runs";
  ASSERT_TRUE(platform::IsDesktopUiAvailable());

  TempFolder temp;
  temp.Write("bin/moonquill", "");
  for (const auto& [path, bytes] : files) {
    temp.Write(path, bytes);
  }
  // A start from another folder than the one before finds its own folders.
  ResetProgramFolderForTest();
  OverrideModuleFileNameForTest(temp.Engine() + "bin\\moonquill");
  platform::OverrideSpecialFolderRoot(temp.Host().string() + "/home");
  system.RegisterMenuResource(kMainMenuId);
  platform::RegisterMenu(kMainMenuId, MainMenuResource());

  CGameApplication application(description, runtime);
  description.step = [&](int pass) { step(application, pass); };
  SetCurrentGameDescription(&description);
  application.SetPassLimit(passLimit);
  EXPECT_EQ(application.Execute(), 0);
  SetCurrentGameDescription(nullptr);
  platform::SetPopupMenuShownHook({});
  platform::SetControlDialogShownHook({});
}
