/*
 * Reports a button's position as its frame's projected origin, or (0, 0) while it has no frame.
 */
#include "12-nodes3d/C3DButton.h"

#include "04-render3d/mesh/C3DFrame.h"

void C3DButton::GetGlobalPosition(double* x, double* y) {
  const C3DFrame* frame = GetFrame();
  *x = frame != nullptr ? frame->projectedOrigin.x : 0.0;
  *y = frame != nullptr ? frame->projectedOrigin.y : 0.0;
}
