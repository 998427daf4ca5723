#include "01-platform/sdl/X11WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XI2.h>
#endif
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

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X input extension's opcode on the display, which its generic events carry; -1 when it has none. Asked once
// per display, of the Xlib that SDL loaded.
int XInputOpcode(Display* display) {
  static Display* asked = nullptr;
  static int opcode = -1;
  if (display == asked) {
    return opcode;
  }
  asked = display;
  opcode = -1;
  if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    const auto queryExtension = reinterpret_cast<decltype(&XQueryExtension)>(dlsym(xlib, "XQueryExtension"));
    int event = 0;
    int error = 0;
    if (queryExtension == nullptr || !queryExtension(display, "XInputExtension", &opcode, &event, &error)) {
      opcode = -1;
    }
    dlclose(xlib);
  }
  return opcode;
}

}  // namespace
#endif

X11InputNotice ReadX11InputNotice(const SDL_SysWMmsg& message) {
  X11InputNotice notice;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (message.subsystem != SDL_SYSWM_X11) {
    return notice;
  }
  const XEvent& event = message.msg.x11.event;
  switch (event.type) {
    case FocusIn:
    case FocusOut:
      notice.grab = event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab;
      break;
    case EnterNotify:
    case LeaveNotify:
      notice.grab = event.xcrossing.mode == NotifyGrab || event.xcrossing.mode == NotifyUngrab;
      break;
    case ButtonPress:
      notice.pressedHere = true;
      break;
    case GenericEvent:
      if (event.xcookie.extension == XInputOpcode(event.xcookie.display)) {
        notice.pressedAnywhere = event.xcookie.evtype == XI_RawButtonPress;
        notice.pressedHere = event.xcookie.evtype == XI_ButtonPress;
      }
      break;
    case KeyRelease:
      notice.keyReleased = true;
      notice.left = (event.xkey.state & Button1Mask) != 0;
      notice.middle = (event.xkey.state & Button2Mask) != 0;
      notice.right = (event.xkey.state & Button3Mask) != 0;
      break;
    default:
      break;
  }
#else
  (void)message;
#endif
  return notice;
}

}  // namespace platform
