// screenrun: runs a system screen through the scene manager without a window, frame by frame on a test clock.
//
//   screenrun <data-folder> --user <folder> --screen <kind> [args] --frames N [--ms 17] [--input <file>]
//             [--answer yes|no]... [--png out.png]
//
// The data folder stands where the program folder stands; the user folder takes the user files ("VPConfig.ini",
// "VPKeyMap.dat", "VPPass.dat", "VPShare.dat"), made when missing. The game's definition files (text styles, fonts,
// balloon paddings, share declarations) are read before the first screen, the share variables start from their
// declared values. Screen kinds and their arguments:
//   plain <script> <label>    a screen that runs its script from the label
//   game <page>               an in-game screen in mode 1 playing the page (label "Main") over a plain screen,
//                             its System layer running "ZAZazadoz/Script/Adventure.txt"; the play stands in the
//                             page, so "QuickSave" writes "VPQuick0001.dat" to the user folder
//   backlog [--save <file>]   the back-log screen over a plain screen, showing the back log of the save file
//   title                     the title screen with its opening, as the game's first screen
//   eyecatch | report | select [--load <save>]
//                             a screen of the game between chapters over a plain screen, with the game rules; the
//                             play is the save's when given (a select screen then counts as rebuilt after a load
//                             and writes no auto-save). Each save file the screen writes to the user folder prints
//                             as "wrote <name>"; the run ends after the frame in which the screen returned, printed
//                             as "return <event>".
//   flow [--load <save>]      the game-flow screen over a plain screen, with the game rules: a new play from its
//                             prologue, or the save's play resumed. Each state it runs prints with the turn and
//                             the screen it pushes ("story <event> [arg=value]..." for a story event), each event
//                             it is returned to as "flow return <event>"; the pushed screens, the save files
//                             written and the end are printed as for the screens above. Only frames in which
//                             something happens print their "frame N:" line.
// The input file holds one input a line, delivered at the start of its frame (frames count from 1; "#" starts a
// comment line):
//   <frame> key <vk> | click <x> <y> [right] | wheel <notches> | ctrl down|up | event <name> [a=v]...
// Printed: the screen's construction, then per frame "frame N:" with the inputs, state changes, events and labels
// the screen reported, and the boxes shown ("box <title> <file id>-<line>"; the answers come from --answer in order,
// else each box's default). The run ends with the screens destroyed (the user files written) and "end". An error
// that ends the run shows the box of the game's top level (a movie that cannot be opened names its file) and ends it
// with status 1, a wrong command line or input file with 2.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/WindowMessages.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "07-app/game/TopLevelHandlers.h"
#include "07-app/userdata/UserDataFolder.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CSharedModuleCache.h"
#include "14-compiler/ScriptCompilerInstall.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/adventure/runtime/CAdventureRunner.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CBackLogScreen.h"
#include "15-game/screens/CConfigScreen.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/CScriptScreen.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/story/CEyeCatchScreen.h"
#include "15-game/story/CGameReportScreen.h"
#include "15-game/story/CGameRuleView.h"
#include "15-game/story/CGameSelectScreen.h"
#include "tools/CToolFrameRun.h"
#include "tools/ScreenToolSupport.h"
#include "tools/ToolArguments.h"
#include "tools/ToolGameData.h"
#include "tools/screenrun/ScreenTrace.h"

namespace {

constexpr const char* kUsage =
    "usage: screenrun <data-folder> --user <folder> --screen <kind> [args] --frames N [--ms 17] [--input <file>]\n"
    "                 [--answer yes|no]... [--png out.png]\n"
    "kinds: plain <script> <label> | game <page-script> | saveload save|load | config\n"
    "       | script <path> <label> [--skippable] [--fast] | backlog [--save <file>] | title\n"
    "       | eyecatch | report | select [--load <save>] | flow [--load <save>]\n";
constexpr int kWheelNotch = 120;

struct Options {
  std::string folder;
  std::string user;
  std::string kind;
  std::vector<std::string> kindArgs;
  long frames = -1;
  long ms = 17;
  std::string input;
  std::vector<int> answers;
  std::string png;
  std::string save;
};

// One line of the input file.
struct Input {
  long frame = 0;
  std::string what;
  std::vector<std::string> words;
};

// The screen kinds: the number of arguments, the screen they make and, for a screen pushed over another, the one
// below.
struct ScreenKind {
  std::size_t argCount;
  std::function<std::unique_ptr<CScreen>(const std::vector<std::string>&)> make;
  std::function<std::unique_ptr<CScreen>()> below;
};

// The place of the screen the pushed screens return to: a screen without a script.
std::unique_ptr<CScreen> BelowScreen() { return std::make_unique<CTracedPlainScreen>(CPath(), CScriptCommand()); }

bool IsGameKind(const std::string& kind) {
  return kind == "eyecatch" || kind == "report" || kind == "select" || kind == "flow";
}

// A screen of the game between chapters with the rules installed before it, the first screen, loads them; then the
// play of the save when one is given (arguments: nothing or the save).
template <class Screen, class... Args>
std::unique_ptr<CScreen> MakeGameScreen(const std::vector<std::string>& args, Args... screenArgs) {
  InstallGameRules();
  auto screen = std::make_unique<CTracedPushedScreen<Screen>>(screenArgs...);
  if (!args.empty() && !ReadSaveIntoPlay(args[0])) {
    return nullptr;
  }
  return screen;
}

const std::map<std::string, ScreenKind>& ScreenKinds() {
  static const std::map<std::string, ScreenKind> kinds = {
      {"plain",
       {2,
        [](const std::vector<std::string>& args) -> std::unique_ptr<CScreen> {
          return std::make_unique<CTracedPlainScreen>(CPath(platform::Utf8ToCp932(args[0])),
                                                      CScriptCommand(platform::Utf8ToCp932(args[1])));
        },
        nullptr}},
      {"game",
       {1,
        [](const std::vector<std::string>& args) -> std::unique_ptr<CScreen> {
          const std::string page = platform::Utf8ToCp932(args[0]);
          SetAdventureModeMaker([page](std::int32_t, CGameScreen& screen) {
            // The play stands in the page, as the story flow would have started it: the page can be quick saved.
            GetPlayData().StartScript(page);
            return std::make_unique<CAdventureRunner>(screen);
          });
          return std::make_unique<CTracedGameScreen>(CPath(page), CScriptCommand("Main"), 1);
        },
        BelowScreen}},
      {"saveload",
       {1,
        [](const std::vector<std::string>& args) -> std::unique_ptr<CScreen> {
          return std::make_unique<CTracedPushedScreen<CSaveLoadScreen>>(nullptr, args[0] == "save");
        },
        BelowScreen}},
      {"config",
       {0,
        [](const std::vector<std::string>&) -> std::unique_ptr<CScreen> {
          return std::make_unique<CTracedPushedScreen<CConfigScreen>>(nullptr);
        },
        BelowScreen}},
      {"script",
       {2,
        [](const std::vector<std::string>& args) -> std::unique_ptr<CScreen> {
          auto screen = std::make_unique<CTracedPushedScreen<CScriptScreen>>(
              CPath(platform::Utf8ToCp932(args[0])), CScriptCommand(platform::Utf8ToCp932(args[1])));
          for (std::size_t i = 2; i < args.size(); ++i) {
            screen->SetSkippable(screen->IsSkippable() || args[i] == "--skippable");
            screen->SetFastForward(screen->IsFastForward() || args[i] == "--fast");
          }
          return screen;
        },
        BelowScreen}},
      {"backlog",
       {0,
        [](const std::vector<std::string>& args) -> std::unique_ptr<CScreen> {
          // The screen first: the first screen loads the game data the save is read with.
          auto screen = std::make_unique<CTracedPushedScreen<CBackLogScreen>>(nullptr);
          if (!args.empty() && !ReadSaveIntoPlay(args[0])) {
            return nullptr;
          }
          return screen;
        },
        BelowScreen}},
      {"eyecatch",
       {0, [](const std::vector<std::string>& args) { return MakeGameScreen<CEyeCatchScreen>(args); },
        [] { return std::make_unique<CTracedReturnScreen>(); }}},
      {"report",
       {0, [](const std::vector<std::string>& args) { return MakeGameScreen<CGameReportScreen>(args); },
        [] { return std::make_unique<CTracedReturnScreen>(); }}},
      {"select",
       {0, [](const std::vector<std::string>& args) { return MakeGameScreen<CGameSelectScreen>(args, !args.empty()); },
        [] { return std::make_unique<CTracedReturnScreen>(); }}},
      {"flow",
       {0,
        [](const std::vector<std::string>& args) -> std::unique_ptr<CScreen> {
          InstallGameRules();
          auto screen = std::make_unique<CTracedFlowScreen>();
          if (!args.empty() && !ReadSaveIntoPlay(args[0])) {
            return nullptr;
          }
          return screen;
        },
        [] { return std::make_unique<CTracedReturnScreen>(); }}},
      {"title",
       {0,
        [](const std::vector<std::string>&) -> std::unique_ptr<CScreen> {
          return std::make_unique<CTracedPushedScreen<CTitleScreen>>(true);
        },
        nullptr}},
  };
  return kinds;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--user" && hasValue) {
      options.user = args[++i];
    } else if (arg == "--screen" && hasValue) {
      options.kind = args[++i];
      const auto kind = ScreenKinds().find(options.kind);
      if (kind == ScreenKinds().end() || i + kind->second.argCount >= args.size()) {
        return std::nullopt;
      }
      options.kindArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              args.begin() + static_cast<std::ptrdiff_t>(i + kind->second.argCount) + 1);
      i += kind->second.argCount;
    } else if (arg == "--frames" && hasValue) {
      if (!ParseCount(args[++i], 10000000, options.frames)) {
        return std::nullopt;
      }
    } else if (arg == "--ms" && hasValue) {
      if (!ParseCount(args[++i], 10000, options.ms)) {
        return std::nullopt;
      }
    } else if (arg == "--input" && hasValue) {
      options.input = args[++i];
    } else if (arg == "--answer" && hasValue) {
      const std::string& answer = args[++i];
      if (answer != "yes" && answer != "no") {
        return std::nullopt;
      }
      options.answers.push_back(answer == "yes" ? platform::IDYES : platform::IDNO);
    } else if ((arg == "--skippable" || arg == "--fast") && options.kind == "script") {
      options.kindArgs.push_back(arg);
    } else if (arg == "--png" && hasValue) {
      options.png = args[++i];
    } else if (arg == "--save" && hasValue && options.kind == "backlog") {
      options.kindArgs.push_back(args[++i]);
    } else if (arg == "--load" && hasValue && IsGameKind(options.kind) && options.kindArgs.empty()) {
      options.kindArgs.push_back(args[++i]);
    } else if (arg.starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (options.kind == "saveload" && options.kindArgs[0] != "save" && options.kindArgs[0] != "load") {
    return std::nullopt;
  }
  if (positional.size() != 1 || options.user.empty() || options.kind.empty() || options.frames < 0) {
    return std::nullopt;
  }
  options.folder = positional[0];
  return options;
}

bool IsInteger(const std::string& text, long& value) { return ParseCount(text, 1L << 30, value); }

// The inputs of the file in frame order; an empty optional names the first bad line through error.
std::optional<std::vector<Input>> ReadInputs(const std::string& path, std::string& error) {
  // Only a regular file is read: a FIFO or a device in its place would hold the tool for good or never end.
  bool notRegular = false;
  const std::optional<std::string> text = platform::ReadRegularHostFile(path, &notRegular);
  if (!text) {
    error = path + (notRegular ? ": not a regular file" : ": cannot read");
    return std::nullopt;
  }
  std::istringstream file(*text);
  std::vector<Input> inputs;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::istringstream words(line);
    std::string frame;
    if (!(words >> frame) || frame.starts_with("#")) {
      continue;
    }
    Input input;
    std::string word;
    words >> input.what;
    while (words >> word) {
      input.words.push_back(word);
    }
    long value = 0;
    const std::size_t n = input.words.size();
    bool ok = IsInteger(frame, input.frame) && input.frame >= 1;
    if (input.what == "key") {
      ok = ok && n == 1 && IsInteger(input.words[0], value);
    } else if (input.what == "click") {
      ok = ok && (n == 2 || (n == 3 && input.words[2] == "right")) && IsInteger(input.words[0], value) &&
           IsInteger(input.words[1], value);
    } else if (input.what == "wheel") {
      char* end = nullptr;
      ok = ok && n == 1 && (std::strtol(input.words[0].c_str(), &end, 10), *end == '\0') && !input.words[0].empty();
    } else if (input.what == "ctrl") {
      ok = ok && n == 1 && (input.words[0] == "down" || input.words[0] == "up");
    } else if (input.what == "event") {
      ok = ok && n >= 1;
      for (std::size_t i = 1; ok && i < n; ++i) {
        ok = input.words[i].find('=') != std::string::npos;
      }
    } else {
      ok = false;
    }
    if (!ok) {
      error = path + ":" + std::to_string(number) + ": bad input line";
      return std::nullopt;
    }
    inputs.push_back(std::move(input));
  }
  std::stable_sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.frame < b.frame; });
  return inputs;
}

class Runner {
 public:
  Runner(const Options& options, platform::ScopedHeadlessMessageBoxes& boxes) : options_(options), boxes_(boxes) {}

  int Run(const std::vector<Input>& inputs) {
    CToolFrameRun frames(options_.ms);
    IScriptEngineServices* previousServices = SetScriptEngineServices(&services_);
    int status = 0;
    // An error that ends the run shows the box the game's top level shows.
    const bool ran = RunWithGameHandlers([&] {
      CSceneManager manager;
      // The saves already in the user folder were not written by this run.
      PrintWrittenSaves(false);
      LoadToolDefinitions();
      const ScreenKind& kind = ScreenKinds().at(options_.kind);
      std::unique_ptr<CScreen> screen = kind.make(options_.kindArgs);
      if (screen == nullptr) {
        throw CException_Abort();
      }
      std::string start = options_.kind;
      for (const std::string& arg : options_.kindArgs) {
        start += " " + arg;
      }
      std::printf("start: %s\n", start.c_str());
      if (kind.below) {
        manager.StartScene(kind.below());
        manager.PushScene(std::move(screen));
      } else {
        manager.StartScene(std::move(screen));
      }
      PrintBoxes();
      std::size_t next = 0;
      const bool quietFrames = options_.kind == "flow";
      for (long frame = 1; frame <= options_.frames; ++frame) {
        const std::string header = "frame " + std::to_string(frame) + ":\n";
        if (quietFrames) {
          SetPendingHeader(header);
        } else {
          std::fputs(header.c_str(), stdout);
        }
        frames.Advance();
        manager.DeleteEndedScenes();
        for (; next < inputs.size() && inputs[next].frame == frame; ++next) {
          Deliver(manager, inputs[next]);
        }
        CScene* scene = manager.GetCurrent();
        if (scene == nullptr) {
          TracePrintf("  no scene\n");
          break;
        }
        frames.Step(*scene);
        PrintState(manager);
        PrintBoxes();
        if (IsGameKind(options_.kind)) {
          PrintWrittenSaves();
          const auto* below = dynamic_cast<const CTracedReturnScreen*>(manager.GetCurrent());
          if (below != nullptr && below->HasReturned()) {
            break;
          }
        }
      }
      manager.Stop();
      manager.DeleteEndedScenes();
    });
    if (!ran) {
      status = 1;
    }
    PrintBoxes();
    SetPendingHeader("");
    std::printf("end: live screens %d\n", CScreen::GetLiveCount());
    GetSharedModuleCache().Purge();
    SetScriptEngineServices(previousServices);
    if (status == 0 && !options_.png.empty() && !frames.SavePicture("screenrun", options_.png)) {
      status = 1;
    }
    return status;
  }

 private:
  void Deliver(CSceneManager& manager, const Input& input) {
    std::string line = "  input " + input.what;
    for (const std::string& word : input.words) {
      line += " " + word;
    }
    TracePrintf("%s\n", line.c_str());
    const auto send = [&manager](std::uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
      manager.Dispatch(nullptr, message, wParam, lParam);
    };
    if (input.what == "key") {
      const auto key = static_cast<platform::WPARAM>(std::strtol(input.words[0].c_str(), nullptr, 10));
      send(platform::WM_KEYDOWN, key, 0);
      send(kMsgKeyPressed, key, 0);
      send(platform::WM_KEYUP, key, 0);
    } else if (input.what == "click") {
      const auto x = static_cast<std::int32_t>(std::strtol(input.words[0].c_str(), nullptr, 10));
      const auto y = static_cast<std::int32_t>(std::strtol(input.words[1].c_str(), nullptr, 10));
      SendToolClick(manager, services_, x, y, input.words.size() == 3);
    } else if (input.what == "wheel") {
      const long notches = std::strtol(input.words[0].c_str(), nullptr, 10);
      const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(notches * kWheelNotch));
      send(platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(delta) << 16, 0);
    } else if (input.what == "ctrl") {
      services_.SetCtrl(input.words[0] == "down");
    } else if (input.what == "event") {
      CScriptCommand event(platform::Utf8ToCp932(input.words[0]));
      for (std::size_t i = 1; i < input.words.size(); ++i) {
        const std::size_t equals = input.words[i].find('=');
        const std::string name = input.words[i].substr(0, equals);
        const std::string value = input.words[i].substr(equals + 1);
        long number = 0;
        if (IsInteger(value, number)) {
          event.AddInt(name, static_cast<std::int32_t>(number));
        } else {
          event.AddString(name, platform::Utf8ToCp932(value));
        }
      }
      if (CScene* scene = manager.GetCurrent()) {
        scene->OnEvent(event);
      }
    }
  }

  void PrintState(CSceneManager& manager) {
    auto* screen = dynamic_cast<CStateStage*>(manager.GetCurrent());
    if (screen == nullptr) {
      return;
    }
    const std::int32_t state = screen->GetState();
    if (screen != lastScreen_ || state != lastState_) {
      TracePrintf("  state %d\n", state);
      lastScreen_ = screen;
      lastState_ = state;
    }
  }

  // The save files of the user folder that are new or changed since the last frame (without printing: noted only).
  void PrintWrittenSaves(bool print = true) {
    const std::filesystem::path folder(options_.user);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".dat") || !name.starts_with("VP") || name == "VPShare.dat" || name == "VPPass.dat" ||
          name == "VPKeyMap.dat") {
        continue;
      }
      const auto stamp = entry.last_write_time(error);
      auto [known, added] = saves_.try_emplace(name, stamp);
      if ((added || known->second != stamp) && print) {
        TracePrintf("  wrote %s\n", name.c_str());
      }
      known->second = stamp;
    }
  }

  void PrintBoxes() {
    if (printedBoxes_ < boxes_.Boxes().size()) {
      FlushPendingHeader();
    }
    PrintNewBoxes(boxes_, printedBoxes_);
  }

  const Options& options_;
  platform::ScopedHeadlessMessageBoxes& boxes_;
  CToolInputServices services_;
  std::size_t printedBoxes_ = 0;
  std::map<std::string, std::filesystem::file_time_type> saves_;
  const CStateStage* lastScreen_ = nullptr;
  std::int32_t lastState_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<Options> options = ParseToolCommandLine(argc, argv, kUsage, ParseOptions, status);
  if (!options) {
    return status;
  }
  std::vector<Input> inputs;
  if (!options->input.empty()) {
    std::string error;
    std::optional<std::vector<Input>> read = ReadInputs(options->input, error);
    if (!read) {
      std::fprintf(stderr, "screenrun: %s\n", error.c_str());
      return 2;
    }
    inputs = std::move(*read);
  }
  const std::optional<std::string> engineFolder = FolderArgument("screenrun", options->folder);
  if (!engineFolder) {
    return 2;
  }
  const std::optional<std::string> engineUser = FolderArgument("screenrun", options->user, true);
  if (!engineUser) {
    return 2;
  }
  SetBaseDirectory(*engineFolder);
  InstallScriptCompiler();
  InstallAdvScriptParser();
  SetUserDataFolder(kGameDataTable, kUserDataRegistry, *engineUser);
  SetUserDataKind(kUserDataRegistry);
  platform::ScopedHeadlessMessageBoxes boxes;
  for (const int answer : options->answers) {
    boxes.QueueAnswer(answer);
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return Runner(*options, boxes).Run(inputs);
}
