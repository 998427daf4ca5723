#include "07-app/KeyListener.h"

#include <algorithm>
#include <utility>

#include "01-platform/WindowSystem.h"
#include "07-app/ProgramMessages.h"

using namespace platform;

// The key counts as held before its press is sent, and no longer before its release is: a receiver that runs a
// nested message loop (a box) may see the key go up inside the press, and must not see it twice.
LRESULT CKeyListener::Press(WindowHandle window, int virtualKey) {
  if (std::find(held_.begin(), held_.end(), virtualKey) != held_.end()) {
    return GetWindowSystem().SendMessage(window, kMsgKeyRepeated, static_cast<WPARAM>(virtualKey), 0);
  }
  held_.push_back(virtualKey);
  return GetWindowSystem().SendMessage(window, kMsgKeyPressed, static_cast<WPARAM>(virtualKey), 0);
}

void CKeyListener::Release(WindowHandle window, int virtualKey) {
  const auto held = std::find(held_.begin(), held_.end(), virtualKey);
  if (held == held_.end()) {
    return;
  }
  held_.erase(held);
  GetWindowSystem().SendMessage(window, kMsgKeyReleased, static_cast<WPARAM>(virtualKey), 0);
}

void CKeyListener::ReleaseAll(WindowHandle window) {
  for (const int key : std::exchange(held_, {})) {
    GetWindowSystem().SendMessage(window, kMsgKeyReleased, static_cast<WPARAM>(key), 0);
  }
}

int CKeyListener::HandleMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM) {
  const int key = static_cast<int>(wParam);
  switch (message) {
    case WM_KEYDOWN:
      Press(window, key);
      return 1;
    case WM_KEYUP:
      Release(window, key);
      return 1;
    case WM_SYSKEYDOWN:
      // F10 comes as a system key but is a game key like any other.
      if (key == VK_F10) {
        return Press(window, VK_F10) != 0 ? 1 : 0;
      }
      return 0;
    case WM_SYSKEYUP:
      // A key pressed alone goes up as a system key when Alt went down meanwhile.
      Release(window, key);
      return 0;
    case WM_ACTIVATE:
      if (HiWord(wParam) != 0 || LoWord(wParam) == WA_INACTIVE) {
        ReleaseAll(window);
      }
      return 0;
    case WM_ACTIVATEAPP:
      if (wParam == 0) {
        ReleaseAll(window);
      }
      return 0;
    default:
      return 0;
  }
}
