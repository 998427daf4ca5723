#pragma once

#include "01-platform/DesktopBackEnd.h"
#include "01-platform/DesktopUi.h"

namespace platform {

// The backend of one desktop service (boxes, file dialogs, the text viewer, popup menus, ...): the one a test
// installed, else the installed desktop back end's while the desktop UI is available, else the headless one.
template <class Interface, class Headless, Interface& (*DesktopBackEnd::*Desktop)()>
class DesktopService {
 public:
  Interface& Get() {
    static Headless headless;
    if (installed_ != nullptr) {
      return *installed_;
    }
    if (IsDesktopUiAvailable()) {
      return (GetDesktopBackEnd()->*Desktop)();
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
