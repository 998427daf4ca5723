#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"

class CPixelBuffer;

// One draw of a node's picture (or of its colour fill) through a transition, built on the stack for one call.
struct CTransitionRequest {
  CPixelBuffer* destination = nullptr;
  // Null: the drawn area is filled with the tint colour.
  const CPixelBuffer* picture = nullptr;
  // The part of the picture the node shows; its size is the drawn size. Null: the whole picture.
  const CRect* sourceRect = nullptr;
  // Destination pixels; null: none.
  const CRect* clip = nullptr;
  int blendMode = 1;
  // Passed through to the image drawer (filtered drawing).
  bool blendFlag = false;
  // The fill colour without a picture; the tint laid over a picture otherwise.
  std::uint32_t tintColor = 0;
  CTransform2D transform;
  // 0 draws the picture unchanged, 1 completes the transition.
  double progress = 0.0;
  int tintMode = 1;
  int drawMode = 1;
  // The picture shows mirrored (the node's flips): the transition works on the picture as it shows.
  bool flipH = false;
  bool flipV = false;
};
