/*
 * Creates the main window and routes its messages. WindowProc finds the object through the
 * window's user data, translates mouse positions and offers the message to the listener chain,
 * where HandleOwnMessage takes part through ownListener_. A non-zero answer from the chain
 * normally becomes the result, while 0 passes the message on to the default procedure. Create must
 * run before Attach, which needs the window handle; until Attach has run, messages get default
 * handling only.
 */
#include "07-app/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "01-platform/CodePage.h"
#include "01-platform/SystemError.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "07-app/config/SystemConfig.h"

using namespace platform;

namespace {

// Source id of the window code in support codes.
constexpr int kWindowSourceId = 10141;

bool IsButtonDown(std::uint32_t message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

CWindow::CWindow() : ownListener_(*this) {}

CWindow::~CWindow() {
  // Taken out before the window is destroyed, so messages sent during the destruction no longer
  // reach HandleOwnMessage.
  chain_.Remove(&ownListener_);
  // The window may already be gone by now, so the handle is checked first.
  if (hwnd_ != nullptr && System().IsWindow(hwnd_)) {
    System().DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
}

// Captures nest: only the first one reaches the system and only the last release gives the mouse
// back, so each call needs its own ReleaseMouse. Two captures and one release leave the count at 1
// and the mouse still captured.
void CWindow::CaptureMouse() {
  if (captureCount_ == 0) {
    System().SetCapture(hwnd_);
  }
  ++captureCount_;
}

void CWindow::ReleaseMouse() {
  --captureCount_;
  if (captureCount_ == 0) {
    System().ReleaseCapture();
  }
}

void CWindow::ShowCursor(bool show) {
  if (show != cursorShown_) {
    cursorShown_ = show;
    System().ShowCursor(show);
  }
}

// The argument has no effect, so even 0 turns the flag on; mouse input in HandleOwnMessage turns
// it off again.
void CWindow::SetFlag(int) { keyboardInput_ = true; }

bool CWindow::IsIconic() const { return System().IsIconic(hwnd_); }

int CWindow::Create(const CWindowParams& params) {
  params_ = params;
  logicalWidth_ = params.logicalWidth;
  logicalHeight_ = params.logicalHeight;
  WindowSystem& system = System();
  // A class is registered once per name, so a later window with the same class name keeps the
  // first one's icons, menu and cursor.
  if (!system.IsClassRegistered(params.className)) {
    WindowClass cls;
    cls.name = params.className;
    cls.proc = &CWindow::WindowProc;
    cls.largeIcon = params.largeIcon;
    cls.smallIcon = params.smallIcon;
    cls.menu = params.menu;
    cls.arrowCursor = params.arrowCursor;
    if (!system.RegisterClass(cls)) {
      RaiseFatalError(Utf8ToCp932("ウィンドウクラスの登録に失敗しました"), kWindowSourceId, 122, LastSystemError(),
                      "System Error");
    }
  }
  hasMenuResource_ = system.HasMenuResource(params.menu);
  hwnd_ = system.CreateWindow(params.className, params.title, params.style);
  if (hwnd_ == nullptr) {
    RaiseFatalError(Utf8ToCp932("ウィンドウの生成に失敗しました"), kWindowSourceId, 135, LastSystemError(),
                    "System Error");
  }
  // Centred on the primary screen; the outer rectangle includes the menu bar.
  const ScreenSize screen = system.GetScreenSize();
  const ScreenRect outer = ComputeWindowRect();
  // A window larger than the screen would get a negative corner; the limit of 0 keeps its title
  // bar and left edge visible. Half pixels round down: 1121 spare pixels give 560.
  const int x = std::max(0, static_cast<int>(std::floor((screen.width - outer.Width()) / 2.0)));
  const int y = std::max(0, static_cast<int>(std::floor((screen.height - outer.Height()) / 2.0)));
  savedX_ = x;
  savedY_ = y;
  // Both remembered corners start at the same place, so there is a valid one before the first
  // move.
  cornerBeforeMove_ = ScreenPoint{x, y};
  currentDisplayMode_ = kDisplayModeWindow;
  system.SetWindowPos(hwnd_, ZOrder::Keep, x, y, outer.Width(), outer.Height(), SWP_NOZORDER);
  return 0;
}

void CWindow::Attach() {
  System().SetUserData(hwnd_, this);
  chain_.Add(0, &ownListener_);
}

LPARAM CWindow::ToLogical(LPARAM lParam) const {
  const COutputTransform t = GetOutputTransform();
  // A scale of 0 means there is no placed picture to map into, and dividing by it must be avoided;
  // the position is then reported as (0, 0).
  if (t.scaleX == 0.0 || t.scaleY == 0.0) {
    return 0;
  }
  // With offset 100 and scale 2, client x 900 becomes logical x 400. Points beside the picture are
  // not clipped, so listeners can receive negative values or values past the logical size.
  const int x = SaturateToInt32((XFromLParam(lParam) - t.offsetX) / t.scaleX);
  const int y = SaturateToInt32((YFromLParam(lParam) - t.offsetY) / t.scaleY);
  return MakeLParam(x, y);
}

LRESULT CWindow::WindowProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CWindow*>(GetWindowSystem().GetUserData(window));
  if (self == nullptr) {
    return GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
  }
  // Button and move positions arrive in client pixels and leave in logical pixels; double clicks and the wheel
  // keep theirs.
  if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP && message != WM_LBUTTONDBLCLK &&
      message != WM_RBUTTONDBLCLK) {
    // The translated position replaces the original for the rest of the call, so the default
    // procedure receives it too.
    lParam = self->ToLogical(lParam);
  }
  const int result = self->chain_.Dispatch(window, message, wParam, lParam);
  // A listener cannot consume a message with 0, since 0 means unhandled. For these two messages -1
  // stands for "handled, answer 0", which refuses the end of the session or withholds the default
  // handling of the composition.
  if ((message == WM_QUERYENDSESSION || message == WM_IME_COMPOSITION) && result == -1) {
    return 0;
  }
  if (result != 0) {
    return result;
  }
  return GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

// Runs in three steps: note the input device, swallow an activating click, then react to the
// message. Most cases return 0 even after acting, so that the default procedure still sees the
// message; 1 is returned only to stop it.
int CWindow::HandleOwnMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  WindowSystem& system = System();
  // Whether the last input came from the keyboard.
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      keyboardInput_ = true;
      break;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
      keyboardInput_ = false;
      break;
    case WM_MOUSEMOVE:
      // Windows can send a move although the mouse stands still, and that must not count as mouse
      // input. The test has to precede the second switch, which overwrites the last position.
      if (XFromLParam(lParam) != lastMouseX_ || YFromLParam(lParam) != lastMouseY_) {
        keyboardInput_ = false;
      }
      break;
    default:
      break;
  }
  // The click that activated the window does nothing else.
  if (IsButtonDown(message) && clickActivated_) {
    clickActivated_ = false;
    return 1;
  }

  switch (message) {
    case WM_MOVE:
      // Corners seen in a full-screen mode, during a mode switch or while minimised are not the
      // player's choice and must not replace the saved one.
      if (currentDisplayMode_ == kDisplayModeWindow && !modeSwitch_ && !system.IsIconic(window)) {
        KeepCornerUnlessMaximised();
      }
      return 0;
    case WM_SIZE:
      // Only a restore clears the maximised mark; minimising leaves it as it was.
      if (wParam == SIZE_RESTORED) {
        minimized_ = false;
        maximisedByDesktop_ = false;
      } else if (wParam == SIZE_MINIMIZED) {
        minimized_ = true;
      } else if (wParam == SIZE_MAXIMIZED) {
        OnMaximisedByDesktop();
      }
      // Mouse positions map through the placement made for the size the window got.
      FollowClientSize();
      return 0;
    case WM_ACTIVATE: {
      const std::uint16_t state = LoWord(wParam);
      const bool iconic = HiWord(wParam) != 0;
      // The low word holds the activation state and the high word tells whether the window is
      // minimised. A minimised window counts as inactive even when it is activated.
      active_ = !iconic && (state == WA_ACTIVE || state == WA_CLICKACTIVE);
      minimized_ = iconic;
      clickActivated_ = !iconic && state == WA_CLICKACTIVE;
      return 0;
    }
    case WM_ACTIVATEAPP:
      OnActivateApp(wParam != 0);
      return 0;
    case WM_GETMINMAXINFO:
      if (currentDisplayMode_ == kDisplayModeWindow && !modeSwitch_ && lParam != 0) {
        // Proposes the window's present corner and the windowed client size from the creation
        // parameters as the maximised placement.
        auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
        const ScreenRect r = system.GetWindowRect(window);
        info->maxPositionX = r.left;
        info->maxPositionY = r.top;
        info->maxSizeX = params_.clientWidth;
        info->maxSizeY = params_.clientHeight;
      }
      return 0;
    case WM_WINDOWPOSCHANGING:
      if (GetSystemConfig().IsLockWindowSize && currentDisplayMode_ == kDisplayModeWindow && !modeSwitch_ &&
          lParam != 0) {
        // Overwrites the proposed size before it takes effect, so a locked window can still be
        // moved but keeps its size.
        auto* pos = reinterpret_cast<WindowPos*>(lParam);
        const ScreenRect outer = ComputeWindowRect();
        pos->cx = outer.Width();
        pos->cy = outer.Height();
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      // A window found maximised is put back to its normal state at once.
      if (system.IsZoomed(window)) {
        system.ShowWindow(window, SW_RESTORE);
      }
      return 0;
    case WM_NCMOUSEMOVE: {
      // Positions outside the client area arrive in screen coordinates, unlike those of
      // WM_MOUSEMOVE. An unchanged position is consumed, so later listeners see real movement
      // only.
      const ScreenPoint p = system.ScreenToClient(window, ScreenPoint{XFromLParam(lParam), YFromLParam(lParam)});
      if (p.x == lastMouseX_ && p.y == lastMouseY_) {
        return 1;
      }
      lastMouseX_ = p.x;
      lastMouseY_ = p.y;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (XFromLParam(lParam) == lastMouseX_ && YFromLParam(lParam) == lastMouseY_) {
        return 1;
      }
      lastMouseX_ = XFromLParam(lParam);
      lastMouseY_ = YFromLParam(lParam);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off: 0xF022
      // still counts as SC_MINIMIZE. The corner is saved now because WM_MOVE ignores a minimised
      // window.
      if ((wParam & 0xFFF0u) == SC_MINIMIZE && currentDisplayMode_ == kDisplayModeWindow) {
        KeepCornerUnlessMaximised();
      }
      return 0;
    case WM_INITMENU:
      ShowMenuBand();
      return 0;
    case WM_INITMENUPOPUP:
      // A non-zero high word marks the window's own system menu; other popups need no update.
      if (HiWord(static_cast<std::uintptr_t>(lParam)) != 0) {
        UpdateSystemMenu();
      }
      return 0;
    case WM_ENTERMENULOOP:
      menuLoop_ = true;
      return 0;
    case WM_EXITMENULOOP:
      // Cleared first, so that UpdateMenuBand runs with the menu loop already marked as ended.
      menuLoop_ = false;
      UpdateMenuBand();
      return 0;
    case WM_MOVING:
      // lParam points to the rectangle the drag proposes; writing the current one over it holds a
      // full-screen window in place.
      if ((currentDisplayMode_ == kDisplayModeFullScreen || currentDisplayMode_ == kDisplayModeVirtualFullScreen) &&
          lParam != 0) {
        *reinterpret_cast<ScreenRect*>(lParam) = system.GetWindowRect(window);
      }
      return 0;
    default:
      return 0;
  }
}
