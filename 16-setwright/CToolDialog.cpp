/*
 * Adapts the game's settings dialog to the standalone tool: Open prepares title, menu and icons
 * before the base dialog runs, and the menu's added entry comes back through SystemCommand to show
 * the About box.
 */
#include "16-setwright/CToolDialog.h"

#include "01-platform/CodePage.h"
#include "01-platform/MessageBox.h"
#include "01-platform/WindowMessages.h"
#include "16-setwright/CToolDescription.h"

namespace {

SettingsDialogOptions ToolOptions() {
  SettingsDialogOptions options;
  options.settingsTool = true;
  return options;
}

}  // namespace

CToolDialog::CToolDialog(const IVoiceTable* voices, const CToolDescription& description)
    : CGameSettingsDialog(voices, ToolOptions()), description_(description) {}

int CToolDialog::Open() {
  // Has to come first, since WindowTitle and WindowMenu return fields that are empty until this
  // call fills them.
  InitToolDialog();
  return CGameSettingsDialog::Open();
}

void CToolDialog::InitToolDialog() {
  platform::MenuItem separator;
  separator.separator = true;
  platform::MenuItem about;
  about.id = kAboutCommand;
  about.caption = platform::Utf8ToCp932("バージョン情報(&A)");
  windowMenu_ = {separator, about};
  windowTitle_ = description_.windowTitle;
  SetWindowIcons(kLargeIcon, kSmallIcon);
}

void CToolDialog::SystemCommand(int command) {
  ToolDialogProc(platform::WM_SYSCOMMAND, static_cast<std::uintptr_t>(command));
}

std::intptr_t CToolDialog::ToolDialogProc(std::uint32_t message, std::uintptr_t wParam) {
  if (message == platform::WM_SYSCOMMAND) {
    ShowAboutBox(wParam);
  }
  return 0;
}

void CToolDialog::ShowAboutBox(std::uintptr_t command) {
  // Windows uses the low four bits of a system command itself, so they are masked off. 2000 is
  // 0x7D0, with those bits zero; 0x7D3 would still match, 0x7E0 would not.
  if ((command & 0xFFF0) != kAboutCommand) {
    return;
  }
  platform::BoxRequest request;
  request.text = description_.versionTitle + "\n" + description_.aboutLine2 + "\n" + description_.aboutLine3 + "\n";
  request.title = platform::Utf8ToCp932("バージョン情報");
  // The user-icon style goes with the userIcon field set below.
  request.style = platform::MB_USERICON | platform::MB_SETFOREGROUND;
  request.userIcon = kLargeIcon;
  platform::ShowMessageBox(request);
}
