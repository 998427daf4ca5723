/*
 * Keeps the registered menus in one process-wide table, changes the state of their items in place
 * and shows a menu through the chosen backend. A menu has to be registered before its items can be
 * found, changed or tracked. Because changes go into the stored items, the next TrackPopupMenu
 * passes them on.
 */
#include "platform/PopupMenu.h"

#include <map>

#include "platform/DesktopService.h"
#include "platform/headless/HeadlessPopupMenu.h"

namespace platform {

namespace {

// A function-local static, so the table is ready even when a menu is registered during static
// initialisation.
std::map<std::uint16_t, std::vector<MenuItem>>& Menus() {
  static std::map<std::uint16_t, std::vector<MenuItem>> menus;
  return menus;
}

// Searches depth first and matches only leaves: separators and items that open a sub-menu are
// passed over, though the sub-menu itself is searched. If an id occurs twice, the first in menu
// order wins.
MenuItem* FindIn(std::vector<MenuItem>& items, std::uint16_t itemId) {
  for (MenuItem& item : items) {
    if (!item.separator && item.items.empty() && item.id == itemId) {
      return &item;
    }
    if (MenuItem* found = FindIn(item.items, itemId)) {
      return found;
    }
  }
  return nullptr;
}

MenuItem* FindMutable(std::uint16_t menuId, std::uint16_t itemId) {
  const auto it = Menus().find(menuId);
  // Item id 0 is never looked up and counts as not found.
  return it != Menus().end() && itemId != 0 ? FindIn(it->second, itemId) : nullptr;
}

// Without a desktop nobody can choose: the menu is dismissed.
DesktopService<IPopupMenuBackend, HeadlessPopupMenu, &DesktopBackEnd::popupMenus> gBackends;

}  // namespace

// Registering an id again replaces its menu, and pointers got earlier from FindMenu or
// FindMenuItem for that id must no longer be used.
void RegisterMenu(std::uint16_t menuId, std::vector<MenuItem> items) { Menus()[menuId] = std::move(items); }

const std::vector<MenuItem>* FindMenu(std::uint16_t menuId) {
  const auto it = Menus().find(menuId);
  return it != Menus().end() ? &it->second : nullptr;
}

const MenuItem* FindMenuItem(std::uint16_t menuId, std::uint16_t itemId) { return FindMutable(menuId, itemId); }

bool EnableMenuItem(std::uint16_t menuId, std::uint16_t itemId, bool enabled) {
  MenuItem* item = FindMutable(menuId, itemId);
  if (item == nullptr) {
    return false;
  }
  item->grayed = !enabled;
  return true;
}

bool CheckMenuItem(std::uint16_t menuId, std::uint16_t itemId, bool checked) {
  MenuItem* item = FindMutable(menuId, itemId);
  if (item == nullptr) {
    return false;
  }
  item->checked = checked;
  return true;
}

int TrackPopupMenu(WindowHandle owner, std::uint16_t menuId) {
  const std::vector<MenuItem>* items = FindMenu(menuId);
  if (items == nullptr) {
    // An unknown menu gives 0 without a backend being asked.
    return 0;
  }
  return gBackends.Get().Track(owner, *items);
}

IPopupMenuBackend* SetPopupMenuBackend(IPopupMenuBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
