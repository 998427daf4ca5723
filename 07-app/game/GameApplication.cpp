#include "07-app/game/GameApplication.h"

#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/DisplayLossSaver.h"
#include "07-app/ScreenPlacement.h"
#include "07-app/ShellBox.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/MainMenu.h"
#include "07-app/game/MoonquillWindow.h"
#include "07-app/game/SettingsCommand.h"
#include "07-app/game/TopLevelHandlers.h"
#include "07-app/userdata/UserDataChoice.h"
#include "07-app/userdata/UserDataFolder.h"

using namespace platform;

namespace {

// Source id of the game application in support codes.
constexpr int kGameApplicationSourceId = 1;

CPath ConfigPath() { return CPath(GetSystemDataFolder() + "Config.ini"); }

}  // namespace

CGameApplication::CGameApplication(CGameDescription& description, IGameRuntime& runtime)
    : description_(description), runtime_(runtime) {}

CGameApplication::~CGameApplication() = default;

int CGameApplication::SetupWindow(CWindowParams& params) {
  params.title = description_.windowTitle;
  params.className = description_.windowClassName;
  params.clientWidth = 800;
  params.clientHeight = 600;
  params.logicalWidth = 800;
  params.logicalHeight = 600;
  params.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  params.largeIcon = kLargeIconId;
  params.smallIcon = kSmallIconId;
  params.menu = description_.menuId;
  params.arrowCursor = true;
  return 0;
}

int CGameApplication::OnInit() {
  SetBaseDirectory(GetProgramDirectory());
  description_.RegisterDataFolders(kSystemDataTable);
  description_.RegisterDataFolders(kGameDataTable);
  if (ChooseUserDataLocation(description_.GetShareFileName(), description_.productTitle) != 0) {
    return 1;
  }
  if (description_.AfterUserDataChosen() != 0) {
    return 1;
  }

  const WindowHandle window = GetWindow().GetHWND();
  const CPath systemData(GetSystemDataFolder());
  if (CreateFolderTree(systemData) != 0) {
    ShowShellBox(window,
                 Utf8ToCp932("UserDataフォルダを作成できません。\n") + systemData.GetFullPath() +
                     Utf8ToCp932("\n\nCDドライブなどの読取専用ドライブからプログラムを実行していないか\n"
                                 "空き容量が充分にあるか確認してください。\n"
                                 "UserDataフォルダが無い場合、今後ファイルの保存に失敗する可能性があります。\n"),
                 Utf8ToCp932("エラー"), MB_OK | MB_ICONERROR);
    // The player was warned once; every later save would only repeat it.
    SuppressSaveErrorReports();
  }

  CSystemConfig& config = GetSystemConfig();
  config.Reset();
  const CPath path = ConfigPath();
  if (!path.GetFullPath().empty() && IsFile(path)) {
    if (ReadSystemConfig(path) != 0) {
      // Told to end while it asks, the program ends as by No: the settings that did not read are not written over.
      const int answer =
          ShowShellBox(window,
                       Utf8ToCp932("設定データファイルを開けません。\n設定データを初期化して処理を続行しますか？\n"
                                   "処理を続けた場合、現在の設定情報は失われます。"),
                       Utf8ToCp932("エラー"), MB_YESNO | MB_ICONERROR, IDNO);
      if (answer != IDYES) {
        throw CException_Abort();
      }
      config.Reset();
    }
    PlaceWindowFromConfig();
  }
  return 0;
}

// The stored size (the picture's own when it is unusable), and the stored position kept inside the work area, frame
// and all: a place under a panel would hide the bottom of the picture.
void CGameApplication::PlaceWindowFromConfig() {
  CWindow& window = GetWindow();
  const CSystemConfig& config = GetSystemConfig();
  const ScreenSize size = UsableStoredClientSize(config.Width, config.Height, window.GetParams().logicalWidth,
                                                 window.GetParams().logicalHeight);
  window.SetClientSize(size.width, size.height);
  if (config.PosX == kNoWindowPosition || config.PosY == kNoWindowPosition) {
    return;
  }
  const ScreenSize outer = window.GetWindowSize();
  const ScreenPoint at = PlaceStoredWindowPosition(ScreenPoint{config.PosX, config.PosY}, outer.width, outer.height,
                                                   GetWindowSystem().GetWorkArea());
  window.SetWindowPosition(at.x, at.y);
}

void CGameApplication::Run() {
  // The settings the end writes back, as read at the start (with the window's place).
  const CDisplayLossSaver settings([this] { OnExit(); });
  GetWindowSystem().SetKeyMenuHandler(&RunKeyboardMenu);
  endedByError_ = !RunWithGameHandlers([this] {
    CMoonquillWindow window(runtime_, description_);
    window.SetPassLimit(passLimit_);
    window.Run();
  });
  GetWindowSystem().SetKeyMenuHandler({});
}

void CGameApplication::OnExit() {
  CSystemConfig& config = GetSystemConfig();
  StoreWindowPlacement(config);
  const CPath path = ConfigPath();
  const int result = WriteSystemConfig(path);
  if (result != 0) {
    ReportSaveError(kGameApplicationSourceId, 293, static_cast<std::uint32_t>(result), path);
  }
}
