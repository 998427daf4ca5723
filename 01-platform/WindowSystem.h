#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "01-platform/WindowHandle.h"
#include "01-platform/WindowMessages.h"

namespace platform {

// What the engine registers for a kind of window: its procedure, icons, class menu and cursor.
struct WindowClass {
  std::string name;
  WindowProc proc = nullptr;
  std::uint16_t largeIcon = 0;
  std::uint16_t smallIcon = 0;
  std::uint16_t menu = 0;
  bool arrowCursor = true;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A display mode: the depth counts the bits a pixel occupies (a 4-byte format is 32 bits, whatever bits it uses).
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The desktop's frame around a window's client area: title bar and borders, in pixels.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// Where SetWindowPos puts the window in the stacking order.
enum class ZOrder { Keep, Topmost, NoTopmost };

// A block of 32-bit 0xAARRGGBB pixels, rows top-down, `pitch` pixels from one row to the next.
struct PixelBlock {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// The pixels of a window's client area (0xAARRGGBB, rows top-down).
struct PresentedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// An icon resource: width x height 0xAARRGGBB pixels.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Our layer in place of the Win32 window manager, GDI output and DirectDraw mode setting. It keeps Windows
// semantics: registered classes with a window procedure, one thread message queue with posted and sent messages,
// WM_PAINT when a window is invalid and nothing else waits, a cursor display counter, mouse capture and the key
// state. Input from the backend arrives as Windows message records (client pixels for buttons and moves, screen
// pixels and deltas x 120 for the wheel). A window's rectangle is its client area in screen pixels: frames and
// menu bars belong to the desktop here and measure 0.
//
// Backends: SDL2 when a display exists, headless (an in-memory window system for tests and runs without display)
// when MOONQUILL_HEADLESS=1 or no display can be opened. Main thread only.
class WindowSystem {
 public:
  WindowSystem();
  virtual ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // Classes and resources.
  bool IsClassRegistered(std::string_view name) const;
  // False when the name is empty, the procedure missing or the name taken.
  bool RegisterClass(const WindowClass& windowClass);
  void RegisterMenuResource(std::uint16_t id);
  bool HasMenuResource(std::uint16_t id) const;
  void RegisterIconResource(std::uint16_t id, IconImage icon);
  const IconImage* FindIconResource(std::uint16_t id) const;

  // Windows. The title is Shift-JIS. A new window is hidden, at (0, 0) with an empty client area.
  WindowHandle CreateWindow(std::string_view className, std::string_view title, std::uint32_t style);
  // Sends WM_DESTROY and WM_NCDESTROY, drops the window's queued messages and frees it.
  void DestroyWindow(WindowHandle window);
  bool IsWindow(WindowHandle window) const;
  void SetUserData(WindowHandle window, void* data);
  void* GetUserData(WindowHandle window) const;
  std::uint32_t GetStyle(WindowHandle window) const;
  // WS_CAPTION gives a framed window, WS_THICKFRAME a resizable one; WS_POPUP without caption a borderless one.
  void SetStyle(WindowHandle window, std::uint32_t style);
  // The aspect (width to height; 0 for none) the client area keeps while the desktop resizes the window at the
  // player's drag of its frame. Windows asks the program at each step of a drag (WM_SIZING); a window manager sizes the
  // window itself and is told in advance. It holds for a framed window with a sizing frame (WS_THICKFRAME) whose client
  // area has that aspect, also when the window comes back to that: a window of another shape (the program's own, or
  // the player's from a free drag) keeps its shape.
  void SetSizingAspect(WindowHandle window, int width, int height);
  ScreenSize GetSizingAspect(WindowHandle window) const;
  // The window's menu (a menu resource id, 0 for none): a new window takes its class menu.
  std::uint16_t GetMenu(WindowHandle window) const;
  void SetMenu(WindowHandle window, std::uint16_t menu);

  // Geometry: the client area in screen pixels; the client rectangle starts at (0, 0).
  virtual ScreenRect GetWindowRect(WindowHandle window) const = 0;
  ScreenRect GetClientRect(WindowHandle window) const;
  ScreenPoint ScreenToClient(WindowHandle window, ScreenPoint point) const;
  ScreenPoint ClientToScreen(WindowHandle window, ScreenPoint point) const;
  // The frame a window manager draws around the window, as the backend knows it now (zeros for a window without one,
  // and while it is not known). SetWindowPos places the client area at the frame corner plus these margins, so the
  // frame's corner is where the program asked, also before the window is first shown.
  virtual FrameMargins GetFrameMargins(WindowHandle /*window*/) const { return {}; }
  // The frame a window manager will draw around a window it has not shown yet, as it tells when asked (GetFrameMargins
  // does not know it before the first show); for a window it shows, GetFrameMargins.
  virtual FrameMargins PredictFrameMargins(WindowHandle window) const { return GetFrameMargins(window); }
  // The desktop's own id of the window (an X11 window), for a box of another toolkit that belongs to it; 0 when it
  // has none.
  virtual std::uint64_t GetNativeWindowId(WindowHandle /*window*/) const { return 0; }
  // Moves and sizes the window (cx, cy: the client size); flags are SWP_*.
  virtual bool SetWindowPos(WindowHandle window, ZOrder order, int x, int y, int cx, int cy, std::uint32_t flags) = 0;
  // SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_RESTORE, ...; returns whether the window was visible before.
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  virtual bool IsVisible(WindowHandle window) const = 0;
  virtual bool IsIconic(WindowHandle window) const = 0;
  virtual bool IsZoomed(WindowHandle window) const = 0;
  virtual void SetFocus(WindowHandle window) = 0;
  // The window that holds the keyboard focus as of the input taken from the backend (GetActiveWindow); null while
  // another program has it. Activation messages wait in the queue: this may be later news than the one dispatched.
  WindowHandle ActiveWindow() const { return active_; }
  // The size of the primary screen in its current mode.
  virtual ScreenSize GetScreenSize() const = 0;
  // The part of the primary screen's desktop that windows may take (without panels and docks), screen pixels.
  virtual ScreenRect GetWorkArea() const = 0;

  // The desktop's screen saver, and with it the monitor's power saving: allowed (as the desktop starts), or held
  // back while the program says so.
  void AllowScreenSaver(bool allow);
  bool IsScreenSaverAllowed() const { return screenSaverAllowed_; }

  // Cursor, capture and keys.
  virtual ScreenPoint GetCursorPos() const = 0;
  virtual void SetCursorPos(int x, int y) = 0;
  // The system's cursor display counter: the cursor shows while the counter is 0 or more. Returns the new count.
  int ShowCursor(bool show);
  bool IsCursorVisible() const { return cursorCount_ >= 0; }
  void SetCapture(WindowHandle window);
  void ReleaseCapture();
  WindowHandle GetCapture() const { return capture_; }
  // The key and mouse-button state as of the last input taken from the backend (GetAsyncKeyState).
  bool IsKeyDown(int virtualKey) const;

  // Text input, the input method's place: on while an edit control takes text. Each text it brings (CP932)
  // arrives as WM_IME_COMPOSITION with GCS_RESULTSTR and becomes the composition result when its message is taken
  // from the queue; it stays until the next.
  void SetTextInput(bool on);
  bool IsTextInputOn() const { return textInput_; }
  const std::string& GetCompositionResult() const { return compositionResult_; }

  // Messages.
  LRESULT SendMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  bool PostMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  void PostQuitMessage(int exitCode);
  // Removes the next message: posted and input messages first, then WM_QUIT, then WM_PAINT for an invalid window
  // (its erase request filling the client area with black first). Takes new input from the backend, and answers
  // the requests of later starts of the program, when the queue is empty. False when nothing waits.
  bool PeekMessage(WindowMessage& message);
  LRESULT DispatchMessage(const WindowMessage& message);
  // The default reactions: WM_CLOSE destroys the window; an unhandled F10 (press and release both left to the
  // default) or a lone Alt released, Alt with a letter or digit (lParam the lower-case character, as a menu bar's
  // underlined letter is typed), and Alt+F4,
  // become WM_SYSCOMMAND; SC_CLOSE sends WM_CLOSE, SC_MINIMIZE and SC_RESTORE change the window, SC_KEYMENU
  // calls the key-menu handler.
  LRESULT DefWindowProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  // Shows the visible window of that class (any class when empty) normally and gives it the focus, as a later
  // start of the program asks through the running-instance socket. False when there is none.
  bool RaiseWindowOfClass(std::string_view className);
  // Marks the window's client area for repainting (null: every window); erase fills it black before WM_PAINT.
  void InvalidateRect(WindowHandle window, bool erase);
  // Sends WM_PAINT at once when the window is invalid (its erase request filling the client area black first).
  void UpdateWindow(WindowHandle window);
  // A modal loop that holds the thread (a box, chooser, menu or dialog) begins and ends; loops nest. While one runs
  // the windows take no input, as a Windows owner is disabled under its modal dialog: mouse, wheel, key and text
  // input that arrives for them is dropped, so the main loop never plays it after the loop. A window never sees the
  // release (or repeat) of a press it did not see, whenever that comes; the release of a press it saw before the
  // loop still reaches it, so that nothing stays held. The end takes the backend's last events of the loop first.
  void BeginModalLoop();
  void EndModalLoop();
  bool IsInModalLoop() const { return modalDepth_ > 0; }
  // The keys stay with a modal loop's own window (a box or dialog) while it runs: a window of the program that the
  // player clicks meanwhile hands the focus on through `keep` (the loop's window takes it) and is not activated, as
  // Windows keeps a disabled owner from taking the focus from its box. The innermost loop's window holds. Returns the
  // keeper's id for RemoveModalFocusKeeper.
  int AddModalFocusKeeper(std::function<void()> keep);
  void RemoveModalFocusKeeper(int id);
  // One turn of a modal loop, as the nested loop of a Windows dialog keeps serving the windows: the backend's events
  // are taken, size changes and moves reach their windows at once, invalid windows are painted and what they drew
  // is shown. Every other message waits in the queue for the main loop, which stays paused. Does nothing when
  // called from inside such a turn.
  void PumpWhileModal();
  // Whether a request from outside to end the program came (a signal, the session ending). A modal loop that holds
  // the thread ends then without asking anything (a box with the answer its asker names for that case, else its close
  // answer or its default button; a menu with no choice), so that the main loop can close.
  bool IsTerminationRequested() const { return terminationRequested_; }
  // IsTerminationRequested after a look at the backend's pending events for such a request alone (the others stay
  // for the main loop): for a loop that holds the thread without taking events, a script that runs long.
  bool PollTerminationRequest();
  // Called for SC_KEYMENU (the window menu opened from the keyboard) with the letter typed with Alt, 0 for none.
  void SetKeyMenuHandler(std::function<void(WindowHandle, char letter)> handler) {
    keyMenuHandler_ = std::move(handler);
  }

  // Display modes (the part of DirectDraw the engine keeps).
  virtual std::vector<DisplayMode> ListDisplayModes() const = 0;
  bool IsDisplayModeSupported(int width, int height, int bitsPerPixel) const;
  // Bits per pixel of the desktop, 0 when unknown.
  virtual int GetScreenDepth() const = 0;
  // Exclusive full screen at a listed mode; the desktop's own resolution; back to a window. False on failure.
  virtual bool EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel) = 0;
  virtual bool EnterDesktopFullScreen(WindowHandle window) = 0;
  virtual bool LeaveFullScreen(WindowHandle window) = 0;

  // Presentation: copies pixels into the client area at (x, y), clipped to it; fills the client area. What was
  // drawn reaches the screen at the next flush (once per frame, whenever the message queue is drained, and when a
  // present must be seen at once).
  virtual void PresentPixels(WindowHandle window, int x, int y, const PixelBlock& block) = 0;
  virtual void FillClient(WindowHandle window, std::uint32_t colour) = 0;
  // Scaled presentation by the backend: the window keeps a picture of the given size and shows it scaled onto
  // `output` (client pixels; it may reach beyond the client area), black around it, smooth (bilinear) or nearest.
  // The block is copied into the picture at (x, y). False when the backend cannot scale: the caller then scales in
  // software and presents the client's pixels.
  virtual bool PresentPicture(WindowHandle /*window*/, int /*pictureWidth*/, int /*pictureHeight*/, int /*x*/,
                              int /*y*/, const PixelBlock& /*block*/, const ScreenRect& /*output*/, bool /*smooth*/) {
    return false;
  }
  virtual void FlushPresentation() = 0;
  // What the client area shows now (screenshots and tests). False when nothing can be read.
  virtual bool ReadClientPixels(WindowHandle window, PresentedFrame& frame) = 0;

 protected:
  // Backend side of windows.
  virtual PlatformWindow* NewWindow(std::string_view titleUtf8, std::uint32_t style, const WindowClass& cls) = 0;
  virtual void DeleteWindow(PlatformWindow* window) = 0;
  virtual void ApplyStyle(PlatformWindow* window, std::uint32_t style) = 0;
  virtual void ApplySizingAspect(PlatformWindow* /*window*/) {}
  virtual void ApplyCursorVisible(bool visible) = 0;
  virtual void ApplyCapture(bool captured) = 0;
  virtual void ApplyScreenSaver(bool allow) = 0;
  virtual void ApplyTextInput(bool /*on*/) {}
  // Turns the backend's pending events into messages (through the input translation below).
  virtual void PollEvents() = 0;
  // Takes a pending request from outside to end the program out of the backend's events, leaving the others; true
  // when there was one.
  virtual bool TakeQuitRequest() { return false; }

  // Input translation, shared by the backends: each call queues the Windows messages of one input event.
  enum class MouseButton { Left, Right, Middle };
  void OnMouseMove(WindowHandle window, int clientX, int clientY);
  void OnMouseButton(WindowHandle window, MouseButton button, bool down, int clientX, int clientY);
  void OnMouseWheel(WindowHandle window, int delta, int screenX, int screenY);
  void OnKey(WindowHandle window, int virtualKey, int scanCode, bool extended, bool down, bool repeat);
  void OnFocus(WindowHandle window, bool gained, bool byClick, bool minimized);
  void OnMinimized(WindowHandle window);
  void OnRestored(WindowHandle window);
  void OnMaximized(WindowHandle window);
  void OnMoved(WindowHandle window, int x, int y);
  void OnResized(WindowHandle window, int width, int height);
  // The close box (WM_SYSCOMMAND SC_CLOSE; nothing while a modal loop runs), and a request from outside to end the
  // program: WM_CLOSE to the first window when there is one, and remembered (IsTerminationRequested) for the modal
  // loops and a program without windows.
  void OnCloseRequested(WindowHandle window);
  void OnQuitRequested();
  // Another program took the keyboard or the pointer for a while and gave it back (a window manager's shortcut or
  // drag on the X server's grab): the keys and buttons of that time went to it, so an Alt held across is no lone Alt.
  void OnInputTakenElsewhere();
  void OnExposed(WindowHandle window);
  // Text that the text input finished (CP932); ignored while text input is off.
  void OnTextInput(WindowHandle window, std::string text);

  PlatformWindow* Find(WindowHandle window) const;
  const std::vector<PlatformWindow*>& Windows() const { return windows_; }

 private:
  // The text of the composition message with that key becomes the composition result.
  void TakeCompositionResult(WPARAM key);
  // Takes the backend's events as messages and answers the requests of later starts of the program.
  void TakeEvents();
  // Validates the window, filling its client area black when an erase was asked for.
  void BeginPaint(PlatformWindow& window);
  std::uint32_t MouseKeyFlags() const;
  void SetKeyState(int virtualKey, bool down);
  // Whether the message of a key or button going down or up is dropped (BeginModalLoop); wasDown is its state
  // before the event.
  bool DropsKeyEvent(int virtualKey, bool down, bool wasDown);

  std::map<std::string, WindowClass, std::less<>> classes_;
  std::vector<std::uint16_t> menus_;
  std::map<std::uint16_t, IconImage> icons_;
  std::vector<PlatformWindow*> windows_;
  std::deque<WindowMessage> queue_;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  int cursorCount_ = 0;
  bool screenSaverAllowed_ = true;
  bool textInput_ = false;
  std::string compositionResult_;
  std::deque<std::pair<WPARAM, std::string>> pendingResults_;
  WPARAM nextCompositionKey_ = 1;
  WindowHandle capture_ = nullptr;
  WindowHandle active_ = nullptr;
  bool keyDown_[256] = {};
  // Keys whose press went with Alt, until their release.
  bool pressedWithAlt_[256] = {};
  bool altAlone_ = false;
  bool lastAltReleaseAlone_ = false;
  bool modalPumping_ = false;
  int modalDepth_ = 0;
  // Keys and buttons whose press was dropped, until their release.
  bool pressDropped_[256] = {};
  // AddModalFocusKeeper's keepers, the innermost last, with their ids.
  std::vector<std::pair<int, std::function<void()>>> modalFocusKeepers_;
  int nextModalFocusKeeper_ = 1;
  bool terminationRequested_ = false;
  bool f10Pressed_ = false;
  std::function<void(WindowHandle, char)> keyMenuHandler_;
};

// The process-wide window system, made on first use by the backend rule (SDL when a display exists; headless when
// IsHeadlessRun says so or no display can be opened).
WindowSystem& GetWindowSystem();
// Installs a window system (tests); null returns to the process-wide one. Returns the previous installed one.
WindowSystem* SetWindowSystem(WindowSystem* system);
// A turn of PumpWhileModal on the window system in use; none is made for it (a box before any window).
void PumpWindowsWhileModal();
// Tests: called on each close request from the desktop (the close box, the window manager's Alt+F4) as it reaches a
// window system, whether a modal loop drops it or not, on the thread that takes the window system's events.
void SetCloseRequestHook(std::function<void()> hook);
// A modal loop on the window system in use for the object's lifetime; nothing when there is none yet.
class ScopedModalLoop {
 public:
  ScopedModalLoop();
  ~ScopedModalLoop();
  ScopedModalLoop(const ScopedModalLoop&) = delete;
  ScopedModalLoop& operator=(const ScopedModalLoop&) = delete;

 private:
  WindowSystem* system_;
};
// A modal loop's window keeps the keys (AddModalFocusKeeper) on the window system in use for the object's lifetime;
// nothing when there is none yet.
class ScopedModalFocusKeeper {
 public:
  explicit ScopedModalFocusKeeper(std::function<void()> keep);
  ~ScopedModalFocusKeeper();
  ScopedModalFocusKeeper(const ScopedModalFocusKeeper&) = delete;
  ScopedModalFocusKeeper& operator=(const ScopedModalFocusKeeper&) = delete;

 private:
  WindowSystem* system_;
  int id_ = 0;
};
// IsTerminationRequested of the window system in use; false when there is none yet.
bool IsTerminationRequested();
// PollTerminationRequest of the window system in use; false when there is none yet.
bool PollTerminationRequest();

}  // namespace platform
