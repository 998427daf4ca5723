#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/QuadScan.h"

class CPixelBuffer;
class CTransform2D;

// The setup every transformed or placed draw runs first: the opacity byte, the transformed bounds, the clip and the
// texture corners in 16.16 fixed point.

// The corners (x, y), (x + w, y), (x + w, y + h), (x, y + h) with w = width16 / 65536 and h = height16 / 65536,
// each mapped by the transform and stored as 16.16 (truncated).
void TransformQuadCorners(const CTransform2D& transform, double x, double y, std::int32_t width16,
                          std::int32_t height16, QuadPoint corners[4]);

// floor(transform opacity * 255 + 0.5), at most 255.
int GetTransformOpacityByte(const CTransform2D& transform);

// False when nothing is to be drawn: opacity byte 0; no source size (the source rectangle's, or the image's when
// srcRect is null); empty mapped bounds of {0, 0, w, h}; or an empty clip. The clip is the local clip mapped like
// the bounds, intersected with the destination clip (or either one alone); with neither there is nothing to draw.
bool PrepareTransformedDraw(int& opacity, const CRect* srcRect, CRect& bounds, const CPixelBuffer& src,
                            const CTransform2D& transform, const CRect* localClip, const CRect* dstClip, CRect& clip);
// The same with the bounds mapped in doubles.
bool PrepareTransformedDrawF(int& opacity, const CRect* srcRect, CRectF& bounds, const CPixelBuffer& src,
                             const CTransform2D& transform, const CRect* localClip, const CRect* dstClip, CRect& clip);

// Texture and destination corners of an image drawn through a transform. The source rectangle (null: the whole
// image) is narrowed by the offset rectangle when one is given (its top-left then also offsets the placement);
// flipX and flipY mirror the texture. Nearest sampling keeps the last texture coordinate inside the last pixel
// (right * 65536 - 1); the smooth form runs to the edge (right * 65536). False for an opacity byte of 0 or an empty
// source.
bool SetupTransformedImageNearest(int& opacity, const CRect* offsetRect, const CRect* srcRect, const CPixelBuffer& src,
                                  const CTransform2D& transform, bool flipX, bool flipY, TexturePoint texture[4],
                                  QuadPoint corners[4]);
bool SetupTransformedImageSmooth(int& opacity, const CRect* offsetRect, const CRect* srcRect, const CPixelBuffer& src,
                                 const CTransform2D& transform, bool flipX, bool flipY, TexturePoint texture[4],
                                 QuadPoint corners[4]);
