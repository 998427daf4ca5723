// stagerun: runs a state stage through the scene manager without a window, frame by frame on a test clock.
//
//   stagerun <data-folder> [<script>] [--label L] --frames N [--ms 17] [--png out.png] [--trace]
//
// The data folder stands where the program folder stands; the script path is relative to it (the demo's opening
// scene from "Main" when none is given). Each frame runs the main loop's scene steps (deferred deletions, input
// step, update with the frame's milliseconds, prepare, draw into an 800x600 picture). The start prints the
// statements the start label ran at once; every frame prints one line:
// the statements executed, the script's wait, whether a waiter holds it and whether it is idle; --trace adds the
// node tree after each frame. The run ends with the CRC-32 of the last frame's colours (alpha bytes left out) and,
// with --png, the last frame written as a PNG file. Boxes go to stderr ("box: <title>: <text>"); an error that ends
// the run shows the box of the game's top level (a movie that cannot be opened names its file). A box, shown while
// the run goes or while the scene ends, ends it with status 1, a wrong command line with 2.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/game/TopLevelHandlers.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CScriptedStateStage.h"
#include "13-stage/CSharedModuleCache.h"
#include "14-compiler/ScriptCompilerInstall.h"
#include "tools/CToolFrameRun.h"
#include "tools/ToolArguments.h"
#include "tools/ToolPicture.h"

namespace {

// The demo's opening scene, run when no script is named.
constexpr const char* kDefaultScript = "ZAZazadoz/Script/Opening.txt";
constexpr const char* kDefaultLabel = "Main";

constexpr const char* kUsage =
    "usage: stagerun <data-folder> [<script>] [--label L] --frames N [--ms 17] [--png out.png] [--trace]\n";

struct Options {
  std::string folder;
  std::string script;
  std::string label;
  long frames = -1;
  long ms = 17;
  std::string png;
  bool trace = false;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--label" && hasValue) {
      options.label = args[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ParseCount(args[++i], 10000000, options.frames)) {
        return std::nullopt;
      }
    } else if (arg == "--ms" && hasValue) {
      if (!ParseCount(args[++i], 10000, options.ms)) {
        return std::nullopt;
      }
    } else if (arg == "--png" && hasValue) {
      options.png = args[++i];
    } else if (arg.starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2 || options.frames < 0) {
    return std::nullopt;
  }
  options.folder = positional[0];
  options.script = positional.size() == 2 ? positional[1] : kDefaultScript;
  if (options.label.empty()) {
    options.label = kDefaultLabel;
  }
  return options;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void PrintTree(CNodeBase& node, int depth) {
  for (const auto& [name, child] : node.GetChildren()) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    child->GetSize(&w, &h);
    std::printf("%*s%s type %d at %s,%s size %dx%d alpha %s depth %d%s\n", depth * 2 + 2, "",
                platform::Cp932ToUtf8(name).c_str(), child->GetTypeCode(), Number(child->GetPosX()).c_str(),
                Number(child->GetPosY()).c_str(), w, h, Number(child->GetOpacity()).c_str(), child->GetDepth(),
                child->IsActive() ? "" : " inactive");
    PrintTree(*child, depth + 1);
  }
}

int Run(const Options& options, platform::ScopedHeadlessMessageBoxes& boxes) {
  CToolFrameRun frames(options.ms);
  int status = 0;
  {
    CSceneManager manager;
    // An error that ends the run shows the box the game's top level shows.
    const bool ran = RunWithGameHandlers([&] {
      manager.StartScene(std::make_unique<CScriptedStateStage>(CPath(platform::Utf8ToCp932(options.script)),
                                                               CScriptCommand(options.label)));
      std::uint64_t executed = 0;
      if (auto* stage = dynamic_cast<CStage*>(manager.GetCurrent())) {
        executed = stage->GetExecutedCount();
        std::printf("start: statements %llu\n", static_cast<unsigned long long>(executed));
      }
      for (long frame = 1; frame <= options.frames; ++frame) {
        frames.Advance();
        manager.DeleteEndedScenes();
        CScene* scene = manager.GetCurrent();
        if (scene == nullptr) {
          break;
        }
        frames.Step(*scene);
        auto* stage = dynamic_cast<CStage*>(manager.GetCurrent());
        if (stage == nullptr) {
          std::printf("frame %ld: no stage\n", frame);
          continue;
        }
        const std::uint64_t total = stage->GetExecutedCount();
        std::printf("frame %ld: statements %llu, wait %d, %s%s\n", frame,
                    static_cast<unsigned long long>(total - executed), stage->GetHandlerRef().GetWaitCounter(),
                    stage->GetWaiter() != nullptr ? "waiter, " : "", stage->IsIdle() ? "idle" : "running");
        executed = total;
        if (options.trace) {
          PrintTree(stage->GetRoot(), 0);
        }
      }
    });
    if (!ran) {
      status = 1;
    }
  }
  // A box of the scenes' end counts too.
  if (!boxes.Boxes().empty()) {
    status = 1;
  }
  GetSharedModuleCache().Purge();
  if (status == 0) {
    std::printf("crc %08x\n", ColourCrc(frames.Picture()));
    if (!options.png.empty() && !WritePng(options.png, frames.Picture())) {
      std::fprintf(stderr, "stagerun: cannot write %s\n", options.png.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<Options> options = ParseToolCommandLine(argc, argv, kUsage, ParseOptions, status);
  if (!options) {
    return status;
  }
  const std::optional<std::string> engineFolder = FolderArgument("stagerun", options->folder);
  if (!engineFolder) {
    return 2;
  }
  SetBaseDirectory(*engineFolder);
  InstallScriptCompiler();
  platform::ScopedHeadlessMessageBoxes boxes;
  return Run(*options, boxes);
}
