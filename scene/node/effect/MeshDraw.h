#pragma once

#include <cstdint>

#include "image/core/QuadScan.h"

class CPixelBuffer;
class CTransform2D;
struct CRect;

// One cell of a deforming mesh: destination corners in 16.16 target pixels and source corners in 16.16 texels,
// top-left, top-right, bottom-right, bottom-left, drawn with the textured quad of the image library (filtered when
// smooth).
struct MeshCell {
  QuadPoint p[4];
  TexturePoint q[4];
};
void DrawMeshCell(CPixelBuffer& target, const MeshCell& cell, const CRect* clip, const CPixelBuffer& image, int alpha,
                  int blendMode, bool smooth, std::int32_t flags);

// A pixel coordinate as 16.16, saturated (a far-away corner stays far away without wrapping).
std::int32_t ToFixed16(double pixels);
// floor(opacity x 255 + 0.5) in 0..255.
int MeshAlpha(const CTransform2D& transform);
