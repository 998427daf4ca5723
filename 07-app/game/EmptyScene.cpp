/*
 * Draws and presents a plain black picture.
 */
#include "07-app/game/EmptyScene.h"

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/display/Display.h"

void CEmptyScene::Draw(CPixelBuffer& target, const CTransform2D& /*transform*/, const CRect& clip) {
  CRect area;
  // FillRectUnclipped does no clipping itself, so the area must first be cut to the target.
  if (CRect::Intersect(clip, target.GetBounds(), area)) {
    FillRectUnclipped(&area, 0xFF000000u, target);
  }
}

void CEmptyScene::Present(CDisplay& display) { display.PresentRect(nullptr); }
