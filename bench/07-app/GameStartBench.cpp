// Program start to the first title frame, headless: the game program starts on the demo data tree as a player
// starts it (demowalk runs it on its stepped clock) and ends as soon as the title screen has drawn its first frame
// (the walk "until title"). The time covers the whole process: start-up, loading, the first screen, the frames of
// the walk and the end. Target: under 500 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/RatioReporter.h"
#include "tools/ToolTemporaryFolder.h"

namespace {

void BM_StartToFirstTitleFrame(benchmark::State& state) {
  const CToolTemporaryFolder folder("bench-gamestart");
  const std::filesystem::path walk = folder.Path() / "walk.txt";
  std::ofstream(walk) << "until title\n";
  const std::string command =
      std::string("'") + MQ_DEMOWALK_PROGRAM + "' '" + MQ_DEMO_DATA + "' '" + walk.string() + "' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the walk to the title did not end with 0");
      break;
    }
  }
}
BENCHMARK(BM_StartToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {}); }
