/*
 * Keeps the menus by id and hands one to the popup backend when it is to be shown. Lookups by item
 * go through FindMutable, which the state setters use to write grey and check marks straight into
 * the stored items, so the next TrackPopupMenu shows them. The map is used without a lock.
 */
#include "01-platform/PopupMenu.h"

#include <map>

#include "01-platform/DesktopService.h"
#include "01-platform/headless/HeadlessPopupMenu.h"

namespace platform {

namespace {

// A function-local static is built on first use, so menus can be registered even during static
// initialisation.
std::map<std::uint16_t, std::vector<MenuItem>>& Menus() {
  static std::map<std::uint16_t, std::vector<MenuItem>> menus;
  return menus;
}

// Searches depth first and returns the first match. An entry with a sub-menu is not a command, so
// its own id is passed over and only its children are searched.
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
  return it != Menus().end() && itemId != 0 ? FindIn(it->second, itemId) : nullptr;
}

// Without a desktop nobody can choose: the menu is dismissed.
DesktopService<IPopupMenuBackend, HeadlessPopupMenu, &DesktopBackEnd::popupMenus> gBackends;

}  // namespace

// Registering an id again replaces its items, which invalidates item pointers obtained earlier
// from FindMenuItem.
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

int FindMnemonicItem(const std::vector<MenuItem>& items, char letter) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& caption = items[i].caption;
    // No Shift-JIS trail byte is an '&', so the bytes can be scanned one by one.
    for (std::size_t at = 0; !items[i].separator && at + 1 < caption.size(); ++at) {
      // In "Save && &Exit" the pair at 5 and 6 is skipped whole, then the '&' at 8 yields 'E'.
      // Without the extra step the second half of a pair would be taken for a mnemonic mark.
      // Sub-menus are not searched.
      if (caption[at] == '&') {
        if (caption[at + 1] != '&' && lower(caption[at + 1]) == lower(letter)) {
          return static_cast<int>(i);
        }
        ++at;
      }
    }
  }
  return -1;
}

int TrackPopupMenu(WindowHandle owner, std::uint16_t menuId, char letter) {
  const std::vector<MenuItem>* items = FindMenu(menuId);
  if (items == nullptr) {
    return 0;
  }
  return gBackends.Get().Track(owner, *items, letter != 0 ? FindMnemonicItem(*items, letter) : -1);
}

IPopupMenuBackend* SetPopupMenuBackend(IPopupMenuBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
