#include "01-platform/sdl/X11WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XI2.h>
#endif
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The calls of the Xlib that SDL loaded for its windows; nothing is loaded here. Usable when Loaded is true.
class SdlXlib {
 public:
  SdlXlib() : library_(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    if (library_ != nullptr) {
      Take("XInternAtom", internAtom);
      Take("XGetWindowProperty", getWindowProperty);
      Take("XFree", free);
      Take("XQueryExtension", queryExtension);
      Take("XSendEvent", sendEvent);
      Take("XDeleteProperty", deleteProperty);
      Take("XSync", sync);
      Take("XSetErrorHandler", setErrorHandler);
      Take("Xutf8TextListToTextProperty", utf8TextListToTextProperty);
      Take("XSetWMName", setWMName);
      Take("XGetErrorText", getErrorText);
      Take("XAllocSizeHints", allocSizeHints);
      Take("XGetWMNormalHints", getWMNormalHints);
      Take("XSetWMNormalHints", setWMNormalHints);
    }
  }
  ~SdlXlib() {
    if (library_ != nullptr) {
      dlclose(library_);
    }
  }
  SdlXlib(const SdlXlib&) = delete;
  SdlXlib& operator=(const SdlXlib&) = delete;

  bool Loaded() const {
    return internAtom != nullptr && getWindowProperty != nullptr && free != nullptr && queryExtension != nullptr &&
           sendEvent != nullptr && deleteProperty != nullptr && sync != nullptr && setErrorHandler != nullptr &&
           utf8TextListToTextProperty != nullptr && setWMName != nullptr && getErrorText != nullptr;
  }

  // A window's property of 32-bit items of that type (atoms, windows, cardinals); empty when it has none.
  std::vector<unsigned long> ReadList(Display* display, Window window, const char* name, Atom type, long length) {
    std::vector<unsigned long> items;
    const Atom property = internAtom(display, name, True);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (property != None &&
        getWindowProperty(display, window, property, 0, length, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && actual == type && format == 32) {
      // Xlib hands 32-bit items as longs.
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data != nullptr) {
      free(data);
    }
    return items;
  }

  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XQueryExtension) queryExtension = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XDeleteProperty) deleteProperty = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&Xutf8TextListToTextProperty) utf8TextListToTextProperty = nullptr;
  decltype(&XSetWMName) setWMName = nullptr;
  decltype(&XGetErrorText) getErrorText = nullptr;
  // Optional: the size hints.
  decltype(&XAllocSizeHints) allocSizeHints = nullptr;
  decltype(&XGetWMNormalHints) getWMNormalHints = nullptr;
  decltype(&XSetWMNormalHints) setWMNormalHints = nullptr;

 private:
  template <class Function>
  void Take(const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library_, name));
  }

  void* library_;
};

// An SDL window's X display and window, with the calls of the Xlib that serves them.
struct X11Target {
  // False when the window does not live on X11 or the calls are not there.
  bool Open(SDL_Window* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdlWindow == nullptr || !xlib.Loaded() || SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
      return false;
    }
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
  }
  SdlXlib xlib;
  Display* display = nullptr;
  Window window = None;
};

// The X input extension's opcode on the display, which its generic events carry; -1 when it has none. Asked once
// per display.
int XInputOpcode(Display* display) {
  static Display* asked = nullptr;
  static int opcode = -1;
  if (display == asked) {
    return opcode;
  }
  asked = display;
  opcode = -1;
  SdlXlib xlib;
  int event = 0;
  int error = 0;
  if (!xlib.Loaded() || !xlib.queryExtension(display, "XInputExtension", &opcode, &event, &error)) {
    opcode = -1;
  }
  return opcode;
}

// The handler that was in place before OnX11Error: SDL's, which ends the program through Xlib's default.
XErrorHandler gPassedOn = nullptr;

// GLX's own errors for a window that is gone (its drawable), as Xlib names them from the extension's table, which asks
// nothing of the server: an error handler may not.
bool IsGoneGlxDrawableError(Display* display, const XErrorEvent& error) {
  SdlXlib xlib;
  char name[64] = {};
  if (!xlib.Loaded() || error.error_code < FirstExtensionError) {
    return false;
  }
  xlib.getErrorText(display, error.error_code, name, sizeof name);
  const std::string_view text = name;
  return text == "GLXBadDrawable" || text == "GLXBadWindow" || text == "GLXBadCurrentDrawable" ||
         text == "GLXBadCurrentWindow";
}

int OnX11Error(Display* display, XErrorEvent* error) {
  // The window went between the request and its answer (as the X server ends, it destroys the windows before it
  // closes the connections, while the GL driver still shows frames in them): only the request failed.
  if (error->error_code == BadWindow || error->error_code == BadDrawable || IsGoneGlxDrawableError(display, *error)) {
    return 0;
  }
  return gPassedOn != nullptr ? gPassedOn(display, error) : 0;
}

}  // namespace
#endif

void SurviveGoneX11Windows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  SdlXlib xlib;
  if (driver == nullptr || std::string_view(driver) != "x11" || !xlib.Loaded()) {
    return;
  }
  const XErrorHandler previous = xlib.setErrorHandler(OnX11Error);
  if (previous != OnX11Error) {
    gPassedOn = previous;
  }
#endif
}

bool LacksX11WindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Target x;
  // A window manager that follows the desktop conventions names its check window on the root window.
  return x.Open(window) &&
         x.xlib.ReadList(x.display, DefaultRootWindow(x.display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty();
#else
  (void)window;
  return false;
#endif
}

void SetX11LegacyTitle(SDL_Window* window, const std::string& titleUtf8) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Target x;
  if (!x.Open(window)) {
    return;
  }
  // The conventions' own encodings of a title: Latin-1 text as STRING, any other as COMPOUND_TEXT.
  char* list[] = {const_cast<char*>(titleUtf8.c_str())};
  XTextProperty text{};
  if (x.xlib.utf8TextListToTextProperty(x.display, list, 1, XStdICCTextStyle, &text) != Success) {
    return;
  }
  x.xlib.setWMName(x.display, x.window, &text);
  x.xlib.free(text.value);
#else
  (void)window;
  (void)titleUtf8;
#endif
}

std::uint64_t X11WindowId(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return info.info.x11.window;
  }
#else
  (void)window;
#endif
  return 0;
}

FrameMargins RequestX11FrameExtents(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Target x;
  if (!x.Open(window)) {
    return {};
  }
  SdlXlib& xlib = x.xlib;
  Display* display = x.display;
  const Window xwindow = x.window;
  const Window root = DefaultRootWindow(display);
  const std::vector<unsigned long> supported = xlib.ReadList(display, root, "_NET_SUPPORTED", XA_ATOM, 1024);
  const Atom request = xlib.internAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = xlib.internAtom(display, "_NET_FRAME_EXTENTS", False);
  if (std::find(supported.begin(), supported.end(), request) == supported.end()) {
    return {};
  }
  // An answer left from an earlier frame (none at all in a full screen) is not this one.
  xlib.deleteProperty(display, xwindow, extents);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  xlib.sendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // The window manager answers at once; one that offers the request but never answers is given a moment.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    xlib.sync(display, False);
    // Left, right, top and bottom.
    const std::vector<unsigned long> frame = xlib.ReadList(display, xwindow, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (frame.size() == 4) {
      const auto side = [&frame](std::size_t i) { return static_cast<int>(std::min(frame[i], 4096ul)); };
      return FrameMargins{side(0), side(2), side(1), side(3)};
    }
    if (std::chrono::steady_clock::now() >= end) {
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
#else
  (void)window;
  return {};
#endif
}

void SetX11SizingAspect(SDL_Window* window, int minWidth, int minHeight, int maxWidth, int maxHeight) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Target x;
  SdlXlib& xlib = x.xlib;
  if (!x.Open(window) || xlib.allocSizeHints == nullptr || xlib.getWMNormalHints == nullptr ||
      xlib.setWMNormalHints == nullptr) {
    return;
  }
  XSizeHints* hints = xlib.allocSizeHints();
  if (hints == nullptr) {
    return;
  }
  long supplied = 0;
  if (xlib.getWMNormalHints(x.display, x.window, hints, &supplied) == 0) {
    hints->flags = 0;
  }
  if (minWidth > 0 && minHeight > 0 && maxWidth > 0 && maxHeight > 0) {
    hints->flags |= PAspect;
    hints->min_aspect.x = minWidth;
    hints->min_aspect.y = minHeight;
    hints->max_aspect.x = maxWidth;
    hints->max_aspect.y = maxHeight;
  } else {
    hints->flags &= ~PAspect;
  }
  xlib.setWMNormalHints(x.display, x.window, hints);
  xlib.free(hints);
#else
  (void)window;
  (void)minWidth;
  (void)minHeight;
  (void)maxWidth;
  (void)maxHeight;
#endif
}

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
