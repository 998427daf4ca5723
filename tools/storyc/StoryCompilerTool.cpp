// storyc: compiles a story-flow file as the story screen does and lists what the compiler made of it.
//
//   storyc <story-file> [--data <game-folder>] [--dump]
//
// With --data the game folder's database is loaded first ("VPSystem/FilePath.txt"), so that episode ids are checked
// against its story table; the game folder is then the folder paths are looked up from (disk first, then packs).
// Names resolve as on the story screen: the story's own, the game's variables (play, share and temp, as the
// database declares them: none without --data) and the engine's share variables, the game's functions, the
// engine's and the built-in ones. --dump prints the file variables, then per method its parameters and one line per
// instruction. A file that yields no method (all of it a comment, say) compiles with a warning on stderr. A fault
// prints the boxes the game would show on stderr ("box: <title>: <text>") and ends with status 1; a wrong command
// line ends with 2.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/story/CStoryCompiler.h"
#include "15-game/story/CStoryProgram.h"
#include "15-game/story/StoryListing.h"
#include "tools/ToolArguments.h"
#include "tools/ToolGameNames.h"

namespace {

constexpr const char* kUsage = "usage: storyc <story-file> [--data <game-folder>] [--dump]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string storyFile;
  std::optional<std::string> dataFolder;
  bool dump = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dump") {
      dump = true;
    } else if (args[i] == "--data" && i + 1 < args.size()) {
      dataFolder = args[++i];
    } else if (!args[i].starts_with("--") && storyFile.empty()) {
      storyFile = args[i];
    } else {
      return Usage();
    }
  }
  if (storyFile.empty()) {
    return Usage();
  }
  std::error_code error;
  const std::filesystem::path storyPath = std::filesystem::absolute(storyFile, error);
  const std::optional<std::string> engineStory = platform::ToEnginePath(storyPath.string());
  if (error || !engineStory || !std::filesystem::is_regular_file(storyPath, error)) {
    std::fprintf(stderr, "storyc: %s: not a file\n", storyFile.c_str());
    return 2;
  }
  std::optional<std::string> engineData;
  if (dataFolder) {
    engineData = FolderArgument("storyc", *dataFolder);
    if (!engineData) {
      return 2;
    }
  }
  SetBaseDirectory(engineData ? *engineData : CPath(*engineStory).GetDirectory());

  platform::ScopedHeadlessMessageBoxes boxes;
  int status = 0;
  CGameDatabase& database = GetGameDatabase();
  CStoryProgram program;
  try {
    database.Reset();
    const bool withDatabase = engineData && FindPackedFile(CPath("VPSystem/FilePath.txt")) == 0;
    if (withDatabase) {
      database.Load(nullptr, nullptr, nullptr, nullptr);
    }
    CToolGameNames names;
    CStoryCompiler compiler(&names, &names, withDatabase ? &database : nullptr);
    compiler.Compile(CPath(*engineStory), program);
  } catch (const CException&) {
    status = 1;
  }
  if (!boxes.Boxes().empty()) {
    status = 1;
  }
  if (status == 0 && program.GetMethods().empty()) {
    std::fprintf(stderr, "storyc: warning: %s holds no method\n", storyPath.filename().string().c_str());
  }
  if (status == 0 && dump) {
    std::fputs(platform::Cp932ToUtf8(ListStoryProgram(program)).c_str(), stdout);
  }
  database.Reset();
  return status;
}
