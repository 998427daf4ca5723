/*
 * Turns the system's cursor position into logical picture pixels by undoing the main window's
 * offset and scale.
 */
#include "07-app/CursorPosition.h"

#include "02-base/math/NumberConversion.h"
#include "07-app/Application.h"

using namespace platform;

ScreenPoint GetCursorPosLogical() {
  WindowSystem& system = GetWindowSystem();
  ScreenPoint p = system.GetCursorPos();
  CWindow* window = GetCurrentApplication() != nullptr ? &GetCurrentApplication()->GetWindow() : nullptr;
  if (CWindow::GetCurrentDisplayMode() == kDisplayModeWindow && window != nullptr) {
    p = system.ScreenToClient(window->GetHWND(), p);
  }
  if (window == nullptr) {
    return p;
  }
  const COutputTransform t = window->GetOutputTransform();
  // A zero scale cannot be divided by, so the origin stands in. Otherwise, with offset 100 and
  // scale 2, x 500 becomes (500 - 100) / 2 = 200.
  if (t.scaleX == 0.0 || t.scaleY == 0.0) {
    return ScreenPoint{0, 0};
  }
  return ScreenPoint{SaturateToInt32((p.x - t.offsetX) / t.scaleX), SaturateToInt32((p.y - t.offsetY) / t.scaleY)};
}
