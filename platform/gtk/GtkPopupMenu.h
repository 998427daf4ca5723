#pragma once

#include <string>

#include "platform/PopupMenu.h"

namespace platform {

// The menu as a GTK popup menu dropped down from the owner's client origin: the bar items become sub-menus, checked
// items show their check mark, grey items cannot be chosen. Runs a nested loop until the menu closes.
class GtkPopupMenu : public IPopupMenuBackend {
 public:
  int Track(WindowHandle owner, const std::vector<MenuItem>& items) override;
};

// A caption with Windows mnemonics ("&S", "&&") in GTK's form ("_S", "&"; a literal '_' doubled).
std::string GtkMnemonicCaption(const std::string& utf8);

}  // namespace platform
