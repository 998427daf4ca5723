/*
 * Connects controls with the current window's mouse capture, the script engine's input state and
 * the stage's node picking. Without a current window the capture calls do nothing and no capture
 * is reported. Picking under the cursor reads the logical cursor point and then takes the same
 * walk as picking at a given point.
 */
#include "09-scene/control/ControlInput.h"

#include "05-script/ScriptEngineServices.h"
#include "07-app/Application.h"
#include "07-app/Window.h"
#include "09-scene/node/CNodeBase.h"

void CaptureControlMouse() {
  if (CWindow* window = GetCurrentWindow()) {
    window->CaptureMouse();
  }
}

void ReleaseControlMouse() {
  // The count check keeps a release without a matching capture from reaching the window.
  if (CWindow* window = GetCurrentWindow(); window != nullptr && window->GetCaptureCount() > 0) {
    window->ReleaseMouse();
  }
}

bool IsMouseCaptured() {
  const CWindow* window = GetCurrentWindow();
  return window != nullptr && window->GetCaptureCount() > 0;
}

bool IsKeyboardInUse() { return GetScriptEngineServices().IsKeyOperation(); }

bool IsPointerPaused() {
  const IScriptEngineServices& services = GetScriptEngineServices();
  return !services.IsWindowActive() && services.IsAutoPause();
}

std::string PickStagePathAt(CNodeBase& node, std::int32_t x, std::int32_t y) {
  std::string path;
  CNodeBase* root = node.GetRelative(CNodeBase::kRelativeStageRoot);
  // The walk starts at the stage root, not at the node; a failed pick returns an empty path
  // whatever was gathered on the way.
  if (root == nullptr || !root->PickNode(x, y, CTransform2D(), false, path)) {
    return {};
  }
  return path;
}

void GetCursorPoint(std::int32_t& x, std::int32_t& y) { GetScriptEngineServices().GetCursorPosLogical(x, y); }

std::string PickStagePathUnderCursor(CNodeBase& node) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  GetCursorPoint(x, y);
  return PickStagePathAt(node, x, y);
}
