/*
 * Keeps an idle clock that mouse and activation messages set back to zero and the main loop's
 * calls to HideIdleCursor push forward. The two sides meet in the hidden flag: the loop sets it
 * when it hides the cursor, and Reset shows the cursor only if it is set.
 */
#include "07-app/IdleCursor.h"

#include "07-app/Application.h"
#include "07-app/config/SystemConfig.h"

using namespace platform;

namespace {

void ShowCursorOfCurrentWindow(bool show) {
  if (CWindow* window = GetCurrentWindow()) {
    window->ShowCursor(show);
  }
}

}  // namespace

void CIdleCursor::Reset() {
  if (hidden_) {
    ShowCursorOfCurrentWindow(true);
    hidden_ = false;
  }
  idleTime_ = 0;
}

int CIdleCursor::HandleMessage(WindowHandle, std::uint32_t message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_ACTIVATE:
      // The low word tells how the window was activated, the high word whether it is minimised. On
      // losing activation or being minimised the cursor is shown even if this object did not hide
      // it.
      if ((LoWord(wParam) != WA_ACTIVE && LoWord(wParam) != WA_CLICKACTIVE) || HiWord(wParam) != 0) {
        ShowCursorOfCurrentWindow(true);
      }
      Reset();
      break;
    case WM_ACTIVATEAPP:
      if (wParam == 0) {
        ShowCursorOfCurrentWindow(true);
      }
      Reset();
      break;
    case WM_NCACTIVATE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
      Reset();
      break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      leftDown_ = true;
      Reset();
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
      leftDown_ = false;
      Reset();
      break;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      rightDown_ = true;
      Reset();
      break;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
      rightDown_ = false;
      Reset();
      break;
    case WM_MBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      middleDown_ = true;
      Reset();
      break;
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
      middleDown_ = false;
      Reset();
      break;
    default:
      break;
  }
  return 0;
}

void HideIdleCursor(CIdleCursor& idle, std::uint32_t elapsedMs) {
  // Holding the time at 0 while the option is off means that switching it on starts a full wait.
  if (!GetSystemConfig().IsHideCursor || idle.hidden_) {
    idle.idleTime_ = 0;
    return;
  }
  CWindow* window = GetCurrentWindow();
  if (window == nullptr) {
    return;
  }
  WindowSystem& system = GetWindowSystem();
  const ScreenRect r = system.GetWindowRect(window->GetHWND());
  const ScreenPoint p = system.GetCursorPos();
  // Outside the window the time stands still; it is not set back to 0.
  if (!(r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom)) {
    return;
  }
  idle.idleTime_ += elapsedMs;
  // With 16 ms passes, 187 of them give 2992 and the 188th gives 3008, which hides the cursor.
  if (idle.idleTime_ >= CIdleCursor::kHideAfterMs) {
    window->ShowCursor(false);
    idle.hidden_ = true;
  }
}
