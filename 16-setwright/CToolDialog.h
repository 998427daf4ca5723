#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "07-app/settings/GameSettingsDialog.h"

class CToolDescription;

// The settings tool's one window: the game's settings dialog, shown without owner, with the tool's title and icons
// (5 and 195), a reset that resets the screen mode too, and "バージョン情報(&A)" (command 2000) in its window menu.
class CToolDialog : public CGameSettingsDialog {
 public:
  static constexpr int kAboutCommand = 2000;
  static constexpr std::uint16_t kLargeIcon = 5;
  static constexpr std::uint16_t kSmallIcon = 195;

  // The voice table is not owned and may be null; the record must outlive the dialog.
  CToolDialog(const IVoiceTable* voices, const CToolDescription& description);

  // The tool's own messages of the dialog: WM_SYSCOMMAND shows the About box for command 2000 and is left to the
  // default processing (0), as is every other message; the rest is the game dialog's.
  std::intptr_t ToolDialogProc(std::uint32_t message, std::uintptr_t wParam);

  int Open() override;
  std::string WindowTitle() const override { return windowTitle_; }
  std::vector<platform::MenuItem> WindowMenu() const override { return windowMenu_; }
  void SystemCommand(int command) override;

 private:
  // The tool's part of the dialog's initialisation: the window menu's entry, the title and the icons.
  void InitToolDialog();
  void ShowAboutBox(std::uintptr_t command);

  const CToolDescription& description_;
  std::string windowTitle_;
  std::vector<platform::MenuItem> windowMenu_;
};
