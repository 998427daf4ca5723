// demowalk: plays the game headless as a player would, along a walk file or as the explorer, and shows where it
// went.
//
//   demowalk <game-folder> <walk-file> [--shots DIR] [--user-data DIR]
//   demowalk <game-folder> --explore SEED --frames N [--shots DIR] [--user-data DIR]
//
// The game program runs from its start as the program file in the game folder would run it, without a display:
// the same start-up, first screen and main loop, on the walk's stepped clock (17 ms a frame) with the timers stepped
// each frame. The run takes place in a temporary program folder of links to the game folder's entries, so the user
// data starts empty there and the game folder stays as it was. The walk's lines and what they print are those of
// WalkScript.h and WalkDriver.h; --explore plays the one line "explore N SEED" (WalkExplorer.h). --shots writes each
// shot as "<name>.png" to DIR (made when missing); --user-data copies the run's user data to DIR (made when
// missing) when the game has ended, so that a test can look at the files the walk made.
//
// Each run of the game is a process of its own (this program again, with --run): a restart starts the game anew
// on the same user data. This process watches the runs: it fails the walk when no frame comes for 10 s of the
// game's processor time or 10 minutes of waiting (a hang), when a file of the save data that the game wrote is one
// that savedump cannot read (WalkSaveCheck.h), or when the run ends without its state (a crash or a sanitizer's
// report). When the explorer was playing, it prints after the
// reason, on stderr, a walk that plays the explorer's run again up to there: the walk's lines before the "explore"
// line, "explore <frames> <seed>" up to the explorer's last 50 inputs in this run of the game, and those inputs
// with the waits between them.
//
// Status: 0 when the whole walk ran and the game showed no box that fails it; 1 when a line is unknown, fails or
// times out, when such a box was shown, the game ended early or the watch failed the walk (the walk file's line
// on stderr: "demowalk: <walk>:<line>: <reason>"); 2 for a wrong command line.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "01-platform/Clock.h"
#include "01-platform/FileSystem.h"
#include "01-platform/PeriodicTimers.h"
#include "01-platform/Process.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/game/ProgramEntry.h"
#include "07-app/userdata/UserDataFolder.h"
#include "15-game/data/save/SaveClock.h"
#include "programs/moonquill/GameProgramInstall.h"
#include "programs/moonquill/MoonquillDescription.h"
#include "tools/ToolArguments.h"
#include "tools/ToolTemporaryFolder.h"
#include "tools/demowalk/WalkBoxes.h"
#include "tools/demowalk/WalkClock.h"
#include "tools/demowalk/WalkDriver.h"
#include "tools/demowalk/WalkReplay.h"
#include "tools/demowalk/WalkRunFiles.h"
#include "tools/demowalk/WalkRunState.h"
#include "tools/demowalk/WalkRuntime.h"
#include "tools/demowalk/WalkSaveCheck.h"
#include "tools/demowalk/WalkScript.h"

namespace {

constexpr const char* kProgramName = "moonquill";
constexpr const char* kUsage =
    "usage: demowalk <game-folder> <walk-file> [--shots DIR] [--user-data DIR]\n"
    "       demowalk <game-folder> --explore SEED --frames N [--shots DIR] [--user-data DIR]\n";
// A run that draws no frame while it has the processor this long hangs. The time is the game's own processor time,
// so that a run at a low priority on a busy computer, which may wait long for the processor, does not count as
// hanging; a run that waits without the processor hangs after the longer wall time.
constexpr std::chrono::seconds kHangTime{10};
constexpr std::chrono::seconds kBlockedTime{600};
constexpr std::chrono::milliseconds kWatchStep{100};
// The save data is read again this often while a run goes on.
constexpr int kSaveCheckSteps = 5;

struct Options {
  std::string game;
  std::string walk;
  std::string explore;
  std::string frames;
  std::string shots;
  std::string userData;
  // A run of the game: the run folder the watching process made.
  std::string run;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string* value = nullptr;
    if (args[i] == "--shots") {
      value = &options.shots;
    } else if (args[i] == "--user-data") {
      value = &options.userData;
    } else if (args[i] == "--explore") {
      value = &options.explore;
    } else if (args[i] == "--frames") {
      value = &options.frames;
    } else if (args[i] == "--run") {
      value = &options.run;
    } else if (args[i].starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      return std::nullopt;
    }
    *value = args[++i];
  }
  const bool exploring = !options.explore.empty() || !options.frames.empty();
  if (exploring ? positional.size() != 1 || options.explore.empty() || options.frames.empty()
                : positional.size() != 2) {
    return std::nullopt;
  }
  options.game = positional[0];
  if (!exploring) {
    options.walk = positional[1];
  }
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

// One run of the game, in this process, from where the run state stands; the state is written back at its end.
int PlayRun(const Options& options, const WalkScript& walk, const std::string& walkName, const WalkRunFiles& files) {
  std::optional<WalkRunState> state = ReadWalkRunState(files.state);
  const std::optional<std::string> programFile = platform::ToEnginePath((files.program / kProgramName).string());
  if (!state || !programFile) {
    std::fprintf(stderr, "demowalk: %s: not a run folder\n", files.folder.string().c_str());
    return 2;
  }
  OverrideModuleFileNameForTest(*programFile);
  // The per-user folders of the run are its own and empty: the game chooses the user data beside its program.
  platform::OverrideSpecialFolderRoot((files.folder / "special").string());

  platform::ScopedHeadlessWindowSystem windows;
  CWalkBoxes boxes;
  CWalkClock clock;
  platform::IClockSource* previousClock = platform::SetClockSource(&clock);
  platform::GetPeriodicTimers().SetStepped(true);
  // Saves are dated by the walk's calendar, so that the save panels' pictures repeat from run to run.
  std::tm saveDate{};
  saveDate.tm_year = 2026 - 1900;
  saveDate.tm_mon = 3;
  saveDate.tm_mday = 1;
  saveDate.tm_hour = 21;
  saveDate.tm_min = 30;
  SetLocalNowForTest(&saveDate);

  std::optional<std::filesystem::path> shots;
  if (!options.shots.empty()) {
    shots = std::filesystem::absolute(options.shots);
  }
  InstallGameProgram();
  {
    CWalkDriver driver(walk, walkName, shots, windows, boxes, clock, files, *state);
    static CMoonquillDescription description;
    CWalkRuntime runtime([&driver](CSceneManager& scenes) { driver.OnPass(scenes); });
    RunGameProgram(description, runtime, CGameProgramOptions());
    driver.Finish();
  }
  platform::SetClockSource(previousClock);
  if (!options.userData.empty()) {
    std::error_code error;
    const std::optional<std::string> from = platform::ToHostPath(GetGameDataFolder());
    if (from && std::filesystem::is_directory(*from, error)) {
      std::filesystem::copy(
          *from, options.userData,
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
    }
    if (error && state->end != WalkRunState::End::kFailed) {
      state->end = WalkRunState::End::kFailed;
      state->failure = walkName + ": cannot copy the user data to " + options.userData + ": " + error.message();
    }
  }
  return WriteWalkRunState(files.state, *state) ? 0 : 1;
}

// "<frame> <explore frames> <command index>" of the run's last frame; nothing before the first.
struct WalkBeat {
  std::int64_t frame = 0;
  std::int64_t exploreFrames = 0;
  std::size_t next = 0;
};

std::optional<WalkBeat> ReadBeat(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  WalkBeat beat;
  if (!(in >> beat.frame >> beat.exploreFrames >> beat.next)) {
    return std::nullopt;
  }
  return beat;
}

// The watch of one run: the process is killed on a hang or on save data that cannot be read, with the reason.
struct RunWatch {
  std::optional<std::string> failure;
  std::optional<WalkBeat> beat;
  int status = 0;
};

// The processor time the process's main thread has had; nothing when the system does not tell it.
std::optional<std::chrono::nanoseconds> ProcessorTime(platform::ProcessId process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/schedstat", std::ios::binary);
  std::int64_t nanoseconds = 0;
  if (!(in >> nanoseconds)) {
    return std::nullopt;
  }
  return std::chrono::nanoseconds(nanoseconds);
}

RunWatch WatchRun(platform::ProcessId process, const WalkRunFiles& files, CWalkSaveWatch& saves) {
  RunWatch watch;
  std::atomic<bool> ended{false};
  std::thread waiter([&watch, &ended, process]() {
    watch.status = platform::WaitForProcess(process);
    ended = true;
  });
  auto lastFrame = std::chrono::steady_clock::now();
  std::optional<std::chrono::nanoseconds> lastFrameWork = ProcessorTime(process);
  // Without the processor time from the start the wall time stands in for it; once the process has ended its
  // processor time cannot be read, and an ending process does not hang.
  const bool wallTime = !lastFrameWork;
  bool killed = false;
  for (int step = 1;; ++step) {
    std::this_thread::sleep_for(kWatchStep);
    if (ended) {
      break;
    }
    if (killed) {
      continue;
    }
    const std::optional<WalkBeat> beat = ReadBeat(files.beat);
    const auto now = std::chrono::steady_clock::now();
    const std::optional<std::chrono::nanoseconds> work = ProcessorTime(process);
    if (beat && (!watch.beat || beat->frame != watch.beat->frame)) {
      watch.beat = beat;
      lastFrame = now;
      lastFrameWork = work;
    }
    const bool busy =
        wallTime ? now - lastFrame >= kHangTime : work && lastFrameWork && *work - *lastFrameWork >= kHangTime;
    std::optional<std::string> failure;
    if (busy) {
      failure = "the game hangs: no frame for " + std::to_string(kHangTime.count()) + " s";
    } else if (now - lastFrame >= kBlockedTime) {
      failure = "the game hangs: no frame for " + std::to_string(kBlockedTime.count()) + " s while it waited";
    } else if (step % kSaveCheckSteps == 0) {
      std::ifstream data(files.data, std::ios::binary);
      const std::string folder{std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>()};
      if (std::optional<std::string> fault = folder.empty() ? std::nullopt : saves.Check(folder)) {
        failure = "savedump cannot read the save data " + *fault;
      }
    }
    // A process that ended meanwhile did not hang; its save data is read once more after it.
    if (failure && !ended) {
      watch.failure = std::move(failure);
      platform::KillProcess(process);
      killed = true;
    }
  }
  waiter.join();
  return watch;
}

// The runs of the game one after the other, each in a process of its own, until the walk is done or fails.
int WatchRuns(const std::vector<std::string>& args, const WalkScript& walk, const std::string& walkName,
              const WalkRunFiles& files) {
  std::error_code error;
  // This program's own file, even when a rebuild has replaced it on disk since it started.
  const std::string self = "/proc/self/exe";
  std::vector<std::string> command = {self};
  command.insert(command.end(), args.begin(), args.end());
  command.insert(command.end(), {"--run", files.folder.string()});

  WalkRunState state;
  CWalkSaveWatch saves;
  for (;;) {
    state.end = WalkRunState::End::kNone;
    if (!WriteWalkRunState(files.state, state)) {
      std::fprintf(stderr, "demowalk: cannot write %s\n", files.state.string().c_str());
      return 1;
    }
    std::filesystem::remove(files.beat, error);
    std::fflush(stdout);
    const std::optional<platform::ProcessId> process = platform::StartProcess(command);
    if (!process) {
      std::fprintf(stderr, "demowalk: cannot start %s\n", self.c_str());
      return 1;
    }
    RunWatch watch = WatchRun(*process, files, saves);
    const std::optional<WalkRunState> ended = ReadWalkRunState(files.state);
    std::optional<std::string> failure = watch.failure;
    if (!failure) {
      // The user data as the game left it at its end.
      std::ifstream data(files.data, std::ios::binary);
      const std::string folder{std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>()};
      if (std::optional<std::string> fault = folder.empty() ? std::nullopt : saves.Check(folder)) {
        failure = "savedump cannot read the save data " + *fault;
      }
    }
    if (!failure && (!ended || ended->end == WalkRunState::End::kNone)) {
      failure = "the game's process ended with status " + std::to_string(watch.status) + " before the run did";
    } else if (!failure && watch.status != 0) {
      // A sanitizer's report at the end of the process (leaks) changes only its status.
      failure = "the game's process ended with status " + std::to_string(watch.status);
    }
    const WalkBeat beat = watch.beat.value_or(WalkBeat{state.frames, state.exploreFrames, state.next});
    if (failure) {
      // The line the run had reached.
      const std::size_t next = beat.next;
      const int line = next < walk.commands.size() ? walk.commands[next].line
                       : walk.commands.empty()     ? 0
                                                   : walk.commands.back().line;
      std::fprintf(stderr, "demowalk: %s:%d: %s\n", walkName.c_str(), line, failure->c_str());
      PrintWalkReplay(walk, next, beat.frame, beat.exploreFrames, files.journal, stderr);
      return 1;
    }
    state = *ended;
    if (state.end == WalkRunState::End::kFailed) {
      std::fprintf(stderr, "demowalk: %s\n", state.failure.c_str());
      PrintWalkReplay(walk, state.next, state.frames - 1, state.exploreFrames, files.journal, stderr);
      return 1;
    }
    if (state.end == WalkRunState::End::kDone) {
      PrintExploredScreens(state, stdout);
      return 0;
    }
  }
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

  std::string text;
  std::string walkName = options->walk;
  if (options->walk.empty()) {
    text = "explore " + options->frames + " " + options->explore + "\n";
    walkName = "explore";
  } else {
    // Only a regular file is read: a FIFO or a device in its place would hold the tool for good or never end.
    bool notRegular = false;
    std::optional<std::string> read = platform::ReadRegularHostFile(options->walk, &notRegular);
    if (!read) {
      std::fprintf(stderr, "demowalk: %s %s\n", notRegular ? "not a regular file:" : "cannot read",
                   options->walk.c_str());
      return 2;
    }
    text = std::move(*read);
  }
  WalkParseError error;
  const std::optional<WalkScript> walk = ParseWalk(text, error);
  if (!walk) {
    if (options->walk.empty()) {
      std::fprintf(stderr, "demowalk: --explore takes a seed from 0 to 2^64 - 1 and --frames 1 to 100000000\n");
      return 2;
    }
    std::fprintf(stderr, "demowalk: %s:%d: %s\n", options->walk.c_str(), error.line, error.message.c_str());
    return 1;
  }
  if (!options->run.empty()) {
    return PlayRun(*options, *walk, walkName, WalkRunFiles(options->run));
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
  const WalkRunFiles files(temporary.Path());
  if (temporary.Path().empty() || !LinkGameFolder(options->game, files.program)) {
    std::fprintf(stderr, "demowalk: cannot make the program folder of the run\n");
    return 1;
  }
  return WatchRuns(args, *walk, walkName, files);
}
