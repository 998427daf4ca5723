#pragma once

#include <cstdint>
#include <string_view>

#include "02-base/math/CRect.h"

struct ModeKernelFamilies;
class CPixelBuffer;
class CTransform2D;

// The one entry point through which an image is drawn: the source rectangle (null: the whole source) placed by the
// transform (whose opacity is the draw's), in a blend mode and draw kind (1..4, 03-image/blend/BlendOperatorSet.h),
// optionally tinted by a colour in a second mode, filtered when smooth, mirrored by the flip flags, limited to clip
// (destination pixels) and to localClip (source-rectangle coordinates, may be null). It only chooses: a per-mode
// handler that picks a span or quad kernel member, or the generic operator loops. Nothing is reported; an invisible
// transform, an uncreated buffer, an empty source or clip or a kind outside 1..4 draw nothing. A tint of alpha 0 (or
// neutral for its mode) is no tint.
void DrawImage(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
               int mode, bool smooth, bool flipX, bool flipY, std::uint32_t tintColor, int tintMode, int kind,
               const CRect* clip, const CRect* localClip);

// The part `piece` of what DrawImage draws of the source rectangle, mirrored by the flips (null: all of it): the piece
// lies in the local space where the picture shows (source-rectangle coordinates, mirrored when flipped), and its
// pixels are those the whole drawing puts there. (DrawImage's own localClip lies in the source's coordinates: flipped,
// it mirrors each piece within itself.)
void DrawImagePiece(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
                    const CRect* piece, int mode, bool smooth, bool flipX, bool flipY, std::uint32_t tintColor,
                    int tintMode, int kind, const CRect* clip);
// A rectangle of a w x h area mirrored within the area by the flips.
CRect MirrorInArea(const CRect& rect, std::int64_t w, std::int64_t h, bool flipX, bool flipY);

// The kernel families an untinted DrawImage of this mode, filter and draw kind takes (translations through their
// unscaled members, scales through the stretch members), and the handler name it records; no families where it
// takes the operator loops.
struct ImageKernelRoute {
  const ModeKernelFamilies* families = nullptr;
  std::string_view handler;
};
ImageKernelRoute ChooseImageKernelRoute(int mode, bool smooth, int kind);

// One source pixel (sx, sy) onto one destination pixel (dx, dy), when both lie inside their images; the opacity
// (0..1) is truncated to a byte. A kind outside 1..4 is an internal error.
void DrawImagePixel(CPixelBuffer& dst, int dx, int dy, const CPixelBuffer& src, int sx, int sy, int mode, int kind,
                    double opacity, std::uint32_t tintColor, int tintMode);
