#pragma once

#include <cstdint>
#include <vector>

#include "01-platform/PopupMenu.h"
#include "01-platform/WindowHandle.h"

// Main menu 256 of the game window: its command ids, its resource and the states it shows.

inline constexpr std::uint16_t kMainMenuId = 256;

enum MainMenuCommand : std::uint16_t {
  kCmdCopyScreen = 40490,
  kCmdSaveScreen = 40687,
  kCmdExit = 40491,
  kCmdFullScreen32 = 50016,
  kCmdFullScreen24 = 40048,
  kCmdFullScreen16 = 50015,
  kCmdVirtualFullScreen = 40460,
  kCmdWindow = 40011,
  kCmdStandardSize = 40439,
  kCmdSettings = 40234,
  kCmdVolumeControl = 40173,
  kCmdReadMe = 40151,
  kCmdDiagnosis = 40167,
  kCmdWebSite = 40174,
  kCmdOpenInstallFolder = 40682,
  kCmdOpenUserDataFolder = 40683,
  kCmdAbout = 40097,
};

// The resource: "システム(&S)", "設定(&C)" with its "スクリーンモード(&S)" sub-menu, "ヘルプ(&H)"; the 24-bit,
// 16-bit, virtual and window items grey as the resource has them. Captions are Shift-JIS.
std::vector<platform::MenuItem> MainMenuResource();

// What the menu states are computed from each time the menu opens.
struct CMainMenuFacts {
  bool full16 = false;  // 800x600 offered at that depth
  bool full24 = false;
  bool full32 = false;
  int screenMode = 1;
  int clientWidth = 0;  // the client size the standard-size item compares with 800x600
  int clientHeight = 0;
  bool readMeExists = false;  // "ReadMe.txt" in the base folder, as a file
  bool infoExists = false;    // "Info.txt" in the system-data folder, as a file
};

// Sets the grey and check states of the registered menu: window and virtual full screen always on, each depth
// only when offered, exactly the current screen mode checked, the standard-size item grey at 800x600, the
// read-me and diagnosis items only when their files exist.
void ApplyMainMenuStates(std::uint16_t menuId, const CMainMenuFacts& facts);

// The window menu opened from the keyboard (Alt alone, an unhandled F10, or Alt with an item's underlined letter,
// which drops that item down; a letter no item has opens nothing): the menu loop messages and WM_INITMENU go to
// the window, the menu drops down, and a chosen command is posted as WM_COMMAND.
void RunKeyboardMenu(platform::WindowHandle window, char letter);
