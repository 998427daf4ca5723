#pragma once

#include <cstdint>

#include "02-base/math/CMatrix3.h"
#include "02-base/math/CRect.h"

class CBlendOperator;
class CPixelBuffer;

// Vector drawing in a blend mode. The colour (0xAARRGGBB) gives the blend alpha of every pixel (0 draws nothing,
// 255 the opaque form) and the operator receives its RGB with alpha byte 0. Everything is drawn inside the
// destination's bounds within the clip (null: none).

// One pixel.
void BlendPixel(const CRect* clip, CPixelBuffer& dst, const CBlendOperator& op, int x, int y, std::uint32_t colour);

// An aliased line between two points in destination pixels.
void DrawBlendLine(const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0, float x1, float y1,
                   const CRect* clip, std::uint32_t colour);

// DrawBlendLine two pixels wide: every pixel it draws is joined by its neighbour across the line, the next column for
// lines closer to vertical (45 degrees included) and the next row for the others, inside the same region.
void DrawBlendLineWide(const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0, float x1, float y1,
                       const CRect* clip, std::uint32_t colour);

// An anti-aliased line: each step's coverage is split between the two pixels nearest the line, their alphas adding
// up to the colour's. Exactly horizontal and vertical lines are drawn solid.
void DrawBlendLineAntialiased(const CRect* clip, const CBlendOperator& op, CPixelBuffer& dst, float x0, float y0,
                              float x1, float y1, std::uint32_t colour);

// One straight piece of a curve: the operator is the one of the draw kind and blend mode (GetBlendOperatorForTarget)
// and the ends are taken as floats.
void DrawSplineLineSegment(CPixelBuffer& dst, bool antialias, double x0, double y0, double x1, double y1, int drawKind,
                           int blendMode, std::uint32_t colour, const CRect* clip);

// Cubic curves, each flattened into 32 straight segments (points at t = i / 32) drawn by DrawSplineLineSegment.
void DrawHermiteCurve(const CPoint2& p0, const CPoint2& t0, const CPoint2& p1, const CPoint2& t1, CPixelBuffer& dst,
                      bool antialias, int drawKind, int blendMode, std::uint32_t colour, const CRect* clip);
void DrawBezierCurve(const CPoint2& p0, const CPoint2& p1, const CPoint2& p2, const CPoint2& p3, CPixelBuffer& dst,
                     bool antialias, int drawKind, int blendMode, std::uint32_t colour, const CRect* clip);
// Uniform cubic B-spline segment of four control points.
void DrawBSplineCurve(const CPoint2& p0, const CPoint2& p1, const CPoint2& p2, const CPoint2& p3, CPixelBuffer& dst,
                      bool antialias, int drawKind, int blendMode, std::uint32_t colour, const CRect* clip);
