#pragma once

#include <cstdint>
#include <string>

class CNodeBase;

// What controls and hit areas read of the window and the pointer.

// The main window captures the mouse for a pressed control, and lets it go (nothing without a window).
void CaptureControlMouse();
void ReleaseControlMouse();
// Some control holds the mouse captured: no other changes its hover state.
bool IsMouseCaptured();
// The latest input came from the keyboard: hover tests wait until the mouse moves.
bool IsKeyboardInUse();
// The window is inactive and "IsAutoPause" is on: the pointer is not followed.
bool IsPointerPaused();
// The path of the topmost node at the point (logical pixels) in the node's stage, empty when none; and the same
// under the cursor.
std::string PickStagePathAt(CNodeBase& node, std::int32_t x, std::int32_t y);
std::string PickStagePathUnderCursor(CNodeBase& node);
// The cursor in logical pixels.
void GetCursorPoint(std::int32_t& x, std::int32_t& y);
