#include "01-platform/sdl/X11WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform {

bool LacksX11WindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  // The Xlib that SDL loaded for the window; nothing is loaded here.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) {
    return false;
  }
  const auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
  const auto getProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(xlib, "XGetWindowProperty"));
  const auto freeData = reinterpret_cast<decltype(&XFree)>(dlsym(xlib, "XFree"));
  bool lacks = false;
  if (internAtom != nullptr && getProperty != nullptr && freeData != nullptr) {
    // A window manager that follows the desktop conventions names its check window on the root window.
    Display* display = info.info.x11.display;
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (check == None) {
      lacks = true;
    } else if (getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                           &after, &data) == Success) {
      lacks = type != XA_WINDOW || items == 0;
    }
    if (data != nullptr) {
      freeData(data);
    }
  }
  dlclose(xlib);
  return lacks;
#else
  (void)window;
  return false;
#endif
}

}  // namespace platform
