// Loading a save at the end of a long scene: a generated adventure script of 2,000 message steps, replayed by the
// in-game screen from its start to the saved last step (17 ms frames, sounds muted, nothing drawn) as it activates.
// Runs on the adventure tests' data tree, written to a temporary folder, with the box font. Target: under 1 s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/BoxFontSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/userdata/UserDataFolder.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CSharedModuleCache.h"
#include "13-stage/CSubStage.h"
#include "13-stage/StageScreenSize.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/adventure/runtime/AdventureModes.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScreen.h"
#include "tests/15-game/adventure/runtime/AdventureDataTree.h"
#include "tests/15-game/data/DataTreeFiles.h"

namespace {

constexpr int kSteps = 2000;

// The screen the in-game screen plays over, in place of the story screen.
class BelowScreen final : public CScreen {
 public:
  BelowScreen() : CScreen(CPath(), CScriptCommand()) {}
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<BelowScreen>(); }
};

std::string EnginePath(const std::filesystem::path& path) {
  return platform::ToEnginePath(std::filesystem::absolute(path).string()).value_or("");
}

// Scenes of ten messages each, a label before every scene.
std::string Script() {
  std::string text;
  for (int i = 0; i < kSteps; ++i) {
    if (i % 10 == 0) {
      text += "*Scene" + std::to_string(i / 10) + "\n";
    }
    text += "@message\nThe wind carried the smell of rain over the harbour, line " + std::to_string(i) + ".\n\\\n";
  }
  return text;
}

std::unique_ptr<CGameScreen> MakeScreen() {
  auto screen = std::make_unique<CGameScreen>(CPath(advtest::kAdventurePath), CScriptCommand("Main"), 2);
  screen->SetEntryEffects(false);
  return screen;
}

// The tests' tree with a message label that writes the message's back-log line and waits for a click, unless the
// game skips, as the game's own helper script does.
DataTree Tree() {
  DataTree tree = advtest::AdventureDataTree(Script());
  std::string& helper = tree["ZAZazadoz/Script/AdventureSub.txt"];
  const std::size_t at = helper.find("motion MessageOut(");
  if (at != std::string::npos) {
    helper.replace(at, helper.find('\n', at) - at,
                   "motion MessageOut(command $log = @None(), bool $voice_wait = false, int $lines = 0, "
                   "int $first_line_height = 0, bool $skip = false) { System(order = $log); "
                   "if (!IsSkip()) { WaitKey(); } }");
  }
  return tree;
}

void BM_ReplayToTheLastStep(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "adventurereplaybench";
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  if (!WriteDataTreePacks(Tree(), root / "data")) {
    state.SkipWithError("cannot write the data tree");
    return;
  }
  std::filesystem::create_directories(root / "user");
  platform::ScopedHeadlessMessageBoxes boxes;
  platform::CBoxFontSystem fonts;
  platform::IFontSystem* previousFonts = platform::SetFontSystem(&fonts);
  SetWindowlessScreenSize(800, 600);
  SetBaseDirectory(EnginePath(root / "data") + "\\");
  SetUserDataFolder(kGameDataTable, kUserDataRegistry, EnginePath(root / "user") + "\\");
  SetUserDataKind(kUserDataRegistry);
  InstallAdvScriptParser();
  InstallAdventureModes();
  {
    CSceneManager manager;
    manager.StartScene(std::make_unique<BelowScreen>());
    // A fresh play run through to its closing wait (as a replay without a saved message, which waits for no
    // click) gives the last step, its recorded labels and the compiled version.
    GetPlayData().StartScript(advtest::kAdventurePath);
    manager.PushScene(MakeScreen());
    if (auto* screen = dynamic_cast<CGameScreen*>(manager.GetCurrent());
        screen != nullptr && screen->GetAdventure() != nullptr && screen->GetGameLayer() != nullptr) {
      // The first message waits for its click.
      screen->GetGameLayer()->SkipKeyWait();
      screen->GetAdventure()->ReplayTo(CSavePosition(), false);
    }
    CSavePosition saved;
    saved.Assign(GetPlayData().GetPosition());
    manager.PopScene("");
    manager.DeleteEndedScenes();
    if (saved.messageNumber < kSteps || saved.scriptVersion == 0 || !boxes.Boxes().empty()) {
      state.SkipWithError("the fresh play did not reach the last step");
    } else {
      for (auto _ : state) {
        std::unique_ptr<CGameScreen> screen = MakeScreen();
        screen->GetSavePosition().Assign(saved);
        manager.PushScene(std::move(screen));
        state.PauseTiming();
        if (GetPlayData().GetPosition().messageNumber != saved.messageNumber) {
          state.SkipWithError("the replay stopped short of the saved step");
        }
        manager.PopScene("");
        manager.DeleteEndedScenes();
        state.ResumeTiming();
      }
      state.counters["steps"] = saved.messageNumber;
    }
    manager.Stop();
    manager.DeleteEndedScenes();
  }
  GetSharedModuleCache().Purge();
  platform::SetFontSystem(previousFonts);
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_ReplayToTheLastStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
