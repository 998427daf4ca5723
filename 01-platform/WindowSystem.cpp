/*
 * Implements the backend-independent half of a Windows-like window system: classes, windows, a
 * message queue, key state, activation and modal loops. A backend reports raw events through the
 * On... methods, which update the shared state and post messages; PeekMessage hands these out and
 * DispatchMessage passes them to the window's procedure, with DefWindowProc for what the program
 * leaves over. While a modal loop runs, new key, mouse and text input is dropped, and
 * PumpWhileModal keeps sizes and painting current. The free functions at the end pick the window
 * system in use: an installed one first, else a single one made on demand.
 */
#include "01-platform/WindowSystem.h"

#include <algorithm>
#include <utility>

#include "01-platform/CodePage.h"
#include "01-platform/HeadlessRun.h"
#include "01-platform/InstanceChannel.h"
#include "01-platform/PlatformWindow.h"
#include "01-platform/WindowBackEnd.h"
#include "01-platform/headless/HeadlessWindowSystem.h"

namespace platform {

namespace {

// Not owned: whoever installs a window system keeps it alive until it is replaced.
WindowSystem* gWindowSystemInstalled = nullptr;

// Made on first use, so that it outlives the services started after it.
std::unique_ptr<WindowSystem>& ProcessWide() {
  static std::unique_ptr<WindowSystem> system;
  return system;
}

// The installed window system, else the process-wide one when it has been made; none is made here.
WindowSystem* InUseIfMade() { return gWindowSystemInstalled != nullptr ? gWindowSystemInstalled : ProcessWide().get(); }

// Set by tests (SetCloseRequestHook).
std::function<void()>& CloseRequestHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

WindowSystem::WindowSystem() = default;

WindowSystem::~WindowSystem() = default;

bool WindowSystem::IsClassRegistered(std::string_view name) const { return classes_.find(name) != classes_.end(); }

// The first registration of a name wins: a second one is refused and leaves the stored class
// unchanged, as are an empty name and a class without a procedure.
bool WindowSystem::RegisterClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || windowClass.proc == nullptr || IsClassRegistered(windowClass.name)) {
    return false;
  }
  classes_.emplace(windowClass.name, windowClass);
  return true;
}

// Menu id 0 means no menu, so it is never stored; registering an id twice keeps one entry.
void WindowSystem::RegisterMenuResource(std::uint16_t id) {
  if (id != 0 && !HasMenuResource(id)) {
    menus_.push_back(id);
  }
}

bool WindowSystem::HasMenuResource(std::uint16_t id) const {
  return id != 0 && std::find(menus_.begin(), menus_.end(), id) != menus_.end();
}

void WindowSystem::RegisterIconResource(std::uint16_t id, IconImage icon) { icons_[id] = std::move(icon); }

const IconImage* WindowSystem::FindIconResource(std::uint16_t id) const {
  const auto it = icons_.find(id);
  return it != icons_.end() ? &it->second : nullptr;
}

// Makes a window of a registered class, or returns null when the class is unknown or the backend's
// NewWindow fails. The window joins windows_ last, so a message sent to it while NewWindow runs
// would not find it. No creation message is sent from here.
WindowHandle WindowSystem::CreateWindow(std::string_view className, std::string_view title, std::uint32_t style) {
  const auto it = classes_.find(className);
  if (it == classes_.end()) {
    return nullptr;
  }
  PlatformWindow* window = NewWindow(Cp932ToUtf8(title), style, it->second);
  if (window == nullptr) {
    return nullptr;
  }
  window->proc = it->second.proc;
  window->className = it->second.name;
  window->style = style;
  window->menu = it->second.menu;
  windows_.push_back(window);
  return window;
}

void WindowSystem::DestroyWindow(WindowHandle handle) {
  PlatformWindow* window = Find(handle);
  // The window stays in windows_ while its last messages run, so its procedure can still use the
  // handle. The destroying flag stops a second teardown when that procedure calls DestroyWindow
  // again.
  if (window == nullptr || window->destroying) {
    return;
  }
  window->destroying = true;
  // Capture goes first, so that WM_CAPTURECHANGED still reaches the window before WM_DESTROY.
  if (capture_ == handle) {
    ReleaseCapture();
  }
  SendMessage(handle, WM_DESTROY, 0, 0);
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  // Purged only after both messages, because the procedure may have posted more to its own window
  // while handling them. The record itself is deleted last, once no list refers to it.
  std::erase_if(queue_, [handle](const WindowMessage& m) { return m.window == handle; });
  std::erase(windows_, window);
  if (active_ == handle) {
    active_ = nullptr;
  }
  DeleteWindow(window);
}

bool WindowSystem::IsWindow(WindowHandle window) const { return Find(window) != nullptr; }

void WindowSystem::SetUserData(WindowHandle handle, void* data) {
  if (PlatformWindow* window = Find(handle)) {
    window->userData = data;
  }
}

void* WindowSystem::GetUserData(WindowHandle handle) const {
  const PlatformWindow* window = Find(handle);
  return window != nullptr ? window->userData : nullptr;
}

std::uint32_t WindowSystem::GetStyle(WindowHandle handle) const {
  const PlatformWindow* window = Find(handle);
  return window != nullptr ? window->style : 0;
}

void WindowSystem::SetStyle(WindowHandle handle, std::uint32_t style) {
  if (PlatformWindow* window = Find(handle)) {
    window->style = style;
    ApplyStyle(window, style);
  }
}

// Stores the width to height ratio for sizing and tells the backend only when it changes.
void WindowSystem::SetSizingAspect(WindowHandle handle, int width, int height) {
  PlatformWindow* window = Find(handle);
  if (window == nullptr) {
    return;
  }
  // One side that is zero or negative clears both, so 4 x 0 is stored as 0 x 0 and half a ratio is
  // never kept.
  if (width <= 0 || height <= 0) {
    width = height = 0;
  }
  if (width != window->sizingAspectWidth || height != window->sizingAspectHeight) {
    window->sizingAspectWidth = width;
    window->sizingAspectHeight = height;
    ApplySizingAspect(window);
  }
}

ScreenSize WindowSystem::GetSizingAspect(WindowHandle handle) const {
  const PlatformWindow* window = Find(handle);
  return window != nullptr ? ScreenSize{window->sizingAspectWidth, window->sizingAspectHeight} : ScreenSize{};
}

std::uint16_t WindowSystem::GetMenu(WindowHandle handle) const {
  const PlatformWindow* window = Find(handle);
  return window != nullptr ? window->menu : 0;
}

void WindowSystem::SetMenu(WindowHandle handle, std::uint16_t menu) {
  if (PlatformWindow* window = Find(handle)) {
    window->menu = menu;
  }
}

// The client area is taken to be the whole window rectangle: a window at (100, 50, 900, 650) has
// the client rectangle (0, 0, 800, 600). The two point conversions below rest on the same
// assumption and just shift by the left and top edges.
ScreenRect WindowSystem::GetClientRect(WindowHandle window) const {
  const ScreenRect r = GetWindowRect(window);
  return ScreenRect{0, 0, r.Width(), r.Height()};
}

ScreenPoint WindowSystem::ScreenToClient(WindowHandle window, ScreenPoint point) const {
  const ScreenRect r = GetWindowRect(window);
  return ScreenPoint{point.x - r.left, point.y - r.top};
}

ScreenPoint WindowSystem::ClientToScreen(WindowHandle window, ScreenPoint point) const {
  const ScreenRect r = GetWindowRect(window);
  return ScreenPoint{point.x + r.left, point.y + r.top};
}

// Calls are counted, so each hide needs a matching show. The backend hears of it only when the new
// count flips the visibility, not on each call.
int WindowSystem::ShowCursor(bool show) {
  const bool wasVisible = IsCursorVisible();
  cursorCount_ += show ? 1 : -1;
  if (IsCursorVisible() != wasVisible) {
    ApplyCursorVisible(IsCursorVisible());
  }
  return cursorCount_;
}

void WindowSystem::AllowScreenSaver(bool allow) {
  if (allow != screenSaverAllowed_) {
    screenSaverAllowed_ = allow;
    ApplyScreenSaver(allow);
  }
}

void WindowSystem::SetCapture(WindowHandle window) {
  if (Find(window) == nullptr || capture_ == window) {
    return;
  }
  // One window holds the capture at a time; the previous holder is told through WM_CAPTURECHANGED
  // before the new one takes over.
  if (capture_ != nullptr) {
    ReleaseCapture();
  }
  capture_ = window;
  ApplyCapture(true);
}

void WindowSystem::ReleaseCapture() {
  if (capture_ == nullptr) {
    return;
  }
  const WindowHandle previous = capture_;
  // Cleared before the message goes out, so a procedure that calls ReleaseCapture from
  // WM_CAPTURECHANGED returns at once instead of recursing.
  capture_ = nullptr;
  ApplyCapture(false);
  SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
}

bool WindowSystem::IsKeyDown(int virtualKey) const {
  return virtualKey > 0 && virtualKey < 256 && keyDown_[virtualKey];
}

// Calls the procedure directly, ahead of whatever waits in the queue. A null, unknown or already
// removed window answers 0.
LRESULT WindowSystem::SendMessage(WindowHandle handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* window = Find(handle);
  if (window == nullptr || window->proc == nullptr) {
    return 0;
  }
  return window->proc(handle, message, wParam, lParam);
}

void WindowSystem::SetTextInput(bool on) {
  if (textInput_ != on) {
    textInput_ = on;
    ApplyTextInput(on);
  }
}

// Queues typed text as a composition result. The text itself waits in pendingResults_, since a
// message holds only two numbers; text that arrives with text input off or during a modal loop is
// lost.
void WindowSystem::OnTextInput(WindowHandle window, std::string text) {
  if (!textInput_ || text.empty() || IsInModalLoop()) {
    return;
  }
  // Several texts can queue before the first is read: each message carries the key of its own text.
  const WPARAM key = nextCompositionKey_++;
  pendingResults_.emplace_back(key, std::move(text));
  queue_.push_back(WindowMessage{window, WM_IME_COMPOSITION, key, GCS_RESULTSTR});
}

// Makes the text of one message the current composition result. Keys only grow, so the pending
// list is sorted: with 3, 4 and 5 waiting, a message with key 5 discards 3 and 4 and takes 5. A
// key that is not found leaves the previous result in place.
void WindowSystem::TakeCompositionResult(WPARAM key) {
  // Texts whose messages were dropped (their window destroyed) have smaller keys.
  while (!pendingResults_.empty() && pendingResults_.front().first < key) {
    pendingResults_.pop_front();
  }
  if (!pendingResults_.empty() && pendingResults_.front().first == key) {
    compositionResult_ = std::move(pendingResults_.front().second);
    pendingResults_.pop_front();
  }
}

// A null handle is accepted and queued as a message without a window, which DispatchMessage later
// answers with 0. A handle that is no longer a window is refused.
bool WindowSystem::PostMessage(WindowHandle handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (handle != nullptr && Find(handle) == nullptr) {
    return false;
  }
  queue_.push_back(WindowMessage{handle, message, wParam, lParam});
  return true;
}

// Quitting is a flag and not a queue entry, so messages already waiting are still read before
// WM_QUIT. A second call before then only replaces the exit code.
void WindowSystem::PostQuitMessage(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
}

// Hands out the next message in a fixed order: queued messages, then a pending quit, then
// painting. The backend is asked for events only when the queue has run dry, after the picture
// drawn so far is flushed. False means that there is nothing to do now.
bool WindowSystem::PeekMessage(WindowMessage& message) {
  if (queue_.empty()) {
    FlushPresentation();
    TakeEvents();
  }
  if (!queue_.empty()) {
    message = queue_.front();
    queue_.pop_front();
    // The text is taken at the moment its message is read, so the handler finds the text that
    // belongs to this message even when several were queued.
    if (message.message == WM_IME_COMPOSITION && (message.lParam & GCS_RESULTSTR) != 0) {
      TakeCompositionResult(message.wParam);
    }
    return true;
  }
  if (quitPosted_) {
    // WM_QUIT is delivered once per request; a loop that goes on peeking then sees ordinary
    // messages again.
    quitPosted_ = false;
    message = WindowMessage{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0};
    return true;
  }
  for (PlatformWindow* window : windows_) {
    if (window->invalid) {
      // Paint messages are made up here from the invalid flag, which must be cleared before
      // returning or the same window would ask for painting for ever.
      BeginPaint(*window);
      message = WindowMessage{window, WM_PAINT, 0, 0};
      return true;
    }
  }
  return false;
}

// Besides the backend's events this answers requests from other instances of the program, which
// ask for a window of a given class to be raised.
void WindowSystem::TakeEvents() {
  PollEvents();
  ServeRunningInstanceRequests([this](std::string_view windowClass) { return RaiseWindowOfClass(windowClass); });
}

// Raises the first matching window in order of creation, skipping hidden ones and those being
// destroyed. An empty class name matches every class; false means that no window was raised.
bool WindowSystem::RaiseWindowOfClass(std::string_view className) {
  for (PlatformWindow* window : windows_) {
    if ((className.empty() || window->className == className) && !window->destroying && IsVisible(window)) {
      ShowWindow(window, SW_SHOWNORMAL);
      SetFocus(window);
      return true;
    }
  }
  return false;
}

void WindowSystem::BeginModalLoop() {
  // The keys go to the loop's window now: an Alt released after it is no lone Alt of the game's.
  altAlone_ = false;
  ++modalDepth_;
}

void WindowSystem::EndModalLoop() {
  // The depth is still 1 during this call, so the On... methods treat the late input as the loop's
  // own and drop it. An inner loop leaves this to the outermost one.
  if (modalDepth_ == 1) {
    // What came during the loop and still waits in the backend belongs to the loop.
    TakeEvents();
  }
  // An end without a begin leaves the depth at 0 rather than below it.
  modalDepth_ = std::max(modalDepth_ - 1, 0);
}

// Keepers form a stack with the newest at the back, the one that OnFocus calls. Removal goes by
// id, so they need not end in reverse order.
int WindowSystem::AddModalFocusKeeper(std::function<void()> keep) {
  const int id = nextModalFocusKeeper_++;
  modalFocusKeepers_.emplace_back(id, std::move(keep));
  return id;
}

void WindowSystem::RemoveModalFocusKeeper(int id) {
  std::erase_if(modalFocusKeepers_, [id](const auto& keeper) { return keeper.first == id; });
}

// Keeps the windows alive while a modal loop holds up the normal message loop. Only size and move
// messages are delivered and invalid windows painted; other messages keep their place in the queue
// until PeekMessage reads them.
void WindowSystem::PumpWhileModal() {
  // A window procedure called from here may pump again; the inner call returns at once. Done
  // resets the flag on every way out, exceptions included.
  if (modalPumping_) {
    return;
  }
  modalPumping_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{modalPumping_};
  TakeEvents();
  // The messages are moved out first and dispatched afterwards, because a procedure may post
  // messages and so change queue_ while it is being walked.
  std::vector<WindowMessage> geometry;
  std::erase_if(queue_, [&geometry](const WindowMessage& m) {
    if (m.message == WM_SIZE || m.message == WM_MOVE) {
      geometry.push_back(m);
      return true;
    }
    return false;
  });
  for (const WindowMessage& m : geometry) {
    DispatchMessage(m);
  }
  // Handles are copied for the same reason: painting may create or destroy windows. UpdateWindow
  // looks each one up again and so skips one that has gone.
  std::vector<WindowHandle> invalid;
  for (PlatformWindow* window : windows_) {
    if (window->invalid) {
      invalid.push_back(window);
    }
  }
  for (WindowHandle window : invalid) {
    UpdateWindow(window);
  }
  FlushPresentation();
}

// Both flags are cleared before the procedure paints, so that an invalidation made during painting
// leads to another WM_PAINT.
void WindowSystem::BeginPaint(PlatformWindow& window) {
  window.invalid = false;
  if (window.erase) {
    window.erase = false;
    FillClient(&window, 0xFF000000u);
  }
}

// Paints at once by a direct call, past the queue; a window that is not invalid gets no message.
void WindowSystem::UpdateWindow(WindowHandle handle) {
  PlatformWindow* window = Find(handle);
  if (window != nullptr && window->invalid) {
    BeginPaint(*window);
    SendMessage(handle, WM_PAINT, 0, 0);
  }
}

LRESULT WindowSystem::DispatchMessage(const WindowMessage& message) {
  if (message.window == nullptr) {
    return 0;
  }
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

// Default handling works as a chain: Alt+F4 becomes SC_CLOSE, which becomes WM_CLOSE, which
// destroys the window. Each link goes through SendMessage, so the window's procedure can stop it
// at that point.
LRESULT WindowSystem::DefWindowProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && IsKeyDown(VK_MENU)) {
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      // Alt with a letter or digit (the key's own context bit: Alt may be up by the time it is read) drops the menu
      // down at the item of that underlined letter; repeats do not. With Ctrl the key is no system key.
      if ((lParam & (1 << 29)) != 0 && (lParam & (1 << 30)) == 0 &&
          ((wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9'))) {
        // The menu letter is passed in lower case: Alt+F sends 'f', while a digit such as '5' is
        // passed as it is. Digits have the smaller codes, so the comparison with '9' tells the two
        // apart.
        const char letter = wParam <= '9' ? static_cast<char>(wParam) : static_cast<char>(wParam - 'A' + 'a');
        SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, letter);
      }
      // F10 opens the window menu on its release only when its press was left to the default handling too: a
      // listener that takes F10 as a game key keeps the menu closed.
      f10Pressed_ = wParam == VK_F10;
      return 0;
    case WM_SYSKEYUP:
      if ((wParam == VK_F10 && f10Pressed_) || (wParam == VK_MENU && lastAltReleaseAlone_)) {
        // Both marks are used up before the command is sent, so one release opens the menu only
        // once.
        lastAltReleaseAlone_ = false;
        f10Pressed_ = false;
        SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0u) {
        case SC_CLOSE:
          SendMessage(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          break;
        case SC_KEYMENU:
          // A letter of 0 comes from F10 or a lone Alt, any other from Alt with a letter or digit.
          // Without a handler the command does nothing.
          if (keyMenuHandler_) {
            keyMenuHandler_(window, static_cast<char>(lParam));
          }
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

// A null handle marks every window. The erase wish is sticky: a later call with false does not
// cancel an earlier true, which lasts until BeginPaint.
void WindowSystem::InvalidateRect(WindowHandle handle, bool erase) {
  for (PlatformWindow* window : windows_) {
    if (handle == nullptr || window == handle) {
      window->invalid = true;
      window->erase = window->erase || erase;
    }
  }
}

bool WindowSystem::IsDisplayModeSupported(int width, int height, int bitsPerPixel) const {
  const std::vector<DisplayMode> modes = ListDisplayModes();
  return std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
    return m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel;
  });
}

// The handle is only compared with the live windows, never followed, so one whose window has been
// removed yields null.
PlatformWindow* WindowSystem::Find(WindowHandle handle) const {
  if (handle == nullptr) {
    return nullptr;
  }
  const auto it = std::find(windows_.begin(), windows_.end(), handle);
  return it != windows_.end() ? *it : nullptr;
}

std::uint32_t WindowSystem::MouseKeyFlags() const {
  std::uint32_t flags = 0;
  if (IsKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsKeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

void WindowSystem::SetKeyState(int virtualKey, bool down) {
  if (virtualKey > 0 && virtualKey < 256) {
    keyDown_[virtualKey] = down;
  }
}

// Decides whether a key or button event is kept from the program. A press made during a modal loop
// is marked, and its release is dropped too, even after the loop has ended. A key held since
// before the loop loses its repeats there, but its release still gets through, so the program does
// not believe it is held for ever.
bool WindowSystem::DropsKeyEvent(int virtualKey, bool down, bool wasDown) {
  if (virtualKey <= 0 || virtualKey >= 256) {
    return IsInModalLoop();
  }
  bool& dropped = pressDropped_[virtualKey];
  if (!down) {
    return std::exchange(dropped, false);
  }
  if (IsInModalLoop() && !wasDown) {
    dropped = true;
  }
  return dropped || IsInModalLoop();
}

void WindowSystem::OnMouseMove(WindowHandle window, int clientX, int clientY) {
  if (!IsInModalLoop()) {
    PostMessage(window, WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(clientX, clientY));
  }
}

void WindowSystem::OnMouseButton(WindowHandle window, MouseButton button, bool down, int clientX, int clientY) {
  static constexpr struct {
    int virtualKey;
    std::uint32_t downMessage;
  } kButtons[] = {{VK_LBUTTON, WM_LBUTTONDOWN}, {VK_RBUTTON, WM_RBUTTONDOWN}, {VK_MBUTTON, WM_MBUTTONDOWN}};
  // The enum value is the index, so the table's order must follow that of MouseButton.
  const auto& b = kButtons[static_cast<int>(button)];
  const bool wasDown = IsKeyDown(b.virtualKey);
  // The state changes before the flags are read: a left press carries MK_LBUTTON, its release does
  // not.
  SetKeyState(b.virtualKey, down);
  if (down) {
    altAlone_ = false;
  }
  if (!DropsKeyEvent(b.virtualKey, down, wasDown)) {
    // Each button's up message is its down message plus one, as 0x0201 and 0x0202 for the left
    // button.
    PostMessage(window, down ? b.downMessage : b.downMessage + 1, MouseKeyFlags(), MakeLParam(clientX, clientY));
  }
}

void WindowSystem::OnMouseWheel(WindowHandle window, int delta, int screenX, int screenY) {
  if (delta == 0 || IsInModalLoop()) {
    return;
  }
  // The delta travels in a signed 16-bit half. Without the clamp 40000 would be read back as
  // -25536 and scroll the other way.
  delta = std::clamp(delta, -32768, 32767);
  PostMessage(window, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeyFlags()), delta),
              MakeLParam(screenX, screenY));
}

// Turns a raw key event into the Windows key messages. Key state is updated even when the event is
// then dropped, so IsKeyDown stays right during modal loops.
void WindowSystem::OnKey(WindowHandle window, int virtualKey, int scanCode, bool extended, bool down, bool repeat) {
  // These three are read before the update: the release of Alt must still count as made with Alt
  // down.
  const bool altBefore = IsKeyDown(VK_MENU);
  const bool ctrl = IsKeyDown(VK_CONTROL);
  const bool wasDown = IsKeyDown(virtualKey);
  // The generic key and its left/right form move together, as GetAsyncKeyState reports them.
  SetKeyState(virtualKey, down);
  if (virtualKey == VK_SHIFT) {
    // The right Shift is told by its scan code 0x36, the right Ctrl and Alt by the extended flag.
    // The generic key is then worked out again from both sides, so letting go of one Shift while
    // the other is held keeps VK_SHIFT down.
    SetKeyState(scanCode == 0x36 ? VK_RSHIFT : VK_LSHIFT, down);
    SetKeyState(VK_SHIFT, IsKeyDown(VK_LSHIFT) || IsKeyDown(VK_RSHIFT));
  } else if (virtualKey == VK_CONTROL) {
    SetKeyState(extended ? VK_RCONTROL : VK_LCONTROL, down);
    SetKeyState(VK_CONTROL, IsKeyDown(VK_LCONTROL) || IsKeyDown(VK_RCONTROL));
  } else if (virtualKey == VK_MENU) {
    SetKeyState(extended ? VK_RMENU : VK_LMENU, down);
    SetKeyState(VK_MENU, IsKeyDown(VK_LMENU) || IsKeyDown(VK_RMENU));
  }

  // A key pressed with Alt goes up as a key of that chord also when Alt came up first, as automation sends Alt+Enter
  // (Alt, Enter, then both let go in the order they went down): the modifiers of the key's own press count, not
  // those left at its release.
  const bool tracked = virtualKey > 0 && virtualKey < 256;
  // Take Alt down, Enter down, Alt up, Enter up: at the last step altBefore is false, but the mark
  // from Enter's press still makes it WM_SYSKEYUP.
  const bool chordRelease = tracked && !down && pressedWithAlt_[virtualKey];
  const bool altContext = altBefore || (virtualKey == VK_MENU && down) || chordRelease;
  // Ctrl held turns an Alt combination into an ordinary key. F10 is a system key without Alt as
  // well, but then has no altContext and so no bit 29.
  const bool system = (!ctrl && (virtualKey == VK_F10 || virtualKey == VK_MENU || altBefore)) || chordRelease;
  // Repeats leave the mark of the first press alone; the release clears it.
  if (tracked && !repeat) {
    pressedWithAlt_[virtualKey] = down && system && altContext && virtualKey != VK_MENU;
  }
  if (down) {
    // Alt counts as alone from its first press until another key or a mouse button goes down. The
    // verdict is saved at the release, because DefWindowProc reads it only when the queued
    // WM_SYSKEYUP is handled.
    if (virtualKey == VK_MENU) {
      if (!repeat) {
        altAlone_ = true;
      }
    } else {
      altAlone_ = false;
    }
  } else if (virtualKey == VK_MENU) {
    lastAltReleaseAlone_ = altAlone_;
    altAlone_ = false;
  }

  // Builds the Windows key lParam: repeat count 1, scan code from bit 16, extended 24, Alt context
  // 29, previously down 30, release 31. Alt+F4 with scan code 0x3E gives 0x203E0001 when pressed
  // and 0xE03E0001 when released.
  std::uint32_t bits = 1u | ((static_cast<std::uint32_t>(scanCode) & 0xFFu) << 16);
  if (extended) bits |= 1u << 24;
  if (system && altContext) bits |= 1u << 29;
  if (!down || repeat) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  const std::uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  if (!DropsKeyEvent(virtualKey, down, wasDown)) {
    PostMessage(window, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(static_cast<std::int32_t>(bits)));
  }
}

void WindowSystem::OnFocus(WindowHandle window, bool gained, bool byClick, bool minimized) {
  // Focus gained during a modal loop goes back to the loop's newest keeper. The window is not made
  // active and gets no activation messages.
  if (gained && IsInModalLoop() && !modalFocusKeepers_.empty()) {
    // A copy: the keeper may end its loop.
    const std::function<void()> keep = modalFocusKeepers_.back().second;
    keep();
    return;
  }
  if (gained) {
    active_ = window;
    PostMessage(window, WM_ACTIVATEAPP, 1, 0);
    PostMessage(window, WM_NCACTIVATE, 1, 0);
    PostMessage(window, WM_ACTIVATE, MakeWParam(byClick ? WA_CLICKACTIVE : WA_ACTIVE, 0), 0);
    PostMessage(window, WM_SETFOCUS, 0, 0);
  } else {
    // Another window may have become active already; its entry must not be wiped by the late loss
    // of this one.
    if (active_ == window) {
      active_ = nullptr;
    }
    altAlone_ = false;
    PostMessage(window, WM_NCACTIVATE, 0, 0);
    // The high word tells the listener that the window was minimized as it lost the focus.
    PostMessage(window, WM_ACTIVATE, MakeWParam(WA_INACTIVE, minimized ? 1 : 0), 0);
    // The focus that goes to the program's own box, chooser or menu stays with the program: only a switch to another
    // program deactivates it.
    if (!IsInModalLoop()) {
      PostMessage(window, WM_ACTIVATEAPP, 0, 0);
    }
    PostMessage(window, WM_KILLFOCUS, 0, 0);
  }
}

void WindowSystem::OnMinimized(WindowHandle window) { PostMessage(window, WM_SIZE, SIZE_MINIMIZED, 0); }

void WindowSystem::OnRestored(WindowHandle window) {
  const ScreenRect r = GetWindowRect(window);
  // Width goes into the low half and height into the high half: 800 x 600 is 0x02580320.
  PostMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(r.Width(), r.Height()));
  InvalidateRect(window, true);
}

void WindowSystem::OnMaximized(WindowHandle window) {
  const ScreenRect r = GetWindowRect(window);
  PostMessage(window, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(r.Width(), r.Height()));
  // The record WM_WINDOWPOSCHANGED points to cannot outlive a queued message: lParam is 0 here.
  PostMessage(window, WM_WINDOWPOSCHANGED, 0, 0);
}

void WindowSystem::OnMoved(WindowHandle window, int x, int y) { PostMessage(window, WM_MOVE, 0, MakeLParam(x, y)); }

void WindowSystem::OnResized(WindowHandle window, int width, int height) {
  PostMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
  InvalidateRect(window, true);
}

// The close box goes through the system command, as on Windows, so the program can ask before it closes. A close
// the window manager took between Alt's press and release (its Alt+F4) makes that Alt no lone Alt. While a modal
// loop runs the window is disabled under its box, as on Windows: its close box does nothing then.
void WindowSystem::OnCloseRequested(WindowHandle window) {
  // The hook runs for every close request, also during a modal loop, where no command is posted.
  if (CloseRequestHook()) {
    CloseRequestHook()();
  }
  altAlone_ = false;
  if (!IsInModalLoop()) {
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

void WindowSystem::OnInputTakenElsewhere() {
  altAlone_ = false;
  // The backend may learn of it just after the release of that Alt: the release is no lone Alt either.
  lastAltReleaseAlone_ = false;
}

// The request is remembered for good; no code here clears it. WM_CLOSE goes straight to the oldest
// window, without the SC_CLOSE step and also during a modal loop.
void WindowSystem::OnQuitRequested() {
  terminationRequested_ = true;
  if (!windows_.empty()) {
    PostMessage(windows_.front(), WM_CLOSE, 0, 0);
  }
}

bool WindowSystem::PollTerminationRequest() {
  // Once the request is known the backend is not asked again, so repeated polling posts a single
  // WM_CLOSE.
  if (!terminationRequested_ && TakeQuitRequest()) {
    OnQuitRequested();
  }
  return terminationRequested_;
}

void WindowSystem::OnExposed(WindowHandle window) { InvalidateRect(window, false); }

void SetCloseRequestHook(std::function<void()> hook) { CloseRequestHook() = std::move(hook); }

// Returns the installed window system, else the process-wide one, made on the first call. That
// call settles the choice: a back end installed later does not replace a system already made.
WindowSystem& GetWindowSystem() {
  if (gWindowSystemInstalled != nullptr) {
    return *gWindowSystemInstalled;
  }
  std::unique_ptr<WindowSystem>& processWide = ProcessWide();
  if (processWide == nullptr) {
    const WindowBackEnd* backEnd = GetWindowBackEnd();
    if (backEnd != nullptr && !IsHeadlessRun()) {
      processWide = backEnd->createWindowSystem();
    }
    // Reached without a back end, in a headless run, or when the back end's own creation returned
    // null, so the caller always gets a window system.
    if (processWide == nullptr) {
      processWide = std::make_unique<HeadlessWindowSystem>();
    }
  }
  return *processWide;
}

// Does nothing when no window system has been made, since a box shown without one has no windows
// to keep alive.
void PumpWindowsWhileModal() {
  if (WindowSystem* system = InUseIfMade()) {
    system->PumpWhileModal();
  }
}

// The system is remembered here, so begin and end reach the same object even if another is
// installed in between. It must outlive this scope.
ScopedModalLoop::ScopedModalLoop() : system_(InUseIfMade()) {
  if (system_ != nullptr) {
    system_->BeginModalLoop();
  }
}

ScopedModalLoop::~ScopedModalLoop() {
  if (system_ != nullptr) {
    system_->EndModalLoop();
  }
}

// Adds the keeper to the system in use now and removes it from that same one at the end of the
// scope; without a system, keep is never called.
ScopedModalFocusKeeper::ScopedModalFocusKeeper(std::function<void()> keep) : system_(InUseIfMade()) {
  if (system_ != nullptr) {
    id_ = system_->AddModalFocusKeeper(std::move(keep));
  }
}

ScopedModalFocusKeeper::~ScopedModalFocusKeeper() {
  if (system_ != nullptr) {
    system_->RemoveModalFocusKeeper(id_);
  }
}

bool IsTerminationRequested() {
  const WindowSystem* system = InUseIfMade();
  return system != nullptr && system->IsTerminationRequested();
}

// Unlike IsTerminationRequested this also asks the backend, and may thereby post WM_CLOSE.
bool PollTerminationRequest() {
  WindowSystem* system = InUseIfMade();
  return system != nullptr && system->PollTerminationRequest();
}

// Passing null returns to the process-wide system. Ownership does not change hands, so the caller
// can put the returned previous one back later.
WindowSystem* SetWindowSystem(WindowSystem* system) {
  WindowSystem* previous = gWindowSystemInstalled;
  gWindowSystemInstalled = system;
  return previous;
}

}  // namespace platform
