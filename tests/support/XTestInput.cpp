// Compiled on its own (outside the unity batches): the X headers define macros such as None and Bool.
#include "support/XTestInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>

#include <string>
#include <thread>

// The calls the tests make, taken from the libraries loaded at run time.
struct XTestInput::Calls {
  void* xlib = nullptr;
  void* xtst = nullptr;
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  decltype(&XDefaultRootWindow) rootWindow = nullptr;
  decltype(&XQueryTree) queryTree = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XSetInputFocus) setInputFocus = nullptr;
  decltype(&XWarpPointer) warpPointer = nullptr;
  decltype(&XKeysymToKeycode) keysymToKeycode = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XTestFakeMotionEvent) fakeMotion = nullptr;
  decltype(&XTestFakeButtonEvent) fakeButton = nullptr;
  decltype(&XTestFakeKeyEvent) fakeKey = nullptr;

  template <class Function>
  static bool Take(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
  }

  bool Load() {
    xlib = dlopen("libX11.so.6", RTLD_LAZY);
    xtst = dlopen("libXtst.so.6", RTLD_LAZY);
    return xlib != nullptr && xtst != nullptr && Take(xlib, "XOpenDisplay", openDisplay) &&
           Take(xlib, "XCloseDisplay", closeDisplay) && Take(xlib, "XDefaultRootWindow", rootWindow) &&
           Take(xlib, "XQueryTree", queryTree) && Take(xlib, "XFree", free) && Take(xlib, "XInternAtom", internAtom) &&
           Take(xlib, "XGetWindowProperty", getWindowProperty) &&
           Take(xlib, "XGetWindowAttributes", getWindowAttributes) && Take(xlib, "XSetInputFocus", setInputFocus) &&
           Take(xlib, "XWarpPointer", warpPointer) && Take(xlib, "XKeysymToKeycode", keysymToKeycode) &&
           Take(xlib, "XSync", sync) && Take(xtst, "XTestFakeMotionEvent", fakeMotion) &&
           Take(xtst, "XTestFakeButtonEvent", fakeButton) && Take(xtst, "XTestFakeKeyEvent", fakeKey);
  }

  ~Calls() {
    if (xtst != nullptr) {
      dlclose(xtst);
    }
    if (xlib != nullptr) {
      dlclose(xlib);
    }
  }
};

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XTestInput::XTestInput() : calls_(std::make_unique<Calls>()) {
  if (calls_->Load()) {
    display_ = calls_->openDisplay(nullptr);
  }
}

XTestInput::~XTestInput() {
  if (display_ != nullptr) {
    calls_->closeDisplay(AsDisplay(display_));
  }
}

XTestInput::WindowId XTestInput::FindWindow(std::string_view title) {
  if (display_ == nullptr) {
    return 0;
  }
  Display* display = AsDisplay(display_);
  const Atom name = calls_->internAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = calls_->internAtom(display, "UTF8_STRING", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (calls_->queryTree(display, calls_->rootWindow(display), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  WindowId found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* text = nullptr;
    if (calls_->getWindowProperty(display, children[i], name, 0, 256, False, utf8, &type, &format, &items, &after,
                                  &text) == Success &&
        text != nullptr) {
      XWindowAttributes attributes{};
      if (format == 8 && std::string_view(reinterpret_cast<const char*>(text), items) == title &&
          calls_->getWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable) {
        found = children[i];
      }
      calls_->free(text);
    }
  }
  if (children != nullptr) {
    calls_->free(children);
  }
  return found;
}

XTestInput::WindowId XTestInput::WaitForWindow(std::string_view title, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const WindowId window = FindWindow(title); window != 0 || std::chrono::steady_clock::now() >= end) {
      return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void XTestInput::Focus(WindowId window) {
  if (display_ != nullptr && window != 0) {
    calls_->setInputFocus(AsDisplay(display_), window, RevertToPointerRoot, CurrentTime);
    Sync();
  }
}

void XTestInput::MoveTo(int x, int y) {
  if (display_ != nullptr) {
    calls_->fakeMotion(AsDisplay(display_), -1, x, y, CurrentTime);
    Sync();
  }
}

void XTestInput::Warp(int x, int y) {
  if (display_ != nullptr) {
    Display* display = AsDisplay(display_);
    calls_->warpPointer(display, 0, calls_->rootWindow(display), 0, 0, 0, 0, x, y);
    Sync();
  }
}

void XTestInput::Button(int button, bool down) {
  if (display_ != nullptr) {
    calls_->fakeButton(AsDisplay(display_), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    Sync();
  }
}

void XTestInput::Click(int button) {
  Button(button, true);
  Button(button, false);
}

void XTestInput::Key(unsigned long keySymbol, bool down) {
  if (display_ != nullptr) {
    Display* display = AsDisplay(display_);
    const KeyCode code = calls_->keysymToKeycode(display, keySymbol);
    if (code != 0) {
      calls_->fakeKey(display, code, down ? True : False, CurrentTime);
      Sync();
    }
  }
}

void XTestInput::Tap(unsigned long keySymbol) {
  Key(keySymbol, true);
  Key(keySymbol, false);
}

void XTestInput::Sync() {
  if (display_ != nullptr) {
    calls_->sync(AsDisplay(display_), False);
  }
}
