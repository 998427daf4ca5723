// Compiled on its own (outside the unity batches): the X headers define macros such as None and Bool.
#include "support/XTestInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The calls the tests make, taken from the libraries loaded at run time.
struct XTestInput::Calls {
  // Handles from dlopen. They stay null until Load runs, and the destructor closes whichever were
  // opened, also when Load found one library and not the other.
  void* xlib = nullptr;
  void* xtst = nullptr;
  // decltype takes each signature from the X headers without calling the function, so a pointer
  // matches its declaration and the program needs no link to the library.
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  decltype(&XDefaultRootWindow) rootWindow = nullptr;
  decltype(&XQueryTree) queryTree = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XSetInputFocus) setInputFocus = nullptr;
  decltype(&XGetInputFocus) getInputFocus = nullptr;
  decltype(&XWarpPointer) warpPointer = nullptr;
  decltype(&XKeysymToKeycode) keysymToKeycode = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XTestFakeMotionEvent) fakeMotion = nullptr;
  decltype(&XTestFakeButtonEvent) fakeButton = nullptr;
  decltype(&XTestFakeKeyEvent) fakeKey = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XTranslateCoordinates) translateCoordinates = nullptr;
  decltype(&XGetSelectionOwner) getSelectionOwner = nullptr;
  decltype(&XResizeWindow) resizeWindow = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XCreateSimpleWindow) createSimpleWindow = nullptr;
  decltype(&XChangeProperty) changeProperty = nullptr;
  decltype(&XMapWindow) mapWindow = nullptr;
  decltype(&XGrabButton) grabButton = nullptr;
  decltype(&XSelectInput) selectInput = nullptr;
  decltype(&XPending) pending = nullptr;
  decltype(&XNextEvent) nextEvent = nullptr;
  decltype(&XReparentWindow) reparentWindow = nullptr;
  decltype(&XDestroyWindow) destroyWindow = nullptr;
  decltype(&XMoveWindow) moveWindow = nullptr;
  decltype(&XGetWMName) getWMName = nullptr;
  decltype(&Xutf8TextPropertyToTextList) utf8TextPropertyToTextList = nullptr;
  decltype(&XFreeStringList) freeStringList = nullptr;
  // Optional: without it the cursor cannot be read.
  void* xfixes = nullptr;
  decltype(&XFixesGetCursorImage) getCursorImage = nullptr;

  // Looks a symbol up and stores it with the type of the pointer passed in. The pointer is written
  // on failure too, so a missing symbol leaves it null and the answer is false.
  template <class Function>
  static bool Take(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
  }

  // Succeeds only when both libraries and every symbol asked for here are found. The chain stops
  // at the first one missing, which leaves the pointers after it null, so after a false answer
  // none of them may be called.
  bool Load() {
    // The libraries stay loaded to the process's end: what they keep for the process is then found
    // with their names in a leak check's report, and matched by its suppressions.
    xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
    xtst = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_NODELETE);
    return xlib != nullptr && xtst != nullptr && Take(xlib, "XOpenDisplay", openDisplay) &&
           Take(xlib, "XCloseDisplay", closeDisplay) && Take(xlib, "XDefaultRootWindow", rootWindow) &&
           Take(xlib, "XQueryTree", queryTree) && Take(xlib, "XFree", free) && Take(xlib, "XInternAtom", internAtom) &&
           Take(xlib, "XGetWindowProperty", getWindowProperty) &&
           Take(xlib, "XGetWindowAttributes", getWindowAttributes) && Take(xlib, "XSetInputFocus", setInputFocus) &&
           Take(xlib, "XGetInputFocus", getInputFocus) && Take(xlib, "XWarpPointer", warpPointer) &&
           Take(xlib, "XKeysymToKeycode", keysymToKeycode) && Take(xlib, "XSync", sync) &&
           Take(xtst, "XTestFakeMotionEvent", fakeMotion) && Take(xtst, "XTestFakeButtonEvent", fakeButton) &&
           Take(xtst, "XTestFakeKeyEvent", fakeKey) && Take(xlib, "XSendEvent", sendEvent) &&
           Take(xlib, "XTranslateCoordinates", translateCoordinates) &&
           Take(xlib, "XGetSelectionOwner", getSelectionOwner) && Take(xlib, "XResizeWindow", resizeWindow) &&
           Take(xlib, "XSetErrorHandler", setErrorHandler) && Take(xlib, "XCreateSimpleWindow", createSimpleWindow) &&
           Take(xlib, "XChangeProperty", changeProperty) && Take(xlib, "XMapWindow", mapWindow) &&
           Take(xlib, "XGrabButton", grabButton) && Take(xlib, "XSelectInput", selectInput) &&
           Take(xlib, "XPending", pending) && Take(xlib, "XNextEvent", nextEvent) &&
           Take(xlib, "XReparentWindow", reparentWindow) && Take(xlib, "XDestroyWindow", destroyWindow) &&
           Take(xlib, "XMoveWindow", moveWindow) && Take(xlib, "XGetWMName", getWMName) &&
           Take(xlib, "Xutf8TextPropertyToTextList", utf8TextPropertyToTextList) &&
           Take(xlib, "XFreeStringList", freeStringList);
  }

  // Runs after Load and reports nothing: when the library or its symbol is missing, getCursorImage
  // stays null, and IsCursorBlank tests for that before it calls.
  void LoadFixes() {
    xfixes = dlopen("libXfixes.so.3", RTLD_LAZY | RTLD_NODELETE);
    if (xfixes != nullptr) {
      Take(xfixes, "XFixesGetCursorImage", getCursorImage);
    }
  }

  // Gives back the dlopen references. RTLD_NODELETE keeps the code mapped all the same, so
  // addresses inside the libraries, such as a saved error handler, remain valid.
  ~Calls() {
    if (xfixes != nullptr) {
      dlclose(xfixes);
    }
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

// X errors on the tests' own connections. A window can go between a look-up and a read (a menu closing, a program
// ending): the request fails and the window counts as gone, where Xlib's default handler would end the test's
// process. Errors on the program's own connections (SDL's, GTK's) go on to the handler that was there before.
std::mutex gOwnDisplaysMutex;
// Guarded by gOwnDisplaysMutex, since Xlib calls the error handler on whichever thread is using a
// connection. A connection is entered once it is open and leaves after it is closed.
std::vector<Display*> gOwnDisplays;
// Where OnXError sends errors of other connections. It stays null until KeepErrorHandler has
// replaced a handler other than OnXError.
std::atomic<XErrorHandler> gPreviousHandler{nullptr};
// Kept for each thread, so that one thread passing an error on does not make another thread's
// error be dropped.
thread_local bool tInPreviousHandler = false;

// Returning 0 without forwarding drops the error. Xlib ignores a handler's return value; the call
// that failed shows it through its own status or an empty result, which the look-ups in this class
// test.
int OnXError(Display* display, XErrorEvent* error) {
  {
    const std::lock_guard lock(gOwnDisplaysMutex);
    if (std::find(gOwnDisplays.begin(), gOwnDisplays.end(), display) != gOwnDisplays.end()) {
      return 0;
    }
  }
  // The lock has been released by here. A previous handler that calls back into OnXError would
  // otherwise wait for a mutex its own thread holds.
  const XErrorHandler previous = gPreviousHandler.load();
  // A previous handler that hands errors on to the one before it (GDK's) must not come back here for ever.
  if (previous == nullptr || tInPreviousHandler) {
    return 0;
  }
  tInPreviousHandler = true;
  const int result = previous(display, error);
  tInPreviousHandler = false;
  return result;
}

}  // namespace

void XTestInput::KeepErrorHandler() {
  // A library may have put its own handler in since (GDK does around its requests): ours comes back in front of it.
  const XErrorHandler previous = calls_->setErrorHandler(OnXError);
  // XSetErrorHandler returns the handler it replaces. If that is OnXError, saving it would lose
  // the real previous handler and make OnXError forward to itself.
  if (previous != OnXError) {
    gPreviousHandler = previous;
  }
}

// The display is opened only after Load has succeeded, because openDisplay may be null before
// that. A null argument takes the server from DISPLAY, and the result is null when none answers.
// The optional cursor library plays no part in whether the connection opens.
XTestInput::XTestInput() : calls_(std::make_unique<Calls>()) {
  if (calls_->Load()) {
    calls_->LoadFixes();
    display_ = calls_->openDisplay(nullptr);
  }
  if (display_ != nullptr) {
    {
      // The connection is listed before KeepErrorHandler runs, so that OnXError already knows it
      // as the tests' own when the first error arrives.
      const std::lock_guard lock(gOwnDisplaysMutex);
      gOwnDisplays.push_back(AsDisplay(display_));
    }
    KeepErrorHandler();
  }
}

XTestInput::~XTestInput() {
  if (display_ != nullptr) {
    // Closing comes before the removal from the list: XCloseDisplay still waits for outstanding
    // requests, and an error reported then must be recognised as the tests' own and not reach the
    // previous handler.
    calls_->closeDisplay(AsDisplay(display_));
    const std::lock_guard lock(gOwnDisplaysMutex);
    gOwnDisplays.erase(std::find(gOwnDisplays.begin(), gOwnDisplays.end(), AsDisplay(display_)));
  }
}

// Searches breadth first from the root window: pass 0 tests its children, pass 1 their children
// and pass 2 one level more. An outer match therefore wins over a nested one, and among siblings
// the lowest in the stacking order comes first. The answer is 0 when nothing matches.
XTestInput::WindowId XTestInput::FindWindowWhere(const std::function<bool(unsigned long)>& matches) {
  if (display_ == nullptr) {
    return 0;
  }
  Display* display = AsDisplay(display_);
  KeepErrorHandler();
  // A window manager puts each window inside a frame of its own: the windows two levels down are looked at too.
  std::vector<Window> level{calls_->rootWindow(display)};
  for (int depth = 0; depth < 3; ++depth) {
    std::vector<Window> next;
    for (const Window parentWindow : level) {
      Window root = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      // A zero status means that the window went after it was listed; its branch is skipped and
      // the search goes on with the others.
      if (calls_->queryTree(display, parentWindow, &root, &parent, &children, &count) == 0) {
        continue;
      }
      WindowId found = 0;
      for (unsigned i = 0; i < count && found == 0; ++i) {
        if (matches(children[i])) {
          found = children[i];
        }
        next.push_back(children[i]);
      }
      // The list belongs to Xlib and is freed before the return below, so that finding a window
      // does not leak it.
      if (children != nullptr) {
        calls_->free(children);
      }
      if (found != 0) {
        return found;
      }
    }
    level = std::move(next);
  }
  return 0;
}

// IsViewable asks for more than the window's own mapping: its ancestors must be mapped too. A
// window inside a frame that has been unmapped does not count. The display must be open.
bool XTestInput::IsMapped(unsigned long window) {
  XWindowAttributes attributes{};
  return calls_->getWindowAttributes(AsDisplay(display_), window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// The length counts 32-bit units, as X does: the 256 that FindWindow passes reads at most 1024
// bytes. When the window has gone or the property is not set, no bytes are returned; when it has
// another type than the one asked for, the item count is 0. The display must be open.
XTestInput::Property XTestInput::ReadProperty(unsigned long window, const char* name, unsigned long type, long length) {
  Property property;
  Display* display = AsDisplay(display_);
  Atom actual = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (calls_->getWindowProperty(display, window, calls_->internAtom(display, name, False), 0, length, False, type,
                                &actual, &property.format, &property.items, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands 32-bit values as longs.
    const std::size_t size = property.format == 32 ? sizeof(long) : static_cast<std::size_t>(property.format) / 8;
    // With 8-byte longs, two items of format 32 take 2 * 8 = 16 bytes here, although they are 8
    // bytes on the wire; a title of five bytes in format 8 takes 5 * 1 = 5.
    property.bytes.assign(reinterpret_cast<const char*>(data), property.items * size);
  }
  if (data != nullptr) {
    calls_->free(data);
  }
  return property;
}

// Reads a property of 32-bit values such as atoms, windows or cardinals. A missing property and
// one of another format both give an empty list, so callers test the size before they use an
// element.
std::vector<unsigned long> XTestInput::ReadList(unsigned long window, const char* name, unsigned long type,
                                                long length) {
  const Property property = ReadProperty(window, name, type, length);
  std::vector<unsigned long> values;
  // An empty list (a window manager that took the last state away) copies nothing.
  if (property.format == 32 && property.items > 0) {
    values.resize(property.items);
    // The sizes agree because ReadProperty keeps sizeof(long) bytes for each item of format 32,
    // and unsigned long is as large.
    std::memcpy(values.data(), property.bytes.data(), property.bytes.size());
  }
  return values;
}

// Matches the whole title, byte for byte in UTF-8, and only on a viewable window. Only
// _NET_WM_NAME is read, so a window that sets nothing but the older WM_NAME is not found here;
// LegacyTitle reads that one.
XTestInput::WindowId XTestInput::FindWindow(std::string_view title) {
  if (display_ == nullptr) {
    return 0;
  }
  const unsigned long utf8 = calls_->internAtom(AsDisplay(display_), "UTF8_STRING", False);
  return FindWindowWhere([&](Window window) {
    const Property name = ReadProperty(window, "_NET_WM_NAME", utf8, 256);
    return name.format == 8 && name.bytes == title && IsMapped(window);
  });
}

// Reads WM_NAME and converts it from the encoding it is stored in to UTF-8. No connection, no name
// and a failed conversion all give "(none)", while a title that is set but empty need not.
std::string XTestInput::LegacyTitle(WindowId window) {
  if (display_ == nullptr) {
    return "(none)";
  }
  KeepErrorHandler();
  XTextProperty property{};
  if (calls_->getWMName(AsDisplay(display_), window, &property) == 0) {
    return "(none)";
  }
  char** list = nullptr;
  int count = 0;
  const int converted = calls_->utf8TextPropertyToTextList(AsDisplay(display_), &property, &list, &count);
  // A positive result counts characters that could not be converted, so a title that lost some of
  // its text is refused along with the errors, which are negative.
  std::string title = converted == Success && count == 1 ? list[0] : "(none)";
  if (list != nullptr) {
    calls_->freeStringList(list);
  }
  calls_->free(property.value);
  return title;
}

// A window may list several types, the preferred one first, so a menu type at any place among the
// first eight counts. The types are compared before IsMapped is asked, which saves a request for
// each window that is no menu.
bool XTestInput::IsMenuShown() {
  if (display_ == nullptr) {
    return false;
  }
  Display* display = AsDisplay(display_);
  const Atom menuTypes[] = {calls_->internAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False),
                            calls_->internAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False),
                            calls_->internAtom(display, "_NET_WM_WINDOW_TYPE_MENU", False)};
  return FindWindowWhere([&](Window window) {
           const std::vector<unsigned long> types = ReadList(window, "_NET_WM_WINDOW_TYPE", XA_ATOM, 8);
           return std::find_first_of(types.begin(), types.end(), std::begin(menuTypes), std::end(menuTypes)) !=
                      types.end() &&
                  IsMapped(window);
         }) != 0;
}

// The condition is tested before the clock, so it gets at least one try even when the timeout is
// zero or negative. The wait can overrun by one 20 ms sleep and the time the condition itself
// takes.
bool XTestInput::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool XTestInput::WaitForMenu(std::chrono::milliseconds timeout) {
  return WaitUntil([this] { return IsMenuShown(); }, timeout);
}

bool XTestInput::WaitForNoMenu(std::chrono::milliseconds timeout) {
  return WaitUntil([this] { return !IsMenuShown(); }, timeout);
}

// The same polling as WaitUntil, but it keeps the window that was found. The last look-up's result
// is returned once the time is up, so 0 means that the window did not appear.
XTestInput::WindowId XTestInput::WaitForWindow(std::string_view title, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const WindowId window = FindWindow(title); window != 0 || std::chrono::steady_clock::now() >= end) {
      return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// If the window later stops being viewable, the focus falls back to whatever is under the pointer.
// The server refuses the request for a window that is not viewable, and the method does not report
// it; HasFocus tells whether it worked.
void XTestInput::Focus(WindowId window) {
  if (display_ != nullptr && window != 0) {
    calls_->setInputFocus(AsDisplay(display_), window, RevertToPointerRoot, CurrentTime);
    Sync();
  }
}

// Also true when the focus is on a window nested inside this one, as when a program gives it to an
// inner window: the loop climbs from the focus window through its parents until it meets the one
// asked for.
bool XTestInput::HasFocus(WindowId window) {
  if (display_ == nullptr || window == 0) {
    return false;
  }
  Display* display = AsDisplay(display_);
  KeepErrorHandler();
  Window focus = 0;
  int revert = 0;
  calls_->getInputFocus(display, &focus, &revert);
  const Window root = calls_->rootWindow(display);
  // Up from the focus window to the root.
  while (focus != 0 && focus != PointerRoot && focus != root) {
    if (focus == window) {
      return true;
    }
    Window rootOfTree = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (calls_->queryTree(display, focus, &rootOfTree, &parent, &children, &count) == 0) {
      return false;
    }
    if (children != nullptr) {
      calls_->free(children);
    }
    focus = parent;
  }
  return false;
}

XTestInput::WindowId XTestInput::Root() { return display_ != nullptr ? calls_->rootWindow(AsDisplay(display_)) : 0; }

// Goes in through XTest, so the server treats it as movement of the pointer device. The
// coordinates are absolute on the screen, and -1 stands for the screen the pointer is on.
void XTestInput::MoveTo(int x, int y) {
  if (display_ != nullptr) {
    calls_->fakeMotion(AsDisplay(display_), -1, x, y, CurrentTime);
    Sync();
  }
}

// Moves the pointer by a plain X request, as a program itself may do, and not as device input.
// With no source window the move is unconditional, and naming the root as the destination makes x
// and y absolute.
void XTestInput::Warp(int x, int y) {
  if (display_ != nullptr) {
    Display* display = AsDisplay(display_);
    calls_->warpPointer(display, 0, calls_->rootWindow(display), 0, 0, 0, 0, x, y);
    Sync();
  }
}

// Buttons have X's numbers: 1 is left, 2 middle and 3 right. A button pressed here stays down for
// the whole server until it is released, so each press needs its release.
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

// The symbol is turned into the physical key that carries it, and a symbol that is on no key sends
// nothing. Shift is not added: the symbols for "a" and "A" lead to the same key, so a capital
// needs a Chord with Shift.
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

// Presses the keys in the order given and then releases them. For Ctrl, Shift, S the order
// kReversed lets go of S, Shift, Ctrl; otherwise it is Ctrl, Shift, S. Symbols without a key are
// left out of both halves, so no release comes without its press.
void XTestInput::Chord(std::initializer_list<unsigned long> keySymbols, Release release) {
  if (display_ == nullptr) {
    return;
  }
  Display* display = AsDisplay(display_);
  std::vector<KeyCode> codes;
  for (const unsigned long keySymbol : keySymbols) {
    if (const KeyCode code = calls_->keysymToKeycode(display, keySymbol); code != 0) {
      codes.push_back(code);
    }
  }
  for (const KeyCode code : codes) {
    calls_->fakeKey(display, code, True, CurrentTime);
  }
  if (release == Release::kReversed) {
    std::reverse(codes.begin(), codes.end());
  }
  for (const KeyCode code : codes) {
    calls_->fakeKey(display, code, False, CurrentTime);
  }
  Sync();
}

// Sends the waiting requests and returns once the server has handled them, with their errors
// delivered to the handler. The program under test may not have read the resulting events yet.
// False keeps the events already queued, which PlacesWhenFramed needs.
void XTestInput::Sync() {
  if (display_ != nullptr) {
    calls_->sync(AsDisplay(display_), False);
  }
}

// Sets up a passive grab: pressing the left button over the window with Alt as the only modifier
// sends the press, the motion and the release to this connection and not to the program. Another
// modifier held as well, Caps Lock included, does not match. The grab ends with the connection or
// the window.
void XTestInput::TakeAltClicks(WindowId window) {
  if (display_ == nullptr || window == 0) {
    return;
  }
  calls_->grabButton(AsDisplay(display_), Button1, Mod1Mask, window, False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None);
  Sync();
}

// A window manager that follows the desktop standard puts this property on the root window, naming
// a window of its own. One value means that it is set; ScopedWindowManager polls this to learn
// when jwm has taken the screen.
bool XTestInput::HasWindowManager() {
  if (display_ == nullptr) {
    return false;
  }
  Display* display = AsDisplay(display_);
  return ReadList(calls_->rootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

// Returns when the server has passed the message on, not when the window manager has acted on it,
// so callers must wait for the effect. The event starts zeroed, which leaves the fields a request
// does not set at 0.
void XTestInput::AskWindowManager(WindowId window, WindowRequest request) {
  if (display_ == nullptr || window == 0) {
    return;
  }
  Display* display = AsDisplay(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  // The requests come from a pager or a task bar (source 2), which a window manager always honours.
  switch (request) {
    // The place of the source number differs between messages: the fourth value for _NET_WM_STATE,
    // the first for _NET_ACTIVE_WINDOW and the second for _NET_CLOSE_WINDOW. WM_CHANGE_STATE has
    // none.
    case WindowRequest::kMinimise:
      event.xclient.message_type = calls_->internAtom(display, "WM_CHANGE_STATE", False);
      event.xclient.data.l[0] = IconicState;
      break;
    case WindowRequest::kMaximise:
      event.xclient.message_type = calls_->internAtom(display, "_NET_WM_STATE", False);
      event.xclient.data.l[0] = 1;  // add
      // One state message may carry two properties, so both directions are maximised in a single
      // step and no half maximised state comes between.
      event.xclient.data.l[1] = static_cast<long>(calls_->internAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
      event.xclient.data.l[2] = static_cast<long>(calls_->internAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
      event.xclient.data.l[3] = 2;
      break;
    case WindowRequest::kActivate:
      event.xclient.message_type = calls_->internAtom(display, "_NET_ACTIVE_WINDOW", False);
      event.xclient.data.l[0] = 2;
      break;
    case WindowRequest::kAbove:
    case WindowRequest::kNotAbove:
      event.xclient.message_type = calls_->internAtom(display, "_NET_WM_STATE", False);
      event.xclient.data.l[0] = request == WindowRequest::kAbove ? 1 : 0;  // add or remove
      event.xclient.data.l[1] = static_cast<long>(calls_->internAtom(display, "_NET_WM_STATE_ABOVE", False));
      event.xclient.data.l[3] = 2;
      break;
    case WindowRequest::kClose:
      event.xclient.message_type = calls_->internAtom(display, "_NET_CLOSE_WINDOW", False);
      event.xclient.data.l[0] = CurrentTime;
      event.xclient.data.l[1] = 2;
      break;
  }
  // The message goes to the root window with the substructure masks because a window manager
  // listens there; sent to the window itself it would reach the program instead.
  calls_->sendEvent(display, calls_->rootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                    &event);
  Sync();
}

// Shows that the window manager has caught up: it must set a state and then clear it again, and a
// manager that takes its messages in order has by then read the requests sent earlier on this
// connection. The window is left not above the others, whatever it was before.
bool XTestInput::WindowManagerRoundTrip(WindowId window, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  const auto left = [&end] {
    // Both waits share one budget: of 1000 ms, a first wait of 300 leaves 700 for the second. When
    // nothing is left, WaitUntil still tests its condition once.
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  };
  AskWindowManager(window, WindowRequest::kAbove);
  if (!WaitUntil([&] { return HasWindowState(window, "_NET_WM_STATE_ABOVE"); }, left())) {
    return false;
  }
  AskWindowManager(window, WindowRequest::kNotAbove);
  return WaitUntil([&] { return !HasWindowState(window, "_NET_WM_STATE_ABOVE"); }, left());
}

// Where a window manager has charge of the window, the server hands it the request and it may
// settle on another size, so the result is to be read back with GetGeometry.
void XTestInput::Resize(WindowId window, int width, int height) {
  if (display_ == nullptr || window == 0) {
    return;
  }
  calls_->resizeWindow(AsDisplay(display_), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  Sync();
}

// Serves both HasWindowState and AllowsWindowAction. Up to 64 atoms of the list are looked at, and
// a missing list counts as one without the atom.
bool XTestInput::ListsAtom(WindowId window, const char* list, const char* atom) {
  if (display_ == nullptr || window == 0) {
    return false;
  }
  const Atom wanted = calls_->internAtom(AsDisplay(display_), atom, False);
  const std::vector<unsigned long> atoms = ReadList(window, list, XA_ATOM, 64);
  return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

bool XTestInput::HasWindowState(WindowId window, const char* state) {
  return ListsAtom(window, "_NET_WM_STATE", state);
}

// The viewable children of the root, lowest in the stacking order first. Under a window manager
// that frames windows these are the frames, and the programs' own windows are inside them.
std::vector<XTestInput::WindowId> XTestInput::TopLevelWindows() {
  std::vector<WindowId> windows;
  if (display_ == nullptr) {
    return windows;
  }
  Display* display = AsDisplay(display_);
  KeepErrorHandler();
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (calls_->queryTree(display, calls_->rootWindow(display), &root, &parent, &children, &count) == 0) {
    return windows;
  }
  for (unsigned i = 0; i < count; ++i) {
    if (IsMapped(children[i])) {
      windows.push_back(children[i]);
    }
  }
  if (children != nullptr) {
    calls_->free(children);
  }
  return windows;
}

// Besides being viewable, the window must carry the normal WM_STATE and not be marked hidden.
// WM_STATE is written by a window manager, so without one the answer is false.
bool XTestInput::IsShownNormally(WindowId window) {
  if (display_ == nullptr || window == 0 || !IsMapped(window)) {
    return false;
  }
  // WM_STATE holds the state and the icon window.
  const std::vector<unsigned long> state =
      ReadList(window, "WM_STATE", calls_->internAtom(AsDisplay(display_), "WM_STATE", False), 2);
  return !state.empty() && state[0] == NormalState && !HasWindowState(window, "_NET_WM_STATE_HIDDEN");
}

// A dialog names the window it belongs to in WM_TRANSIENT_FOR. The answer is 0 when the window
// names none.
XTestInput::WindowId XTestInput::OwnerOf(WindowId window) {
  if (display_ == nullptr || window == 0) {
    return 0;
  }
  const std::vector<unsigned long> owner = ReadList(window, "WM_TRANSIENT_FOR", XA_WINDOW, 1);
  return owner.size() == 1 ? owner[0] : 0;
}

bool XTestInput::AllowsWindowAction(WindowId window, const char* action) {
  return ListsAtom(window, "_NET_WM_ALLOWED_ACTIONS", action);
}

// The position among the attributes is relative to the parent, so the window's own corner is
// translated to the root instead: a window at (4, 24) in a borderless frame at (100, 50) gives
// (104, 74). Its size comes without the frame.
XTestInput::Geometry XTestInput::GetGeometry(WindowId window) {
  Geometry geometry;
  if (display_ == nullptr || window == 0) {
    return geometry;
  }
  Display* display = AsDisplay(display_);
  XWindowAttributes attributes{};
  Window child = 0;
  if (calls_->getWindowAttributes(display, window, &attributes) == 0 ||
      calls_->translateCoordinates(display, window, calls_->rootWindow(display), 0, 0, &geometry.x, &geometry.y,
                                   &child) == 0) {
    return Geometry{};
  }
  geometry.width = attributes.width;
  geometry.height = attributes.height;
  return geometry;
}

// Widens the window's place by its frame: an inside of (104, 74) and 640 x 480 with extents 4, 4,
// 24, 4 gives (100, 50) and 648 x 508. A width of 0 from GetGeometry means that the window could
// not be read, and the result is then empty too.
XTestInput::Geometry XTestInput::GetFramedGeometry(WindowId window) {
  const Geometry inside = GetGeometry(window);
  // Left, right, top and bottom.
  const std::vector<unsigned long> extents = ReadList(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (inside.width == 0 || extents.size() != 4) {
    return Geometry{};
  }
  const auto at = [&extents](std::size_t i) { return static_cast<int>(extents[i]); };
  return Geometry{inside.x - at(0), inside.y - at(2), inside.width + at(0) + at(1), inside.height + at(2) + at(3)};
}

// Puts a dock along the bottom edge and reserves its strip. On a screen of 1024 x 768 a height of
// 30 gives a window at y = 738, a bottom strut of 30 and the range 0 to 1023. The panel belongs to
// this connection and disappears when the object closes it.
void XTestInput::AddPanel(int height) {
  if (display_ == nullptr || height <= 0) {
    return;
  }
  Display* display = AsDisplay(display_);
  const Window root = calls_->rootWindow(display);
  XWindowAttributes screen{};
  if (calls_->getWindowAttributes(display, root, &screen) == 0) {
    return;
  }
  const Window panel =
      calls_->createSimpleWindow(display, root, 0, screen.height - height, static_cast<unsigned>(screen.width),
                                 static_cast<unsigned>(height), 0, 0, 0x404040);
  // Xlib expects format 32 data as an array of longs, whatever their size, hence the vector of
  // long; an array of 32-bit integers would be misread where long has 64 bits.
  const auto setAtoms = [&](const char* name, unsigned long type, std::vector<long> values) {
    calls_->changeProperty(display, panel, calls_->internAtom(display, name, False), type, 32, PropModeReplace,
                           reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
  };
  setAtoms("_NET_WM_WINDOW_TYPE", XA_ATOM,
           {static_cast<long>(calls_->internAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False))});
  // Left, right, top and bottom; then the ranges along each edge the panel takes.
  setAtoms("_NET_WM_STRUT", XA_CARDINAL, {0, 0, 0, height});
  setAtoms("_NET_WM_STRUT_PARTIAL", XA_CARDINAL, {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, screen.width - 1});
  // Mapped last, so that a window manager finds the type and the struts already set when it first
  // deals with the panel.
  calls_->mapWindow(display, panel);
  Sync();
}

// Reads four values, which are the first desktop's area. The result is empty when no window
// manager has published one.
XTestInput::Geometry XTestInput::GetWorkArea() {
  if (display_ == nullptr) {
    return Geometry{};
  }
  // x, y, width and height of each desktop.
  const std::vector<unsigned long> area =
      ReadList(calls_->rootWindow(AsDisplay(display_)), "_NET_WORKAREA", XA_CARDINAL, 4);
  if (area.size() != 4) {
    return Geometry{};
  }
  return Geometry{static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                  static_cast<int>(area[3])};
}

// Has to be called before the window of interest is created or moved: events from before the
// selection are not delivered, and PlacesWhenFramed works only from those events.
void XTestInput::WatchUnframedPlaces() {
  if (display_ != nullptr) {
    Display* display = AsDisplay(display_);
    // The root window hears of every change to its children, which the windows no window manager frames are.
    calls_->selectInput(display, calls_->rootWindow(display), SubstructureNotifyMask);
    Sync();
  }
}

// Replays the queued root window events and returns where the window stood each time it was put
// into a frame, oldest first. What is learnt about any window is kept between calls, so asking
// about one window does not lose the events of another.
std::vector<XTestInput::Geometry> XTestInput::PlacesWhenFramed(WindowId window) {
  std::vector<Geometry> places;
  if (display_ == nullptr) {
    return places;
  }
  Display* display = AsDisplay(display_);
  const Window root = calls_->rootWindow(display);
  // Finds the entry of a window, or adds an empty one. The reference is for immediate use: a later
  // call may add an entry and move the others.
  const auto unframed = [this](Window w) -> Geometry& {
    for (auto& [id, place] : unframedPlaces_) {
      if (id == w) {
        return place;
      }
    }
    return unframedPlaces_.emplace_back(w, Geometry{}).second;
  };
  // After this round trip the events sent so far are in the queue, so the loop can empty it and
  // nextEvent has no need to block.
  Sync();
  while (calls_->pending(display) > 0) {
    XEvent event{};
    calls_->nextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      const XCreateWindowEvent& c = event.xcreatewindow;
      unframed(c.window) = Geometry{c.x, c.y, c.width, c.height};
    } else if (event.type == ConfigureNotify && event.xconfigure.event == root) {
      const XConfigureEvent& c = event.xconfigure;
      unframed(c.window) = Geometry{c.x, c.y, c.width, c.height};
    } else if (event.type == ReparentNotify && event.xreparent.event == root && event.xreparent.parent == root) {
      // A window manager gives a window back where its frame was: a move asked for while the window was in the frame
      // moved the frame, and no ConfigureNotify on the root window tells of it.
      Geometry& place = unframed(event.xreparent.window);
      // The event carries a position but no size, so width and height stay as last recorded.
      place.x = event.xreparent.x;
      place.y = event.xreparent.y;
    } else if (event.type == ReparentNotify && event.xreparent.event == root && event.xreparent.parent != root) {
      // Leaving the root for another parent is the framing itself. A window created at (0, 0) and
      // moved to (200, 100) before this event is listed at (200, 100).
      framedPlaces_.emplace_back(event.xreparent.window, unframed(event.xreparent.window));
    }
  }
  for (const auto& [id, place] : framedPlaces_) {
    if (id == window) {
      places.push_back(place);
    }
  }
  return places;
}

// Puts the window from one new frame straight into the next, the given number of times, and then
// back on the root. The place read at the start is relative to the window's parent but used on the
// root, so the window is expected to be a direct child of the root.
void XTestInput::ReframeOverAndOver(WindowId window, int times) {
  if (display_ == nullptr) {
    return;
  }
  Display* display = AsDisplay(display_);
  const Window root = calls_->rootWindow(display);
  XWindowAttributes place{};
  if (calls_->getWindowAttributes(display, window, &place) == 0) {
    return;
  }
  Window frame = 0;
  for (int i = 0; i < times; ++i) {
    const Window next = calls_->createSimpleWindow(display, root, place.x, place.y, static_cast<unsigned>(place.width),
                                                   static_cast<unsigned>(place.height), 0, 0, 0);
    calls_->mapWindow(display, next);
    calls_->reparentWindow(display, window, next, 0, 0);
    // The window moves inside its frame and back: its program hears of each place.
    calls_->moveWindow(display, window, 1, 1);
    calls_->moveWindow(display, window, 0, 0);
    // The old frame goes only after the window has moved to the next one; destroying a frame
    // destroys the windows still inside it.
    if (frame != 0) {
      calls_->destroyWindow(display, frame);
    }
    frame = next;
    // Waits for the server at rounds 0, 16, 32 and so on, which keeps the requests from running
    // far ahead of it without paying for a round trip each time.
    if (i % 16 == 0) {
      Sync();
    }
  }
  calls_->reparentWindow(display, window, root, place.x, place.y);
  if (frame != 0) {
    calls_->destroyWindow(display, frame);
  }
  Sync();
}

// The window is created but not mapped, so it does not show and IsMapped is false for it. The Sync
// makes sure that the server knows the id before another connection uses it. The window goes when
// this connection closes.
XTestInput::WindowId XTestInput::AddWindow(const Geometry& place) {
  if (display_ == nullptr) {
    return 0;
  }
  Display* display = AsDisplay(display_);
  const Window window =
      calls_->createSimpleWindow(display, calls_->rootWindow(display), place.x, place.y,
                                 static_cast<unsigned>(place.width), static_cast<unsigned>(place.height), 0, 0, 0);
  Sync();
  return window;
}

// Plays a window manager that moves a framed window, gives it back and frames it again. For a
// window at (10, 20) moved to (300, 200), a connection watching the root sees two framings, and
// PlacesWhenFramed lists (10, 20) and then (300, 200).
void XTestInput::MoveFramedWindow(WindowId window, int x, int y) {
  if (display_ == nullptr) {
    return;
  }
  Display* display = AsDisplay(display_);
  const Window root = calls_->rootWindow(display);
  XWindowAttributes place{};
  if (calls_->getWindowAttributes(display, window, &place) == 0) {
    return;
  }
  const auto frameAt = [&](int frameX, int frameY) {
    const Window frame = calls_->createSimpleWindow(display, root, frameX, frameY, static_cast<unsigned>(place.width),
                                                    static_cast<unsigned>(place.height), 0, 0, 0);
    calls_->mapWindow(display, frame);
    calls_->reparentWindow(display, window, frame, 0, 0);
    return frame;
  };
  const Window first = frameAt(place.x, place.y);
  // Only the frame moves, so the root hears of the frame's new place and not of the window's. The
  // reparenting that follows tells where the window itself has come to be.
  calls_->moveWindow(display, first, x, y);
  calls_->reparentWindow(display, window, root, x, y);
  calls_->destroyWindow(display, first);
  const Window second = frameAt(x, y);
  calls_->reparentWindow(display, window, root, x, y);
  calls_->destroyWindow(display, second);
  Sync();
}

// Blank means that each pixel is fully transparent. False is also the answer when the cursor
// cannot be read, so it does not prove that a cursor shows.
bool XTestInput::IsCursorBlank() {
  if (display_ == nullptr || calls_->getCursorImage == nullptr) {
    return false;
  }
  XFixesCursorImage* image = calls_->getCursorImage(AsDisplay(display_));
  if (image == nullptr) {
    return false;
  }
  bool blank = true;
  for (int i = 0; i < static_cast<int>(image->width) * static_cast<int>(image->height); ++i) {
    // The top byte of a pixel is its opacity: 0x00FFFFFF >> 24 is 0 and counts as blank, while
    // 0xFF000000 >> 24 is 255, an opaque black.
    blank = blank && (image->pixels[i] >> 24) == 0;
  }
  calls_->free(image);
  return blank;
}

// Takes a selection's name, such as CLIPBOARD or PRIMARY. An owner of 0 means that no program
// holds it at the moment.
bool XTestInput::HasSelectionOwner(const char* selection) {
  if (display_ == nullptr) {
    return false;
  }
  Display* display = AsDisplay(display_);
  return calls_->getSelectionOwner(display, calls_->internAtom(display, selection, False)) != 0;
}
