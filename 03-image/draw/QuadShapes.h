#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/QuadScan.h"

class CPixelBuffer;

// One convex quadrilateral (a triangle repeats its first corner as the fourth) given by four destination corners in
// 16.16 fixed point, filled with a colour, shaded from four corner colours, or mapped with the part of a source
// image given by four source corners (16.16 texels; a far edge is right × 65536 − 1). mode and kind (1..4) as for
// DrawImage; clip (destination pixels) may be null; opacity 0..255. The 3D renderer and the deforming effects draw
// through these.

// True for an axis-aligned rectangle in corner order, not mirrored; zero width or height allowed.
bool IsUprightQuad(const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2, const QuadPoint& p3);
bool IsUprightQuad(const TexturePoint& q0, const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3);

// Filled with one colour (its alpha is the weight). An ineffective colour or a kind outside 1..4 draws nothing.
void FillShapeBlended(int mode, std::uint32_t color, int kind, CPixelBuffer& dst, const QuadPoint& p0,
                      const QuadPoint& p1, const QuadPoint& p2, const QuadPoint& p3, const CRect* clip);
// Gouraud-shaded from the corner colours, weighted by the opacity. A kind outside 1..4 is an internal error.
void RasterizeSpansBlended(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                           const QuadPoint& p3, const CRect* clip, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                           std::uint32_t c3, int opacity, int mode, int kind);

// The source mapped onto the quad, nearest texel; upright quads in both spaces take the stretch kernels.
void DrawShapeImageA(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, int opacity, int mode,
                     int kind);
// As A, each texel multiplied by the tint colour, whose alpha is the opacity.
void DrawShapeImageB(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, std::uint32_t tint,
                     int mode, int kind);
// As A, each texel modulated by the colour interpolated from the corner colours. A kind outside 1..4 is an internal
// error.
void DrawShapeImageC(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, std::uint32_t c0,
                     std::uint32_t c1, std::uint32_t c2, std::uint32_t c3, int opacity, int mode, int kind);
// As A, filtered.
void DrawShapeImageD(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, int opacity, int mode,
                     int kind);
// As B, filtered. A kind outside 1..4 is an internal error.
void DrawShapeImageE(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, std::uint32_t tint,
                     int mode, int kind);
