/*
 * Keeps each window as a rectangle, some state flags and a pixel buffer, and works on those
 * directly. Geometry and show-state calls store the new values before they report through the base
 * class's On... handlers, so a handler that queries the window sees the new state. Drawing goes
 * into the client buffer and marks it dirty, and FlushPresentation turns that into a counted
 * frame. Injected mouse moves, buttons and focus changes likewise update the stored cursor or
 * focus before raising their event. Methods that look a window up through Get answer an unknown
 * handle with false, zero, an empty value or no action.
 */
#include "01-platform/headless/HeadlessWindowSystem.h"

#include <algorithm>

#include "01-platform/KeyTable.h"
#include "01-platform/PlatformWindow.h"

namespace platform {

struct HeadlessWindowSystem::Window : PlatformWindow {
  ScreenRect rect;
  bool visible = false;
  bool iconic = false;
  bool zoomed = false;
  bool topmost = false;
  bool fullScreen = false;
  // Rows follow each other without padding, rect.Width() * rect.Height() pixels in all. Code that
  // changes the size in rect must call ResizeClient, because PresentPixels computes its offsets
  // from rect.
  std::vector<std::uint32_t> client;
  // Set by drawing and cleared by the flush; a resize alone does not set it, so it produces no
  // frame.
  bool dirty = false;
  int presentedFrames = 0;
  PresentedFrame lastFrame;

  void ResizeClient() {
    const std::size_t w = static_cast<std::size_t>(std::max(rect.Width(), 0));
    const std::size_t h = static_cast<std::size_t>(std::max(rect.Height(), 0));
    // assign overwrites the old pixels as well, so a resize leaves the whole client opaque black.
    client.assign(w * h, 0xFF000000u);
  }
};

HeadlessWindowSystem::HeadlessWindowSystem() {
  modes_ = {{640, 480, 16, 60}, {640, 480, 32, 60},  {800, 600, 16, 60},
            {800, 600, 32, 60}, {1024, 768, 32, 60}, {1920, 1080, 32, 60}};
}

HeadlessWindowSystem::~HeadlessWindowSystem() {
  // Done here because virtual calls made from the base destructor would no longer reach this
  // class's DeleteWindow.
  while (!Windows().empty()) {
    DestroyWindow(Windows().back());
  }
}

HeadlessWindowSystem::Window* HeadlessWindowSystem::Get(WindowHandle window) const {
  return static_cast<Window*>(Find(window));
}

PlatformWindow* HeadlessWindowSystem::NewWindow(std::string_view, std::uint32_t, const WindowClass&) {
  return new Window();
}

void HeadlessWindowSystem::DeleteWindow(PlatformWindow* window) {
  // Cleared before the delete, so FocusWindow cannot return a pointer to a freed window.
  if (focus_ == window) {
    focus_ = nullptr;
  }
  delete static_cast<Window*>(window);
}

void HeadlessWindowSystem::ApplyStyle(PlatformWindow*, std::uint32_t) {}

ScreenRect HeadlessWindowSystem::GetWindowRect(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr ? w->rect : ScreenRect{};
}

bool HeadlessWindowSystem::SetWindowPos(WindowHandle handle, ZOrder order, int x, int y, int cx, int cy,
                                        std::uint32_t flags) {
  Window* w = Get(handle);
  if (w == nullptr) {
    return false;
  }
  if (order == ZOrder::Topmost) {
    w->topmost = true;
  } else if (order == ZOrder::NoTopmost) {
    w->topmost = false;
  }
  const ScreenRect old = w->rect;
  ScreenRect r = old;
  // The move carries the old size along and the sizing step then works from the moved corner. A
  // 640x480 window at (0,0) given x=100, y=50, cx=800, cy=600 becomes (100,50)-(740,530) and then
  // (100,50)-(900,650).
  if ((flags & SWP_NOMOVE) == 0) {
    r.right = x + old.Width();
    r.bottom = y + old.Height();
    r.left = x;
    r.top = y;
  }
  if ((flags & SWP_NOSIZE) == 0) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  w->rect = r;
  if (r.left != old.left || r.top != old.top) {
    OnMoved(handle, r.left, r.top);
  }
  if (r.Width() != old.Width() || r.Height() != old.Height()) {
    // Before OnResized, so that a handler which draws at once finds a buffer of the new size.
    w->ResizeClient();
    OnResized(handle, r.Width(), r.Height());
  }
  return true;
}

bool HeadlessWindowSystem::ShowWindow(WindowHandle handle, int command) {
  Window* w = Get(handle);
  if (w == nullptr) {
    return false;
  }
  const bool wasVisible = w->visible;
  switch (command) {
    case SW_HIDE:
      w->visible = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      w->visible = true;
      // Minimising leaves zoomed as it is. The handlers run only on the change to iconic, so
      // minimising twice reports once, and a focused window then also loses the focus.
      if (!w->iconic) {
        w->iconic = true;
        OnMinimized(handle);
        if (focus_ == handle) {
          focus_ = nullptr;
          OnFocus(handle, false, false, true);
        }
      }
      break;
    case SW_MAXIMIZE:
      w->visible = true;
      w->iconic = false;
      if (!w->zoomed) {
        w->zoomed = true;
        OnMaximized(handle);
      }
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->visible = true;
      // One restore clears both states: a window minimised while maximised returns to normal with
      // a single OnRestored.
      if (w->iconic || w->zoomed) {
        w->iconic = false;
        w->zoomed = false;
        OnRestored(handle);
      }
      break;
    default:
      w->visible = true;
      break;
  }
  return wasVisible;
}

bool HeadlessWindowSystem::IsVisible(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr && w->visible;
}

bool HeadlessWindowSystem::IsIconic(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr && w->iconic;
}

bool HeadlessWindowSystem::IsZoomed(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr && w->zoomed;
}

// Only records the focus and raises no OnFocus; InjectFocus does both.
void HeadlessWindowSystem::SetFocus(WindowHandle handle) {
  if (Get(handle) != nullptr) {
    focus_ = handle;
  }
}

ScreenSize HeadlessWindowSystem::GetScreenSize() const { return screen_; }

void HeadlessWindowSystem::SetDesktop(int width, int height, int depth) {
  desktop_ = ScreenSize{width, height};
  // Also replaces a size set by full screen, and the next line resets the work area, so
  // SetWorkArea has to come after this call to last.
  screen_ = desktop_;
  workArea_ = ScreenRect{0, 0, width, height};
  desktopDepth_ = depth;
}

bool HeadlessWindowSystem::EnterFullScreen(WindowHandle handle, int width, int height, int bitsPerPixel) {
  Window* w = Get(handle);
  if (w == nullptr || !IsDisplayModeSupported(width, height, bitsPerPixel)) {
    return false;
  }
  w->fullScreen = true;
  // Only the reported screen size changes. The window's rectangle stays as it was, and
  // GetScreenDepth still gives the desktop's depth.
  screen_ = ScreenSize{width, height};
  return true;
}

bool HeadlessWindowSystem::EnterDesktopFullScreen(WindowHandle handle) {
  Window* w = Get(handle);
  if (w == nullptr) {
    return false;
  }
  w->fullScreen = true;
  screen_ = desktop_;
  return true;
}

bool HeadlessWindowSystem::LeaveFullScreen(WindowHandle handle) {
  Window* w = Get(handle);
  if (w == nullptr) {
    return false;
  }
  w->fullScreen = false;
  screen_ = desktop_;
  return true;
}

void HeadlessWindowSystem::PresentPixels(WindowHandle handle, int x, int y, const PixelBlock& block) {
  Window* w = Get(handle);
  if (w == nullptr || block.pixels == nullptr) {
    return;
  }
  const int cw = w->rect.Width();
  const int ch = w->rect.Height();
  // The block is clipped to the client and the source start shifts by what was cut off. With
  // x=-10, a block 100 wide and a client 50 wide, x0 is 0 and x1 is 50, so each row copies 50
  // pixels starting at the block's column 10.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + block.width, cw);
  const int y1 = std::min(y + block.height, ch);
  if (x0 >= x1 || y0 >= y1) {
    return;
  }
  for (int row = y0; row < y1; ++row) {
    const std::uint32_t* src = block.pixels + static_cast<std::ptrdiff_t>(row - y) * block.pitch + (x0 - x);
    std::copy(src, src + (x1 - x0), w->client.begin() + static_cast<std::ptrdiff_t>(row) * cw + x0);
  }
  w->dirty = true;
}

void HeadlessWindowSystem::FillClient(WindowHandle handle, std::uint32_t colour) {
  if (Window* w = Get(handle)) {
    std::fill(w->client.begin(), w->client.end(), colour);
    w->dirty = true;
  }
}

void HeadlessWindowSystem::FlushPresentation() {
  for (PlatformWindow* p : Windows()) {
    Window* w = static_cast<Window*>(p);
    if (!w->dirty) {
      continue;
    }
    // However many draws came since the last flush, they count as one frame; a window not drawn to
    // keeps its count and last frame.
    w->dirty = false;
    ++w->presentedFrames;
    // Into the kept frame's own storage: a frame each pass must not cost an allocation of the whole client area.
    w->lastFrame.width = w->rect.Width();
    w->lastFrame.height = w->rect.Height();
    w->lastFrame.pixels.assign(w->client.begin(), w->client.end());
  }
}

bool HeadlessWindowSystem::ReadClientPixels(WindowHandle handle, PresentedFrame& frame) {
  const Window* w = Get(handle);
  if (w == nullptr) {
    return false;
  }
  // Copies the client as it is now, including drawing not flushed yet, whereas LastPresentedFrame
  // shows the state at the last flush.
  frame = PresentedFrame{w->rect.Width(), w->rect.Height(), w->client};
  return true;
}

bool HeadlessWindowSystem::IsTopmost(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr && w->topmost;
}

bool HeadlessWindowSystem::IsFullScreen(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr && w->fullScreen;
}

const std::vector<std::uint32_t>& HeadlessWindowSystem::ClientPixels(WindowHandle handle) const {
  // Static because the method returns a reference, which must stay valid for an unknown handle
  // too.
  static const std::vector<std::uint32_t> kNone;
  const Window* w = Get(handle);
  return w != nullptr ? w->client : kNone;
}

int HeadlessWindowSystem::PresentedFrameCount(WindowHandle handle) const {
  const Window* w = Get(handle);
  return w != nullptr ? w->presentedFrames : 0;
}

const PresentedFrame* HeadlessWindowSystem::LastPresentedFrame(WindowHandle handle) const {
  const Window* w = Get(handle);
  // Null until the first flushed frame. The pointer refers to the window's own storage, so the
  // next flush of a drawn window changes what it shows and destroying the window ends it.
  return w != nullptr && w->presentedFrames > 0 ? &w->lastFrame : nullptr;
}

void HeadlessWindowSystem::InjectMouseMove(WindowHandle window, int clientX, int clientY) {
  // Stored in screen coordinates first, so GetCursorPos called from the handler agrees with the
  // event.
  cursor_ = ClientToScreen(window, ScreenPoint{clientX, clientY});
  OnMouseMove(window, clientX, clientY);
}

void HeadlessWindowSystem::InjectMouseButton(WindowHandle window, MouseButton button, bool down, int clientX,
                                             int clientY) {
  cursor_ = ClientToScreen(window, ScreenPoint{clientX, clientY});
  OnMouseButton(window, button, down, clientX, clientY);
}

void HeadlessWindowSystem::InjectMouseWheel(WindowHandle window, int notches) {
  // The wheel takes its place from the last cursor position, in screen coordinates. WHEEL_DELTA is
  // 120, so 2 notches arrive as 240 and -1 as -120.
  OnMouseWheel(window, notches * WHEEL_DELTA, cursor_.x, cursor_.y);
}

void HeadlessWindowSystem::InjectKey(WindowHandle window, int virtualKey, bool down, bool repeat) {
  const KeyInfo key = KeyFromVirtualKey(virtualKey);
  OnKey(window, virtualKey, key.scanCode, key.extended, down, repeat);
}

void HeadlessWindowSystem::InjectFocus(WindowHandle window, bool gained, bool byClick) {
  if (gained) {
    focus_ = window;
  } else if (focus_ == window) {
    focus_ = nullptr;
  }
  OnFocus(window, gained, byClick, IsIconic(window));
}

void HeadlessWindowSystem::PollEvents() {
  // Taking the request clears it, so several injected before one poll are reported once.
  if (TakeQuitRequest()) {
    OnQuitRequested();
  }
}

}  // namespace platform
