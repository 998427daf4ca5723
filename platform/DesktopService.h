#pragma once

#include "platform/DesktopUi.h"

namespace platform {

// The backend of one desktop service (boxes, file dialogs, the text viewer, popup menus, ...): the one a test
// installed, else the desktop's while the desktop UI is available, else the headless one.
template <class Interface, class Headless, class Desktop>
class DesktopService {
 public:
  Interface& Get() {
    static Headless headless;
    static Desktop desktop;
    if (installed_ != nullptr) {
      return *installed_;
    }
    if (IsDesktopUiAvailable()) {
      return desktop;
    }
    return headless;
  }
  // Installs a backend (nullptr returns to the platform's own) and returns the previous one.
  Interface* Install(Interface* backend) {
    Interface* previous = installed_;
    installed_ = backend;
    return previous;
  }

 private:
  Interface* installed_ = nullptr;
};

}  // namespace platform
