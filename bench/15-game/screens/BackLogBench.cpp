// Opening the back log of a long play: 5,000 entries (plain text, spoken text with a ruby, a scene border every 50)
// measured when they were added, then the screen pushed over another, from its start to its first prepared frame. Runs
// on the packed demo data tree beside the bench program (build/data/demo) with the box font. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/BoxFontSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/core/Transform2D.h"
#include "07-app/userdata/UserDataFolder.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/StageScreenSize.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CBackLogScreen.h"
#include "15-game/screens/SubScreens.h"

namespace {

// The screen the back log opens over: no script of its own.
class BelowScreen final : public CScreen {
 public:
  BelowScreen() : CScreen(CPath(), CScriptCommand()) {}
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<BelowScreen>(); }
};

std::string EnginePath(const std::filesystem::path& path) {
  return platform::ToEnginePath(std::filesystem::absolute(path).string()).value_or("");
}

void Fill(CBackLog& log) {
  // Every spoken line carries a ruby, so its mark-up is read when the log opens.
  const std::string kSpoken = platform::Utf8ToCp932("Did you hear that? Something moved behind the (灯台/とうだい). ");
  log.Clear();
  for (int i = 0; i < 5000; ++i) {
    if (i % 50 == 49) {
      log.AddSceneBorder();
    } else if (i % 3 == 0) {
      log.AddText("The wind carried the smell of rain over the harbour, line " + std::to_string(i));
    } else {
      log.AddSpokenText(i % 2 == 0 ? "Aoi" : "Kaito", "None", kSpoken + std::to_string(i),
                        "Voice/v" + std::to_string(i) + ".ogg");
    }
  }
}

void BM_OpenBackLog(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "data" / "demo";
  if (!std::filesystem::exists(data)) {
    state.SkipWithError("the demo data tree is not built");
    return;
  }
  const std::filesystem::path user = std::filesystem::absolute("backlogbench-user");
  std::filesystem::create_directories(user);
  platform::ScopedHeadlessMessageBoxes boxes;
  platform::CBoxFontSystem fonts;
  platform::IFontSystem* previousFonts = platform::SetFontSystem(&fonts);
  SetWindowlessScreenSize(800, 600);
  SetBaseDirectory(EnginePath(data) + "\\");
  SetUserDataFolder(kGameDataTable, kUserDataRegistry, EnginePath(user) + "\\");
  SetUserDataKind(kUserDataRegistry);
  InstallAdvScriptParser();
  InstallSubScreens();
  {
    CSceneManager manager;
    manager.StartScene(std::make_unique<BelowScreen>());
    Fill(GetPlayData().GetBackLog());
    const CTransform2D identity;
    for (auto _ : state) {
      manager.PushScene(std::make_unique<CBackLogScreen>(nullptr));
      CScene* screen = manager.GetCurrent();
      screen->Update(0);
      screen->PrepareDraw(identity);
      state.PauseTiming();
      manager.PopScene("");
      manager.DeleteEndedScenes();
      state.ResumeTiming();
    }
    manager.Stop();
    manager.DeleteEndedScenes();
  }
  platform::SetFontSystem(previousFonts);
  std::error_code ignored;
  std::filesystem::remove_all(user, ignored);
}
BENCHMARK(BM_OpenBackLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
