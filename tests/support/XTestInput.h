#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Real input and window look-ups on the X server, through a connection of the test's own: input made with the
// server's test extension (XTest) reaches the windows as a device's does, through the server's focus and pointer
// rules. libX11 and libXtst are loaded at run time, as no test program links an X library; IsOpen is false without
// them or without a display. One object serves one thread at a time.
class XTestInput {
 public:
  using WindowId = unsigned long;
  // Key symbols used by the tests (X's own values); a letter's is its lower-case character.
  enum : unsigned long {
    kEscape = 0xFF1B,
    kReturn = 0xFF0D,
    kTab = 0xFF09,
    kRight = 0xFF53,
    kDown = 0xFF54,
    kHome = 0xFF50,
    kEnd = 0xFF57,
    kAltLeft = 0xFFE9,
    kShiftLeft = 0xFFE1,
    kF4 = 0xFFC1,
    kF10 = 0xFFC7,
    kSpace = 0x20
  };
  enum : int { kLeftButton = 1, kMiddleButton = 2, kRightButton = 3, kWheelUp = 4, kWheelDown = 5 };

  XTestInput();
  ~XTestInput();
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  bool IsOpen() const { return display_ != nullptr; }
  // A mapped window whose title (UTF-8) is that, at the top or inside a window manager's frame; 0 when there is
  // none.
  WindowId FindWindow(std::string_view title);
  // The same, asked again until it exists or the time is over.
  WindowId WaitForWindow(std::string_view title, std::chrono::milliseconds timeout);
  // Whether a menu (a popup or drop-down menu window) is on the screen; the same, asked again until one is or the
  // time is over.
  bool IsMenuShown();
  bool WaitForMenu(std::chrono::milliseconds timeout);
  // Asked again until no menu is on the screen or the time is over; whether none is.
  bool WaitForNoMenu(std::chrono::milliseconds timeout);
  // Asks the condition again until it holds or the time is over; whether it holds.
  static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  // Gives the window the keyboard focus, as a window manager does for the window a player picks.
  void Focus(WindowId window);
  // Whether the window (or a window inside it) holds the keyboard focus.
  bool HasFocus(WindowId window);
  // The screen's root window: with the focus there, none of the programs' windows has it.
  WindowId Root();
  // The pointer goes there (screen pixels) as a device moves it.
  void MoveTo(int x, int y);
  // Jumps the pointer there, as a remote desktop or a script does: no device motion reports it.
  void Warp(int x, int y);
  void Button(int button, bool down);
  void Click(int button);
  // A key by its key symbol.
  void Key(unsigned long keySymbol, bool down);
  void Tap(unsigned long keySymbol);
  // The keys pressed in order and let go, all sent at once as automation and remote desktops send a shortcut (the
  // server has them all before a program reads the first): in the reverse order, or in the order they went down (as
  // xdotool's "key alt+Return" does).
  enum class Release { kReversed, kInOrder };
  void Chord(std::initializer_list<unsigned long> keySymbols, Release release = Release::kReversed);
  // Waits until the server has taken everything sent.
  void Sync();

  // From now on Alt with the left button on the window goes to this connection, as a window manager's passive grab on
  // the window itself takes its Alt+drag: the window sees neither the press nor the grab.
  void TakeAltClicks(WindowId window);
  // Whether a window manager runs on the screen (it announces itself on the root window).
  bool HasWindowManager();
  // What a player asks of the window manager through its title bar or a task bar (kAbove and kNotAbove: its "always
  // on top" item).
  enum class WindowRequest { kMinimise, kMaximise, kActivate, kClose, kAbove, kNotAbove };
  void AskWindowManager(WindowId window, WindowRequest request);
  // A round trip through the window manager: the window is put above the others and back, and each shows in its
  // state. Once done, the window manager has handled every request made before (it takes them in order), and sent
  // what came of them. False when that did not come within the time.
  bool WindowManagerRoundTrip(WindowId window, std::chrono::milliseconds timeout);
  // Asks for the window's inside to take that size, as a player's drag of its frame does.
  void Resize(WindowId window, int width, int height);
  // Whether the window manager set that state on the window (_NET_WM_STATE_HIDDEN, _NET_WM_STATE_FULLSCREEN, ...).
  bool HasWindowState(WindowId window, const char* state);
  // The mapped windows on the root window (frames, menus, a window manager's own windows), bottom to top.
  std::vector<WindowId> TopLevelWindows();
  // Whether the window is on the screen as a player sees it: mapped, in the normal state of its window manager's
  // WM_STATE (not iconic, not withdrawn) and not hidden.
  bool IsShownNormally(WindowId window);
  // The window the window belongs to, as a box to the window it asks for (WM_TRANSIENT_FOR); 0 when it has none.
  WindowId OwnerOf(WindowId window);
  // Whether the window manager offers that action for the window (_NET_WM_ACTION_CLOSE: its close button, ...).
  bool AllowsWindowAction(WindowId window, const char* action);
  // The window's inside (without the frame) in screen pixels: x, y, width, height; all 0 when it is unknown.
  struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
  };
  Geometry GetGeometry(WindowId window);
  // The window with the frame the window manager drew around it (its _NET_FRAME_EXTENTS); all 0 when it is unknown.
  Geometry GetFramedGeometry(WindowId window);
  // A panel along the screen's bottom edge, that many pixels high, as a desktop's task bar: a dock window that asks
  // the window manager to keep the windows clear of it. It stays until this object goes.
  void AddPanel(int height);
  // The screen's work area (the part the window manager keeps free of panels) as the window manager announces it;
  // all 0 when it announces none.
  Geometry GetWorkArea();
  // From now on, the places of the windows no window manager frames (a window before it shows, or off the screen
  // and moved before it shows again) are followed.
  void WatchUnframedPlaces();
  // The place the window had (its top-left corner and size, without a frame) each time a window manager framed it
  // since the watch began: where its program put it, which a window manager may change as it frames it.
  std::vector<Geometry> PlacesWhenFramed(WindowId window);
  // As a window manager that frames a window anew, that many times in a row and as fast as the X server takes it
  // (on a screen no window manager runs on): each time the window goes into a new frame of this connection's own,
  // moves in it, and the frame before is destroyed; at the end the window is back on the root window where it was.
  // Its program hears of each place while frames it asks about come and go.
  void ReframeOverAndOver(WindowId window, int times);
  // A plain window of this connection's own on the root window at that place, not shown: as a program's window
  // before it shows. It goes with this object.
  WindowId AddWindow(const Geometry& place);
  // As a window manager that frames the window, takes a move its program asked for while the window is still in
  // that frame (the program moved it just as it left the screen): the frame goes there, and the window goes back to
  // the root window at the frame's place and into a new frame there (on a screen no window manager runs on).
  void MoveFramedWindow(WindowId window, int x, int y);
  // The window's legacy title (WM_NAME) as a tool that reads only that one shows it, in UTF-8 (Xlib decodes its
  // encoding: STRING as Latin-1, COMPOUND_TEXT, UTF8_STRING); "(none)" when it has none or it cannot be decoded.
  std::string LegacyTitle(WindowId window);
  // Whether a program owns that selection ("CLIPBOARD"): something was copied.
  bool HasSelectionOwner(const char* selection);
  // Whether the pointer shows no pixel where it is (the cursor is hidden); false when that cannot be read.
  bool IsCursorBlank();

 private:
  // A window's property as the server holds it: its format (8, 16 or 32; 0 when it has none), item count and bytes.
  struct Property {
    int format = 0;
    unsigned long items = 0;
    std::string bytes;
  };
  Property ReadProperty(unsigned long window, const char* name, unsigned long type, long length);
  // A property of 32-bit values (atoms, windows); empty when it has none.
  std::vector<unsigned long> ReadList(unsigned long window, const char* name, unsigned long type, long length);
  // Whether the window's list of atoms (a property) holds that atom.
  bool ListsAtom(WindowId window, const char* list, const char* atom);
  WindowId FindWindowWhere(const std::function<bool(unsigned long)>& matches);
  bool IsMapped(unsigned long window);
  // Puts the handler back that lets a request on a window that went fail instead of ending the process.
  void KeepErrorHandler();
  struct Calls;
  std::unique_ptr<Calls> calls_;
  // Each followed window's last unframed place, and its places when framed.
  std::vector<std::pair<WindowId, Geometry>> unframedPlaces_;
  std::vector<std::pair<WindowId, Geometry>> framedPlaces_;
  void* display_ = nullptr;
};
