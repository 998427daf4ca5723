#pragma once

#include "01-platform/WindowHandle.h"

// GTK's own declarations: this header is read where GTK's headers are not.
typedef struct _GtkWindow GtkWindow;
typedef struct _GdkWindow GdkWindow;

namespace platform::gtk {

// While it lives, a GTK window belongs to its owner, a window of the program's other toolkit (WM_TRANSIENT_FOR):
// the window manager keeps it above the owner and treats the two as one, so that a click on the owner leaves the box
// in front and active, and an owner at full screen stays in front of the desktop's panels while the box is up. Made
// before the window is first shown; without an owner, or off X11, it does nothing.
class OwnerTie {
 public:
  OwnerTie(GtkWindow* window, WindowHandle owner);
  ~OwnerTie();
  OwnerTie(const OwnerTie&) = delete;
  OwnerTie& operator=(const OwnerTie&) = delete;

 private:
  GdkWindow* owner_ = nullptr;
};

}  // namespace platform::gtk
