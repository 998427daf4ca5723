#pragma once

#include <functional>
#include <string>
#include <vector>

#include "01-platform/PopupMenu.h"

// GTK's own declaration: this header is read where GTK's headers are not.
typedef struct _GtkWidget GtkWidget;

namespace platform {

// The menu as a GTK popup menu dropped down from the owner's client origin: the bar items become sub-menus, checked
// items show their check mark, grey items cannot be chosen. Runs a nested loop until the menu closes.
class GtkPopupMenu : public IPopupMenuBackend {
 public:
  int Track(WindowHandle owner, const std::vector<MenuItem>& items, int opened) override;
};

// A new GTK menu of the items: bar items become sub-menus, checked items show their check mark, grey items cannot be
// chosen. Choosing a command item calls chosen with its id; the function must outlive the menu.
GtkWidget* BuildGtkMenu(const std::vector<MenuItem>& items, const std::function<void(int)>& chosen);

// A caption with Windows mnemonics ("&S", "&&") in GTK's form ("_S", "&"; a literal '_' doubled).
std::string GtkMnemonicCaption(const std::string& utf8);

}  // namespace platform
