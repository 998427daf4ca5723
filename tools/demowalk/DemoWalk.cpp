// demowalk: plays the game headless as a player would, along a walk file, and shows where it went.
//
//   demowalk <game-folder> <walk-file> [--shots DIR] [--user-data DIR]
//
// The game program runs from its start as the program file in the game folder would run it, without a display:
// the same start-up, first screen and main loop, on the walk's stepped clock (17 ms a frame) with the timers stepped
// each frame. The run takes place in a temporary program folder of links to the game folder's entries, so the user
// data starts empty there and the game folder stays as it was. The walk's lines and what they print are those of
// WalkScript.h and WalkDriver.h; --shots writes each shot as "<name>.png" to DIR (made when missing);
// --user-data copies the run's user data to DIR (made when missing) when the game has ended, so that a test can
// look at the files the walk made.
//
// Status: 0 when the whole walk ran and the game showed no box; 1 when a line is unknown, fails or times out, when
// a box was shown or the game ended early (the walk file's line on stderr: "demowalk: <walk>:<line>: <reason>");
// 2 for a wrong command line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/game/ProgramEntry.h"
#include "app/userdata/UserDataFolder.h"
#include "base/path/ProgramFolder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PeriodicTimers.h"
#include "platform/SpecialFolders.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "programs/moonquill/GameProgramInstall.h"
#include "programs/moonquill/MoonquillDescription.h"
#include "tools/ToolArguments.h"
#include "tools/ToolTemporaryFolder.h"
#include "tools/demowalk/WalkClock.h"
#include "tools/demowalk/WalkDriver.h"
#include "tools/demowalk/WalkRuntime.h"
#include "tools/demowalk/WalkScript.h"

namespace {

constexpr const char* kProgramName = "moonquill";
constexpr const char* kUsage = "usage: demowalk <game-folder> <walk-file> [--shots DIR] [--user-data DIR]\n";

struct Options {
  std::string game;
  std::string walk;
  std::string shots;
  std::string userData;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--shots" && i + 1 < args.size()) {
      options.shots = args[++i];
    } else if (args[i] == "--user-data" && i + 1 < args.size()) {
      options.userData = args[++i];
    } else if (args[i].starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) {
    return std::nullopt;
  }
  options.game = positional[0];
  options.walk = positional[1];
  return options;
}

// The program folder of the run: links to every entry of the game folder but its user data. False when it cannot
// be made.
bool LinkGameFolder(const std::filesystem::path& game, const std::filesystem::path& program) {
  std::error_code error;
  std::filesystem::create_directory(program, error);
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(game, error)) {
    const std::filesystem::path name = entry.path().filename();
    std::string lower = name.string();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "userdata") {
      continue;
    }
    std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), program / name, error);
    if (error) {
      return false;
    }
  }
  if (error) {
    return false;
  }
  // The game checks that its program file exists; a game folder as the build packs it has none.
  if (!std::filesystem::exists(program / kProgramName, error)) {
    std::ofstream(program / kProgramName).close();
  }
  return std::filesystem::exists(program / kProgramName, error);
}

int Walk(const Options& options, const WalkScript& walk, const std::filesystem::path& program) {
  const std::optional<std::string> programFile = platform::ToEnginePath((program / kProgramName).string());
  if (!programFile) {
    std::fprintf(stderr, "demowalk: %s: not a usable folder\n", program.string().c_str());
    return 1;
  }
  OverrideModuleFileNameForTest(*programFile);
  // The per-user folders of the run are its own and empty: the game chooses the user data beside its program.
  platform::OverrideSpecialFolderRoot((program.parent_path() / "special").string());

  platform::ScopedHeadlessWindowSystem windows;
  platform::ScopedHeadlessMessageBoxes boxes;
  CWalkClock clock;
  platform::IClockSource* previousClock = platform::SetClockSource(&clock);
  platform::GetPeriodicTimers().SetStepped(true);

  std::optional<std::filesystem::path> shots;
  if (!options.shots.empty()) {
    shots = std::filesystem::absolute(options.shots);
  }
  InstallGameProgram();
  CWalkDriver driver(walk, options.walk, shots, windows, boxes, clock);
  static CMoonquillDescription description;
  CWalkRuntime runtime([&driver](CSceneManager& scenes) { driver.OnPass(scenes); });
  RunGameProgram(description, runtime, CGameProgramOptions());
  int status = driver.Finish();
  platform::SetClockSource(previousClock);
  if (!options.userData.empty()) {
    std::error_code error;
    const std::optional<std::string> from = platform::ToHostPath(GetGameDataFolder());
    if (from && std::filesystem::is_directory(*from, error)) {
      std::filesystem::copy(*from, options.userData,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                            error);
    }
    if (error) {
      std::fprintf(stderr, "demowalk: cannot copy the user data to %s: %s\n", options.userData.c_str(),
                   error.message().c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::optional<Options> options = ParseOptions(args);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The walk never opens a window or a sound device of the desktop, and reads nothing of the user's settings.
  setenv("MOONQUILL_HEADLESS", "1", 1);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::ifstream file(options->walk, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "demowalk: cannot read %s\n", options->walk.c_str());
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  WalkParseError error;
  const std::optional<WalkScript> walk = ParseWalk(text, error);
  if (!walk) {
    std::fprintf(stderr, "demowalk: %s:%d: %s\n", options->walk.c_str(), error.line, error.message.c_str());
    return 1;
  }
  if (!FolderArgument("demowalk", options->game)) {
    return 2;
  }
  if (!options->shots.empty() && !FolderArgument("demowalk", options->shots, true)) {
    return 2;
  }
  if (!options->userData.empty() && !FolderArgument("demowalk", options->userData, true)) {
    return 2;
  }
  const CToolTemporaryFolder temporary("demowalk");
  const std::filesystem::path program = temporary.Path() / "game";
  if (temporary.Path().empty() || !LinkGameFolder(options->game, program)) {
    std::fprintf(stderr, "demowalk: cannot make the program folder of the run\n");
    return 1;
  }
  return Walk(*options, *walk, program);
}
