// The stage's statement loop and the game's start.
//  - Statements per second of `while ($i < N) operate $i++;` run by a stage: the script is compiled once, every
//    iteration calls the label again (one update of the stage with 0 ms, as a label call runs).
//  - The game program started headless on the demo data tree until it has presented its first frame and ended
//    (it exits after one frame). Target: under 200 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/pack/PackTable.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/ProgramFolder.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CStage.h"
#include "13-stage/StageScreenSize.h"
#include "14-compiler/ScriptCompilerInstall.h"
#include "support/RatioReporter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLoopCount = 100000;

// A fresh folder of the system's temporary folder, removed with the object.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("mq-bench-" + name + "-" + std::to_string(std::rand()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void WriteScriptPack(const fs::path& folder, const std::string& text) {
  std::ostringstream out;
  CPackWriter writer(out);
  writer.Begin("Script.dat", 1);
  std::string crlf;
  for (char c : text) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  writer.Add("loop.txt", std::span(reinterpret_cast<const std::uint8_t*>(crlf.data()), crlf.size()), false);
  writer.Finish();
  std::ofstream(folder / "Script.dat", std::ios::binary) << out.str();
}

void BM_StageStatements(benchmark::State& state) {
  BenchFolder folder("stage");
  WriteScriptPack(folder.Path(), "int $i = 0;\nmotion Main() { }\nmotion Loop() { while ($i < " +
                                     std::to_string(kLoopCount) + ") operate $i++; }\n");
  SetBaseDirectory(platform::ToEnginePath(folder.Path().string()).value() + "\\");
  GetPackTable().Clear();
  SetWindowlessScreenSize(800, 600);
  platform::ScopedHeadlessMessageBoxes boxes;
  {
    CSceneManager manager;
    auto made = std::make_unique<CStage>(CPath("Script\\loop.txt"), CScriptCommand("Main"));
    CStage& stage = *made;
    manager.StartScene(std::move(made));
    CScriptTypedValue& counter = stage.GetModules().FindCompiled(CPath("Script\\loop.txt"))->GetVariables().at("i");
    std::uint64_t statements = 0;
    for (auto _ : state) {
      counter.GetValue().SetInt(0);
      const std::uint64_t before = stage.GetExecutedCount();
      stage.CallLabelHere(CScriptCommand("Loop"));
      statements += stage.GetExecutedCount() - before;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(statements));
  }
  GetPackTable().Clear();
  ResetProgramFolderForTest();
}
BENCHMARK(BM_StageStatements)->Unit(benchmark::kMillisecond);

void BM_GameStartToFirstFrame(benchmark::State& state) {
  BenchFolder folder("game");
  const fs::path game = folder.Path() / "moonquill";
  fs::copy_file(MQ_MOONQUILL_PROGRAM, game);
  for (const fs::directory_entry& entry : fs::directory_iterator(MQ_DEMO_DATA)) {
    fs::create_symlink(entry.path(), folder.Path() / entry.path().filename());
  }
  const std::string command = "cd '" + folder.Path().string() +
                              "' && MOONQUILL_HEADLESS=1 MOONQUILL_EXIT_AFTER_FRAMES=1 ./moonquill 2>/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the game did not end with 0");
      break;
    }
  }
}
BENCHMARK(BM_GameStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  InstallScriptCompiler();
  return RunBenchmarksWithRatios(argc, argv, {});
}
