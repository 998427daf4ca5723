// Save and load of a play as the game keeps one late in a story: 1,000 back-log entries, a 160 x 120 thumbnail and
// a few dozen play variables. The file goes through the atomic writer with its fsync calls into a folder under the
// current one (run from the build folder, so on the machine's disk, not a memory file system). Target: each under
// 20 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptTypedValue.h"
#include "15-game/data/save/CPlayData.h"

namespace {

struct BenchFile {
  BenchFile() : folder(std::filesystem::absolute("savebench-files")) {
    std::filesystem::create_directories(folder);
    path = CPath(platform::ToEnginePath((folder / "VPPlay0001.dat").string()).value_or(""));
  }
  ~BenchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  CPath path;
};

void Fill(CPlayData& play) {
  play.Reset(nullptr, nullptr);
  play.GetThumbnail().Create(160, 120);
  for (std::size_t i = 0; i < play.GetThumbnail().GetPixelCount(); ++i) {
    play.GetThumbnail().GetPixels()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  }
  const CScriptType intType(kKindInt);
  for (int i = 0; i < 40; ++i) {
    CScriptTypedValue value{intType};
    value.GetValue().SetInt(i);
    play.GetCurrentVariables().values.SetMember("Flag" + std::to_string(i), value);
  }
  play.GetSceneStartVariables() = play.GetCurrentVariables();
  play.StartScript("Scenario\\Chapter05.txt");
  for (int i = 0; i < 1000; ++i) {
    if (i % 3 == 0) {
      play.GetBackLog().AddText("The wind carried the smell of rain over the harbour, line " + std::to_string(i));
    } else {
      play.GetBackLog().AddSpokenText(i % 2 == 0 ? "Aoi" : "Kaito", "Default",
                                      "Did you hear that? Something moved behind the lighthouse. " + std::to_string(i),
                                      "Voice\\v" + std::to_string(i) + ".ogg");
    }
  }
  play.GetCurrentVariables().backLogLength = play.GetBackLog().GetEntryCounter();
}

void BM_SavePlay(benchmark::State& state) {
  platform::ScopedHeadlessMessageBoxes boxes;
  BenchFile file;
  CPlayData play(false);
  Fill(play);
  for (auto _ : state) {
    if (play.Write(file.path) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.folder / "VPPlay0001.dat"));
}
BENCHMARK(BM_SavePlay)->Unit(benchmark::kMillisecond);

void BM_LoadPlay(benchmark::State& state) {
  platform::ScopedHeadlessMessageBoxes boxes;
  BenchFile file;
  CPlayData play(false);
  Fill(play);
  play.Write(file.path);
  CPlayData read(false);
  for (auto _ : state) {
    if (read.Read(file.path) != 0) {
      state.SkipWithError("read failed");
      break;
    }
  }
  state.counters["entries"] = static_cast<double>(read.GetBackLog().GetEntries().size());
}
BENCHMARK(BM_LoadPlay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
