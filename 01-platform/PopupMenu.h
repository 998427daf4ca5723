#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "01-platform/WindowHandle.h"

namespace platform {

// One entry of a menu resource: a command (id non-zero), a separator, or a sub-menu (items not empty). Captions
// are Shift-JIS with '&' before the mnemonic character ("&&" for a literal '&').
struct MenuItem {
  std::uint16_t id = 0;
  std::string caption;
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  std::vector<MenuItem> items;
};

// The program's menu resources by id. A window names its menu by id (WindowSystem::GetMenu); the items live here
// with their grey and check states, which the program sets before the menu opens.
void RegisterMenu(std::uint16_t menuId, std::vector<MenuItem> items);
// The items of a registered menu, or null.
const std::vector<MenuItem>* FindMenu(std::uint16_t menuId);
// The command item with that id anywhere in the menu, or null.
const MenuItem* FindMenuItem(std::uint16_t menuId, std::uint16_t itemId);
// Set a command item's states; false when the menu has no item of that id.
bool EnableMenuItem(std::uint16_t menuId, std::uint16_t itemId, bool enabled);
bool CheckMenuItem(std::uint16_t menuId, std::uint16_t itemId, bool checked);

// The index of the first item whose underlined letter (the character after a single '&') is that letter, upper
// and lower case alike; -1 when none is.
int FindMnemonicItem(const std::vector<MenuItem>& items, char letter);

class IPopupMenuBackend {
 public:
  virtual ~IPopupMenuBackend() = default;
  // Shows the items, the sub-menu of item `opened` dropped down already when it is not -1, and waits until the
  // player picks a command or dismisses the menu: the command id, or 0.
  virtual int Track(WindowHandle owner, const std::vector<MenuItem>& items, int opened) = 0;
};

// Pops the registered menu up at the owner's client origin, as a menu bar would drop down, and waits: the command
// id chosen, 0 when the menu was dismissed or is not registered. With a letter, the item of that underlined letter
// drops its sub-menu down at once, as Alt and the letter do on a menu bar.
int TrackPopupMenu(WindowHandle owner, std::uint16_t menuId, char letter = 0);

// Installs a backend (nullptr returns to the platform's own) and returns the previous one.
IPopupMenuBackend* SetPopupMenuBackend(IPopupMenuBackend* backend);

// Screenshot tests of the desktop menu: once the menu is on the screen the hook runs; its result is the command
// chosen (0 dismisses the menu). An empty hook leaves the menu to the player.
void SetPopupMenuShownHook(std::function<int()> hook);

}  // namespace platform
