/*
 * Builds the game window's menu tree, brings its grey and check marks in line with a set of facts,
 * and opens it from the keyboard. The tree is plain data handed to the caller, while the states
 * are set afterwards on the registered menu, so the command ids are what tie the two together. A
 * keyboard opening reports each stage to the window by message and leaves the chosen command to
 * the window's own handling.
 */
#include "07-app/game/MainMenu.h"

#include <string_view>

#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"
#include "07-app/game/ScreenModes.h"

using platform::MenuItem;

namespace {

// The caption literals are UTF-8 and are converted here, so text that skips these helpers would
// reach the menu in the wrong code page.
MenuItem Command(std::uint16_t id, std::string_view utf8Caption, bool grayed = false) {
  MenuItem item;
  item.id = id;
  item.caption = platform::Utf8ToCp932(utf8Caption);
  item.grayed = grayed;
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.separator = true;
  return item;
}

MenuItem SubMenu(std::string_view utf8Caption, std::vector<MenuItem> items) {
  MenuItem item;
  item.caption = platform::Utf8ToCp932(utf8Caption);
  item.items = std::move(items);
  return item;
}

}  // namespace

std::vector<MenuItem> MainMenuResource() {
  return {
      SubMenu("システム(&S)",
              {Command(kCmdCopyScreen, "画面をキャプチャ(&C)"), Command(kCmdSaveScreen, "画面をキャプチャして保存(&S)"),
               Separator(), Command(kCmdExit, "終了(&X)")}),
      SubMenu("設定(&C)",
              {SubMenu("スクリーンモード(&S)", {Command(kCmdFullScreen32, "フルスクリーン( 32bit )"),
                                                Command(kCmdFullScreen24, "フルスクリーン( 24bit )", true),
                                                Command(kCmdFullScreen16, "フルスクリーン( 16bit )", true),
                                                Command(kCmdVirtualFullScreen, "フルスクリーン( 仮想 )", true),
                                                Separator(), Command(kCmdWindow, "ウィンドウ", true)}),
               Command(kCmdStandardSize, "ウィンドウサイズを標準に戻す(&W)"), Command(kCmdSettings, "詳細設定(&C)..."),
               Separator(), Command(kCmdVolumeControl, "Widowsのボリュームコントロールを開く(&V)...")}),
      SubMenu("ヘルプ(&H)", {Command(kCmdReadMe, "ReadMeを見る(&R)"), Command(kCmdDiagnosis, "診断情報を見る(&D)"),
                             Command(kCmdWebSite, "Webサイトを見る(&W)"), Separator(),
                             Command(kCmdOpenInstallFolder, "インストールフォルダを開く(&I)"),
                             Command(kCmdOpenUserDataFolder, "ユーザーデータフォルダを開く(&U)"), Separator(),
                             Command(kCmdAbout, "バージョン情報(&V)")}),
  };
}

void ApplyMainMenuStates(std::uint16_t menuId, const CMainMenuFacts& facts) {
  using platform::CheckMenuItem;
  using platform::EnableMenuItem;
  // The resource holds both of these grey, so without these two calls the player could never pick
  // them.
  EnableMenuItem(menuId, kCmdWindow, true);
  EnableMenuItem(menuId, kCmdVirtualFullScreen, true);
  // Each depth is written in both directions, so the result depends neither on the grey flags of
  // the resource nor on what an earlier call left behind.
  EnableMenuItem(menuId, kCmdFullScreen16, facts.full16);
  EnableMenuItem(menuId, kCmdFullScreen24, facts.full24);
  EnableMenuItem(menuId, kCmdFullScreen32, facts.full32);

  static constexpr struct {
    std::uint16_t command;
    int screenMode;
  } kModeItems[] = {{kCmdWindow, kScreenModeWindow},
                    {kCmdFullScreen16, kScreenModeFull16},
                    {kCmdFullScreen24, kScreenModeFull24},
                    {kCmdFullScreen32, kScreenModeFull32},
                    {kCmdVirtualFullScreen, kScreenModeVirtual}};
  // All five items are written, which clears the previous mode's mark in the same pass that sets
  // the new one. With a screen mode of 4 only the 32-bit item compares true; a value outside 1 to
  // 5 leaves all five unchecked.
  for (const auto& item : kModeItems) {
    CheckMenuItem(menuId, item.command, item.screenMode == facts.screenMode);
  }

  // One differing side is enough: 800x599 enables the item, and only exactly 800x600 greys it.
  EnableMenuItem(menuId, kCmdStandardSize, facts.clientWidth != 800 || facts.clientHeight != 600);
  EnableMenuItem(menuId, kCmdReadMe, facts.readMeExists);
  EnableMenuItem(menuId, kCmdDiagnosis, facts.infoExists);
}

void RunKeyboardMenu(platform::WindowHandle window, char letter) {
  platform::WindowSystem& system = platform::GetWindowSystem();
  const std::uint16_t menu = system.GetMenu(window);
  const std::vector<MenuItem>* items = platform::FindMenu(menu);
  // A letter of 0 opens the menu without dropping an item, so no lookup is made for it. Any other
  // letter must match an item before the first message goes out; otherwise the window would be
  // told of a menu loop that never starts.
  if (menu == 0 || (letter != 0 && (items == nullptr || platform::FindMnemonicItem(*items, letter) < 0))) {
    return;
  }
  system.SendMessage(window, platform::WM_ENTERMENULOOP, 0, 0);
  // Sent before tracking starts, so the window can still refresh the item states before the menu
  // is seen.
  system.SendMessage(window, platform::WM_INITMENU, menu, 0);
  const int command = platform::TrackPopupMenu(window, menu, letter);
  system.SendMessage(window, platform::WM_EXITMENULOOP, 0, 0);
  // Zero means nothing was chosen. A command is posted rather than sent, so it is handled from the
  // message queue after the exit message, not from inside this call.
  if (command != 0) {
    system.PostMessage(window, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
  }
}
