#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/tasks/CTimedAction.h"

class CPixelBuffer;

// The picture a node hands its draw effect, as the node shows it: the part of it in the source rectangle (whose size
// is the drawn size), mirrored by the node's flips. An effect draws that picture as the node would, mirrored, so that
// nothing jumps when the effect begins or ends.
struct CShownPicture {
  const CPixelBuffer& picture;
  const CRect& source;
  bool flipH = false;
  bool flipV = false;
};

// A timed effect on the way an image node draws (Blur, MapTransform and the transitions; category 3). The image
// node keeps one in its draw-effect slot, steps it with the node's time, drops it once IsDone answers true, and
// draws its picture (or, for a colour fill, its colour) through it.
class CDrawEffectAction : public CTimedAction {
 public:
  int GetCategory() const override { return kActionCategoryDrawEffect; }
  int GetChannel() const override { return kChannelEffect; }

  // Before drawing, with the node's global transform.
  virtual void Prepare(const CTransform2D& globalTransform) = 0;
  // The cached pixels of the effect are rebuilt at the next draw.
  virtual void Invalidate() = 0;
  // Whether the node may still count as covering its area with opaque pixels while the effect applies.
  virtual bool KeepsOpaqueArea(const CPixelBuffer& picture, const CRect& source, const CTransform2D& transform) = 0;
  // Whether hit tests and the draw area may use the node's own transform.
  virtual bool KeepsHitArea(const CTransform2D& transform) = 0;
  // The node may drop the effect: not running and the effect value 0.
  virtual bool IsDone() const = 0;
  virtual double GetValue() const = 0;
  // The local rectangle the effect can touch when a picture of width x height is drawn; with a limit (a layer's
  // content, in the node's space where the picture shows: the source rectangle's top-left at the origin, mirrored),
  // only where the effect can take the picture's pixels inside the limit. The node cuts the drawing to that area.
  virtual void ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) = 0;
  // ExpandRect for the picture, or for its source rectangle.
  virtual void GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) = 0;
  virtual void DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                          const CRect& clip, int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode,
                          int drawMode) = 0;
  virtual void DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform,
                              std::int32_t width, std::int32_t height, const CRect& clip, int blendMode,
                              int drawMode) = 0;
};
