#pragma once

#include <cstdint>
#include <vector>

#include "03-image/core/QuadScan.h"
#include "04-render3d/renderer/DrawItems.h"

// The sign (1, -1 or 0) of (q.y - r.y) s.x + (r.y - s.y) q.x + (s.y - q.y) r.x, in doubles.
int EdgeSide(const QuadPoint& q, const QuadPoint& r, const QuadPoint& s);
// True when p lies inside the triangle or on one of its edges, whatever the triangle's winding.
bool PointInTriangle(const QuadPoint& p, const QuadPoint& a, const QuadPoint& b, const QuadPoint& c);

// Whether the texel under (x, y) (screen pixels) of a face is opaque enough to be picked: true for an untextured
// face or a texture without alpha; false for a textured face without a picture, a texel outside the picture, or a
// point where the face has no width or an edge no height; otherwise ((texel alpha + 1) x opacity) / 256 > 64. The
// texture coordinates are interpolated along the face's left and right edges on the point's row, then across.
bool HitTestFaceTexture(const C3DFaceItem& face, const std::vector<C3DProjectedVertex>& vertices, double x, double y,
                        int opacity);
