#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameClock.h"
#include "09-scene/SceneTestSupport.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CSharedModuleCache.h"
#include "13-stage/CStage.h"
#include "13-stage/StageScreenSize.h"
#include "14-compiler/CompilerTestSupport.h"
#include "support/TempFolder.h"

namespace stagetest {

inline constexpr const char* kScriptPath = "Script\\main.txt";

// Stages run scripts written into a pack of a fresh data folder, under a scene manager without a window, on an
// 800x600 screen; boxes are recorded.
class StageTest : public testing::Test {
 public:
  // One frame as the main loop runs it (without drawing).
  static void Frame(CScene& scene, std::uint32_t ms) {
    scene.InputStep();
    scene.Update(ms);
  }

  // The value of a module variable of the stage's script.
  static CScriptValue Variable(CStage& stage, const std::string& name) {
    CCompiledModule* module = stage.GetModules().FindCompiled(CPath(kScriptPath));
    if (module == nullptr) {
      ADD_FAILURE() << "script not loaded";
      return {};
    }
    auto found = module->GetVariables().find(name);
    if (found == module->GetVariables().end()) {
      std::string names;
      for (const auto& [key, value] : module->GetVariables()) {
        names += " " + key;
      }
      ADD_FAILURE() << "no variable " << name << " among" << names;
      return {};
    }
    return found->second.GetValue();
  }

 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    SetWindowlessScreenSize(800, 600);
    readyable_ = GetSystemConfig().IsReadyable;
    GetGameTimeFlags() = CGameTimeFlags{};
  }
  void TearDown() override {
    manager_.reset();
    GetSharedModuleCache().Purge();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
    SetWindowlessScreenSize(0, 0);
    GetSystemConfig().IsReadyable = readyable_;
    GetGameTimeFlags() = CGameTimeFlags{};
    ResetErrorReportsForTest();
  }

  void WriteScript(const std::string& text) { WritePack(temp_, "Script", {{"main.txt", Crlf(text)}}); }

  // A stage of the class for the script and label, its script already compiled (so that a test can put
  // statements of its own into the labels before the stage runs them).
  template <class Stage = CStage>
  std::unique_ptr<Stage> Make(const std::string& label) {
    auto stage = std::make_unique<Stage>(CPath(kScriptPath), CScriptCommand(label));
    stage->LoadModule(CPath(kScriptPath));
    return stage;
  }
  // Makes the stage the manager's first scene, which runs its script from the label.
  template <class Stage>
  Stage& Start(std::unique_ptr<Stage> stage) {
    Stage& started = *stage;
    manager_->StartScene(std::move(stage));
    return started;
  }
  template <class Stage = CStage>
  Stage& Start(const std::string& label) {
    return Start(Make<Stage>(label));
  }

  // The compiled label of the stage's script, to put hand-made statements into.
  static CCompiledBlock& Label(CStage& stage, const std::string& name) {
    CCompiledModule* module = stage.GetModules().FindCompiled(CPath(kScriptPath));
    auto& motions = module->GetScope().GetMotions();
    return dynamic_cast<CCompiledBlock&>(*motions.at(name));
  }

  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> titles;
    for (const platform::BoxRequest& box : boxes_.Boxes()) {
      titles.push_back(box.title + " " + std::to_string(box.sourceFileId) + "-" + std::to_string(box.line));
    }
    return titles;
  }

  TempFolder temp_;
  platform::ScopedHeadlessMessageBoxes boxes_;
  std::unique_ptr<CSceneManager> manager_ = std::make_unique<CSceneManager>();
  bool readyable_ = false;
};

}  // namespace stagetest
