/*
 * Adds the settings command, the share variables and the first screen to the general game window.
 * Creating the first screen loads the definitions beforehand, so the share values are in the
 * runtime before the description makes its scene. The saver is armed only after loading has
 * succeeded, and its callback writes the runtime's values back to the same file they were read
 * from.
 */
#include "07-app/game/MoonquillWindow.h"

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "07-app/ShellBox.h"
#include "07-app/game/DefinitionFiles.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/MainMenu.h"
#include "07-app/userdata/UserDataFolder.h"

using namespace platform;

namespace {

// Source id of the game window in support codes.
constexpr int kMoonquillWindowSourceId = 3;

CPath ShareDataPath() { return CPath(GetGameDataFolder() + "Share.dat"); }

}  // namespace

CMoonquillWindow::CMoonquillWindow(IGameRuntime& runtime, CGameDescription& description)
    : CGameWindow(runtime), description_(description) {}

int CMoonquillWindow::HandleMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  // The low word of wParam carries the command id. Returning 1 here keeps the base class from
  // seeing this command; everything else is passed on to it.
  if (message == WM_COMMAND && LoWord(wParam) == kCmdSettings) {
    description_.RunSettingsDialog(GetRuntime().GetVoiceTable());
    return 1;
  }
  return CGameWindow::HandleMessage(window, message, wParam, lParam);
}

void CMoonquillWindow::LoadDefinitions() {
  CGameWindow::LoadDefinitions();
  IGameRuntime& runtime = GetRuntime();
  LoadShareDeclarationFile(runtime);
  const CPath share = ShareDataPath();
  // A missing file asks nothing and goes straight on to arming the saver. The question appears
  // only when the file exists and reading it gives a nonzero result.
  if (IsFile(share) && runtime.ReadShareVariables(share) != 0) {
    // Told to end while it asks, the program ends as by No, which keeps the player's file as it is.
    const int answer = ShowShellBox(
        nullptr,
        Utf8ToCp932("シェアデータファイルを開けません。\nファイルが壊れているか、バージョンが異なります。\n"
                    "シェアデータを初期化して処理を続行しますか？\n処理を続けた場合、現在のシェア情報は失われます。"),
        Utf8ToCp932("エラー"), MB_YESNO | MB_ICONERROR, IDNO);
    // Any answer but Yes leaves before the saver is armed, so the saver cannot overwrite the
    // unreadable file.
    if (answer != IDYES) {
      throw CException_Abort();
    }
    runtime.ResetShareVariables();
  }
  // The share data the end writes, once it holds the player's.
  shareSaver_.emplace([this] { SaveShareData(); });
}

void CMoonquillWindow::CreateFirstScreen() {
  LoadDefinitions();
  // The description must supply a scene: null raises an internal error, otherwise ownership moves
  // to the scene manager.
  std::unique_ptr<IGameScene> first = description_.CreateFirstScreen();
  if (first == nullptr) {
    RaiseInternalError(kMoonquillWindowSourceId, 202);
  }
  GetSceneManager().Start(std::move(first));
}

void CMoonquillWindow::SaveShareData() {
  const CPath share = ShareDataPath();
  const int result = GetRuntime().WriteShareVariables(share);
  if (result != 0) {
    ReportSaveError(kMoonquillWindowSourceId, 246, static_cast<std::uint32_t>(result), share);
  }
}
