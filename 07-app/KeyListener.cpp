#include "07-app/KeyListener.h"

#include "01-platform/WindowSystem.h"
#include "07-app/ProgramMessages.h"

using namespace platform;

LRESULT CKeyListener::Press(WindowHandle window, int virtualKey) {
  if (!keyDown_) {
    heldKey_ = virtualKey;
    keyDown_ = true;
    return GetWindowSystem().SendMessage(window, kMsgKeyPressed, static_cast<WPARAM>(virtualKey), 0);
  }
  return GetWindowSystem().SendMessage(window, kMsgKeyRepeated, static_cast<WPARAM>(virtualKey), 0);
}

void CKeyListener::Release(WindowHandle window, int virtualKey) {
  if (keyDown_) {
    GetWindowSystem().SendMessage(window, kMsgKeyReleased, static_cast<WPARAM>(virtualKey), 0);
    keyDown_ = false;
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
      Release(window, key);
      return 0;
    case WM_ACTIVATE:
      if (HiWord(wParam) != 0 || LoWord(wParam) == WA_INACTIVE) {
        Release(window, heldKey_);
      }
      return 0;
    case WM_ACTIVATEAPP:
      if (wParam == 0) {
        Release(window, heldKey_);
      }
      return 0;
    default:
      return 0;
  }
}
