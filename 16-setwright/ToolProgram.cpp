#include "16-setwright/ToolProgram.h"

#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/ControlDialog.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/CSingleInstance.h"
#include "07-app/ShellBox.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/TopLevelHandlers.h"
#include "07-app/userdata/UserDataFolder.h"
#include "15-game/data/readers/CFilePathList.h"
#include "15-game/data/readers/CVoiceTable.h"
#include "16-setwright/CToolDescription.h"
#include "16-setwright/CToolDialog.h"
#include "16-setwright/ToolUserData.h"

using platform::Utf8ToCp932;

namespace {

// Source id of the tool in support codes.
constexpr int kSourceId = 2;

// The record is current for the whole run, the boxes of its refusal included.
class CurrentTool {
 public:
  explicit CurrentTool(const CToolDescription& description) { SetCurrentToolDescription(&description); }
  ~CurrentTool() { SetCurrentToolDescription(nullptr); }
  CurrentTool(const CurrentTool&) = delete;
  CurrentTool& operator=(const CurrentTool&) = delete;
};

void ShowToolBox(std::string text, std::string title) {
  ShowShellBox(nullptr, std::move(text), std::move(title), platform::MB_OK | platform::MB_ICONERROR);
}

// Creates the system-data folder; false (after telling the player) when it cannot be made.
bool CreateSystemDataFolder(const CToolDescription& description) {
  const CPath folder(GetSystemDataFolder());
  if (CreateFolderTree(folder) == 0) {
    return true;
  }
  ShowToolBox(Utf8ToCp932("UserDataフォルダを作成できません。\n") + folder.GetFullPath() +
                  Utf8ToCp932("\n\nCDドライブなどの読取専用ドライブからプログラムを実行していないか\n"
                              "ディスクが読取専用でないか、ディスクの空き容量が充分であるか確認してください。\n"
                              "UserDataフォルダが無い場合、今後ファイルの保存に失敗する可能性があります。\n"),
              description.title);
  return false;
}

struct FailedWrite {
  CPath path;
  int result = 0;
};

// Writes the three files in their order; each that fails is reported and the next is still tried.
std::vector<FailedWrite> WriteConfiguration(const CPath& systemConfig, const CPath& gameConfig, const CPath& keyMap) {
  std::vector<FailedWrite> failed;
  const auto check = [&failed](int result, const CPath& path, int line) {
    if (result != 0) {
      ReportSaveError(kSourceId, line, static_cast<std::uint32_t>(result), path);
      failed.push_back({path, result});
    }
  };
  check(WriteSystemConfig(systemConfig), systemConfig, 117);
  check(WriteGameConfig(gameConfig), gameConfig, 118);
  check(WriteKeyMap(keyMap, GetKeyMap()), keyMap, 119);
  return failed;
}

// Steps after the lock: the result is the exit code.
int RunUnderLock(const CToolDescription& description) {
  SetBaseDirectory(GetProgramDirectory());
  if (SetupToolUserData() != 0) {
    return kToolExitCancelled;
  }
  const bool folderMade = CreateSystemDataFolder(description);
  if (!folderMade) {
    // The player was just warned that saving will fail.
    SuppressSaveErrorReports();
  }
  const CPath keyMapPath(GetGameDataFolder() + "VPKeyMap.dat");
  const CPath gameConfigPath(GetGameDataFolder() + "VPConfig.ini");
  const CPath systemConfigPath(GetSystemDataFolder() + "Config.ini");

  // The voice settings name the game's voice units; a file that is missing or damaged leaves the defaults.
  CFilePathList filePaths;
  filePaths.Load(CPath("VPSystem/FilePath.txt"));
  CVoiceTable voices;
  voices.Load(filePaths.Get(CFilePathList::kVoice));
  ReadSystemConfig(systemConfigPath);
  ReadGameConfig(gameConfigPath, &voices);
  GetKeyMap().Reset();
  ReadKeyMap(keyMapPath, GetKeyMap());

  CToolDialog dialog(&voices, description);
  CopyGameConfig(GetGameConfig(), dialog.EditedGameConfig());
  dialog.EditedKeyMap() = GetKeyMap();
  const int result = dialog.Run(GetSystemConfig(), nullptr);
  if (result == platform::kControlDialogFailed) {
    return kToolExitFailed;
  }
  if (result != platform::IDOK) {
    return kToolExitDone;
  }
  // The dialog changes the last full-screen mode only by a reset; applying the record then makes a newly chosen
  // full-screen mode the last one.
  GetSystemConfig().FullMode = dialog.EditedSystemConfig().FullMode;
  ApplySystemConfig(dialog.EditedSystemConfig());
  CopyGameConfig(dialog.EditedGameConfig(), GetGameConfig());
  GetKeyMap() = dialog.EditedKeyMap();
  const std::vector<FailedWrite> failed = WriteConfiguration(systemConfigPath, gameConfigPath, keyMapPath);
  if (failed.empty()) {
    return kToolExitDone;
  }
  if (!folderMade) {
    // The save-error boxes are off for the run, yet the player must learn that the settings were not kept.
    std::string paths;
    for (const FailedWrite& write : failed) {
      paths += (paths.empty() ? "" : "\n") + write.path.GetFullPath();
    }
    ReportUnsavedFiles(kSourceId, 147, static_cast<std::uint32_t>(failed.front().result), paths);
  }
  return kToolExitFailed;
}

}  // namespace

int RunToolProgram(const CToolDescription& description) {
  const CurrentTool current(description);
  // The lock is the game program's, so that the game and the tool never run together.
  const std::string programPath = GetProgramFilePath();
  const std::string gamePath = GetProgramDirectory() + "moonquill";
  CSingleInstance instance;
  instance.Acquire(gamePath.c_str(), programPath.c_str(), description.instanceName.c_str());
  if (!instance.IsAcquired()) {
    ShowToolBox(
        description.title + Utf8ToCp932("\n\n既に設定ツールが起動しているか、\nゲームが起動している可能性があります。\n"
                                        "設定ツールとゲームを同時に起動させることはできません。\n"
                                        "ゲームを終了させてから設定ツールを起動してください。"),
        Utf8ToCp932("多重起動エラー"));
    return kToolExitDone;
  }
  // An error that ends the run is shown as the game shows it; an abort has shown its box already.
  int exitCode = kToolExitFailed;
  RunWithEntryHandlers([&] { exitCode = RunUnderLock(description); });
  return exitCode;
}
