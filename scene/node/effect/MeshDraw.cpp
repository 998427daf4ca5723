/*
 * Draws one mesh cell as a filtered or unfiltered textured quad, and turns pixel positions and
 * opacity into the integers such a call takes.
 */
#include "scene/node/effect/MeshDraw.h"

#include <algorithm>
#include <cmath>

#include "image/core/Transform2D.h"
#include "image/draw/QuadShapes.h"
#include "scene/node/effect/EffectSupport.h"

void DrawMeshCell(CPixelBuffer& target, const MeshCell& cell, const CRect* clip, const CPixelBuffer& image, int alpha,
                  int blendMode, bool smooth, std::int32_t flags) {
  if (smooth) {
    DrawShapeImageD(target, cell.p[0], cell.p[1], cell.p[2], cell.p[3], clip, image, cell.q[0], cell.q[1], cell.q[2],
                    cell.q[3], alpha, blendMode, flags);
  } else {
    DrawShapeImageA(target, cell.p[0], cell.p[1], cell.p[2], cell.p[3], clip, image, cell.q[0], cell.q[1], cell.q[2],
                    cell.q[3], alpha, blendMode, flags);
  }
}

// The limit 32767 gives 2147418112, which still fits 32 bits; 32768 would not.
std::int32_t ToFixed16(double pixels) { return SaturateToInt(std::clamp(pixels, -32767.0, 32767.0) * 65536.0); }

// Opacity 0.5 gives floor(128.0), so 128.
int MeshAlpha(const CTransform2D& transform) {
  return std::clamp(SaturateToInt(std::floor(transform.opacity * 255.0 + 0.5)), 0, 255);
}
