// advrun: plays an adventure script in an in-game screen without a window, frame by frame on a test clock, as a
// story step starts it.
//
//   advrun <data-folder> <script> [--mode 2|1] [--label L] --frames N [--ms 17] [--click-every K] [--pick I,...]
//          [--set KEY=VALUE]... [--no-sound] [--save FILE] [--resume FILE] [--trace] [--png out.png]
//
// The data folder stands where the program folder stands; the script path is relative to it. The user data lives
// in a temporary folder for the run; --set overrides a "VPConfig.ini" value there before the game reads it. The
// game's definition files (text styles, fonts, balloon paddings, share declarations) are read first. Mode 2
// (the default) plays a compiled adventure script, starting at label L when one is given; mode 1 runs label L
// (default "Main") of an engine page. The screen sits over a plain screen, as over the story screen; the run stops
// after N frames of --ms milliseconds or when the screen returns. Every K frames a left click goes to the middle of
// the screen; at each choice that waits the next --pick index is chosen. --save writes the play after the last
// frame; --resume makes the play of a save the one the screen resumes (a replay to its position).
// Printed: with --trace one line per event under "frame N" (steps, actions, helper labels, host calls, back-log and
// position entries, replays, picks), the boxes shown ("box <title> <file id>-<line>"), then "end: step S backlog B
// position P". An error that ends the run prints its box cascade (the last one the box of the game's top level, a
// movie that cannot be opened naming its file) and ends with status 1; a wrong command line with 2.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/SoundOutput.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/NullSoundOutput.h"
#include "02-base/errors/CException.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/config/GameConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/TopLevelHandlers.h"
#include "07-app/userdata/UserDataFolder.h"
#include "08-media/CSoundManager.h"
#include "08-media/device/SoundDevice.h"
#include "10-action/flow/CSelectAction.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CSharedModuleCache.h"
#include "14-compiler/ScriptCompilerInstall.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/adventure/runtime/AdventureModes.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScreen.h"
#include "tools/CToolFrameRun.h"
#include "tools/ScreenToolSupport.h"
#include "tools/ToolArguments.h"
#include "tools/ToolGameData.h"
#include "tools/ToolTemporaryFolder.h"
#include "tools/advrun/AdvRunTrace.h"

namespace {

constexpr const char* kUsage =
    "usage: advrun <data-folder> <script> [--mode 2|1] [--label L] --frames N [--ms 17] [--click-every K]\n"
    "              [--pick I,...] [--set KEY=VALUE]... [--no-sound] [--save FILE] [--resume FILE] [--trace]\n"
    "              [--png out.png]\n";

struct Options {
  std::string folder;
  std::string script;
  long mode = 2;
  std::string label;
  long frames = -1;
  long ms = 17;
  long clickEvery = 0;
  std::vector<long> picks;
  std::vector<std::pair<std::string, std::string>> settings;
  bool sound = true;
  std::string save;
  std::string resume;
  bool trace = false;
  std::string png;
};

// Comma-separated whole numbers, each 0 or more.
bool ParsePicks(const std::string& text, std::vector<long>& picks) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    long value = 0;
    if (!ParseCount(text.substr(start, comma - start), 100000, value)) {
      return false;
    }
    picks.push_back(value);
    if (comma == std::string::npos) {
      return true;
    }
    start = comma + 1;
  }
}

// A key of "VPConfig.ini" is one that the game writes there.
bool IsConfigKey(const std::string& key) {
  static const std::string text = "\n" + FormatGameConfig(CGameConfig());
  if (key.empty() || key.find_first_of(" \t=\r\n") != std::string::npos) {
    return false;
  }
  const std::size_t at = text.find("\n" + key);
  const std::size_t after = at + 1 + key.size();
  return at != std::string::npos && after < text.size() &&
         (text[after] == '\t' || text[after] == ' ' || text[after] == '=');
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (arg == "--mode" && hasValue) {
      ok = ParseCount(args[++i], 2, options.mode) && options.mode >= 1;
    } else if (arg == "--label" && hasValue) {
      options.label = args[++i];
    } else if (arg == "--frames" && hasValue) {
      ok = ParseCount(args[++i], 10000000, options.frames);
    } else if (arg == "--ms" && hasValue) {
      ok = ParseCount(args[++i], 10000, options.ms) && options.ms >= 1;
    } else if (arg == "--click-every" && hasValue) {
      ok = ParseCount(args[++i], 10000000, options.clickEvery) && options.clickEvery >= 1;
    } else if (arg == "--pick" && hasValue) {
      ok = ParsePicks(args[++i], options.picks);
    } else if (arg == "--set" && hasValue) {
      const std::string& setting = args[++i];
      const std::size_t equals = setting.find('=');
      ok = equals != std::string::npos && IsConfigKey(setting.substr(0, equals)) && equals + 1 < setting.size();
      if (ok) {
        options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
      }
    } else if (arg == "--no-sound") {
      options.sound = false;
    } else if (arg == "--save" && hasValue) {
      options.save = args[++i];
    } else if (arg == "--resume" && hasValue) {
      options.resume = args[++i];
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--png" && hasValue) {
      options.png = args[++i];
    } else if (arg.starts_with("--")) {
      ok = false;
    } else {
      positional.push_back(arg);
    }
    if (!ok) {
      return std::nullopt;
    }
  }
  if (positional.size() != 2 || options.frames < 0) {
    return std::nullopt;
  }
  options.folder = positional[0];
  options.script = positional[1];
  return options;
}

// "VPConfig.ini" with the game's defaults and the overrides after them (a later line wins).
bool WriteConfig(const std::filesystem::path& folder, const Options& options) {
  std::string text = FormatGameConfig(CGameConfig());
  for (const auto& [key, value] : options.settings) {
    text += key + " = " + value + "\r\n";
  }
  const std::optional<std::string> engine = platform::ToEnginePath((folder / "VPConfig.ini").string());
  return engine && platform::WriteFileAtomically(*engine, std::as_bytes(std::span(text.data(), text.size()))).result ==
                       platform::AtomicWriteResult::kOk;
}

std::unique_ptr<platform::SoundOutput> OpenSilentOutput(platform::SoundOpenFailure& failure) {
  failure = platform::SoundOpenFailure::kNone;
  return std::make_unique<platform::NullSoundOutput>();
}

// The screen the in-game screen returns to, in place of the story screen.
class CBelowScreen final : public CScreen {
 public:
  CBelowScreen() : CScreen(CPath(), CScriptCommand()) {}
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<CBelowScreen>(); }
};

// The in-game screen, keeping the choice that waits so that the run can pick from it.
class CRunScreen final : public CGameScreen {
 public:
  using CGameScreen::CGameScreen;

  void BeginSelect(CSelectAction* choice) override {
    CGameScreen::BeginSelect(choice);
    choice_ = choice;
  }
  void EndSelect(CSelectAction* choice, const std::string& chosenName) override {
    choice_ = nullptr;
    CGameScreen::EndSelect(choice, chosenName);
  }
  void CancelSelect(CSelectAction* choice) override {
    choice_ = nullptr;
    CGameScreen::CancelSelect(choice);
  }

  CSelectAction* GetWaitingChoice() const { return choice_; }

 private:
  CSelectAction* choice_ = nullptr;
};

class Runner {
 public:
  Runner(const Options& options, platform::ScopedHeadlessMessageBoxes& boxes) : options_(options), boxes_(boxes) {}

  int Run() {
    CToolFrameRun frames(options_.ms);
    IScriptEngineServices* previousServices = SetScriptEngineServices(&services_);
    std::unique_ptr<CAdvRunTrace> trace;
    int status = 0;
    // Sound as the game has it, on a device that follows the test clock and is never heard.
    const platform::SoundOutputFactory previousOutput = platform::SetSoundOutputFactory(&OpenSilentOutput);
    std::optional<CSoundUser> soundUser;
    if (options_.sound) {
      soundUser.emplace();
    }
    // An error that ends the run shows the box the game's top level shows.
    const bool ran = RunWithGameHandlers([&] {
      CSceneManager manager(std::make_unique<CSoundManager>());
      LoadToolDefinitions();
      // The plain screen first: the first screen loads the game data the save is read with.
      manager.StartScene(std::make_unique<CBelowScreen>());
      std::unique_ptr<CRunScreen> made = MakeScreen();
      if (made == nullptr) {
        throw CException_Abort();
      }
      CRunScreen* screen = made.get();
      if (options_.trace) {
        trace = std::make_unique<CAdvRunTrace>();
        SetAdventureTrace(trace.get());
        std::printf("start\n");
      }
      manager.PushScene(std::move(made));
      PrintBoxes();
      for (long frame = 1; frame <= options_.frames; ++frame) {
        if (options_.trace) {
          std::printf("frame %ld\n", frame);
        }
        frames.Advance();
        manager.DeleteEndedScenes();
        CScene* scene = manager.GetCurrent();
        if (scene != screen) {
          if (options_.trace) {
            std::printf("  returned\n");
          }
          break;
        }
        if (options_.clickEvery > 0 && frame % options_.clickEvery == 0) {
          Trace("click");
          SendToolClick(manager, services_, CToolFrameRun::kWidth / 2, CToolFrameRun::kHeight / 2, false);
        }
        Pick(*screen);
        frames.Step(*scene);
        if (trace != nullptr) {
          trace->PrintNewEntries();
        }
        PrintBoxes();
      }
      if (!options_.save.empty()) {
        const std::optional<std::string> file = EngineFileArgument(options_.save);
        if (!file || GetPlayData().Write(CPath(*file)) != 0) {
          std::fprintf(stderr, "advrun: cannot write %s\n", options_.save.c_str());
          status = 1;
        }
      }
      manager.Stop();
      manager.DeleteEndedScenes();
    });
    if (!ran) {
      status = 1;
    }
    SetAdventureTrace(nullptr);
    PrintBoxes();
    const CPlayData& play = GetPlayData();
    std::printf("end: step %d backlog %d position %zu\n", play.GetPosition().messageNumber,
                play.GetBackLog().GetEntryCounter(), play.GetPosition().entries.size());
    GetSharedModuleCache().Purge();
    soundUser.reset();
    platform::SetSoundOutputFactory(previousOutput);
    SetScriptEngineServices(previousServices);
    if (status == 0 && !options_.png.empty() && !frames.SavePicture("advrun", options_.png)) {
      status = 1;
    }
    return status;
  }

 private:
  // The in-game screen as the story step makes it: a fresh start makes the script the play's current one, a resumed
  // save hands the screen the play's position.
  std::unique_ptr<CRunScreen> MakeScreen() {
    const std::string script = platform::Utf8ToCp932(options_.script);
    const std::string label = platform::Utf8ToCp932(options_.label);
    const bool engine = options_.mode == 1;
    auto screen = std::make_unique<CRunScreen>(CPath(script), CScriptCommand(engine && !label.empty() ? label : "Main"),
                                               static_cast<std::int32_t>(options_.mode));
    screen->SetEntryEffects(false);
    if (!options_.resume.empty()) {
      if (!ReadSaveIntoPlay(options_.resume)) {
        return nullptr;
      }
      screen->GetSavePosition().Clear();
      screen->GetSavePosition().Assign(GetPlayData().GetPosition());
    } else {
      GetPlayData().StartScript(script);
    }
    if (!engine && !label.empty()) {
      screen->GetSavePosition().label = label;
    }
    return screen;
  }

  // The next index of --pick goes to a choice that waits.
  void Pick(CRunScreen& screen) {
    CSelectAction* choice = screen.GetWaitingChoice();
    if (choice == nullptr || choice->GetState() != CSelectAction::kChoosing || nextPick_ >= options_.picks.size()) {
      return;
    }
    const auto index = static_cast<std::size_t>(options_.picks[nextPick_++]);
    const std::vector<CSelectEntry>& entries = choice->GetEntries();
    const std::string name = index < entries.size() ? entries[index].name : std::string();
    Trace("pick " + std::to_string(index) + " \"" + platform::Cp932ToUtf8(name) + "\"");
    choice->SelectByName(name);
  }

  void Trace(const std::string& line) const {
    if (options_.trace) {
      std::printf("  %s\n", line.c_str());
    }
  }

  void PrintBoxes() { PrintNewBoxes(boxes_, printedBoxes_); }

  const Options& options_;
  platform::ScopedHeadlessMessageBoxes& boxes_;
  CToolInputServices services_;
  std::size_t printedBoxes_ = 0;
  std::size_t nextPick_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<Options> options = ParseToolCommandLine(argc, argv, kUsage, ParseOptions, status);
  if (!options) {
    return status;
  }
  const std::optional<std::string> engineFolder = FolderArgument("advrun", options->folder);
  if (!engineFolder) {
    return 2;
  }
  const CToolTemporaryFolder user("advrun");
  const std::optional<std::string> engineUser =
      user.Path().empty() ? std::nullopt : platform::ToEnginePath(user.Path().string());
  if (!engineUser || !WriteConfig(user.Path(), *options)) {
    std::fputs("advrun: cannot make the user-data folder\n", stderr);
    return 1;
  }
  SetBaseDirectory(*engineFolder);
  InstallScriptCompiler();
  SoundAvailable = options->sound;
  InstallAdvScriptParser();
  InstallAdventureModes();
  SetUserDataFolder(kGameDataTable, kUserDataRegistry, *engineUser + "\\");
  SetUserDataKind(kUserDataRegistry);
  platform::ScopedHeadlessMessageBoxes boxes;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return Runner(*options, boxes).Run();
}
