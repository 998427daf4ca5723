#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CNodeBase;
class CPixelBuffer;
class CTransform2D;

// What the hit rule of a node says about a point over one area of its own space.
enum class AreaHit {
  kMiss,
  kHit,
  // Inside the area under "Detail" (or a forced test): the picture's pixel there decides.
  kAskPixel,
};

// The start of a node's own hit test: false when the node takes none (not shown, hit mode "None" unless forced, or
// a paint transform that shows nothing); otherwise transform is the node's paint transform under the parent
// matrix and (x, y) the point taken to the node's own pixel.
bool TakeLocalHitPoint(CNodeBase& node, const CTransform2D& parentMatrix, bool force, CTransform2D& transform,
                       double& x, double& y);

// The hit rule over an area, the point already taken to the pixel it falls in: "Rect" hits inside the rectangle
// (left and top edges in, right and bottom out), "Ellipse" inside the ellipse inscribed in it, "Detail" and every
// forced test ask the pixel inside the rectangle, "None" and unknown modes never hit.
AreaHit TestAreaHit(std::int32_t hitMode, bool force, const CRectF& area, double x, double y);

// The pixel part of the detail test: a picture without alpha is hit wherever the area was; otherwise a position
// outside the picture is not, and a pixel is when its alpha under the transform's opacity is above the node base's
// threshold.
bool PixelHits(const CPixelBuffer& picture, std::int64_t px, std::int64_t py, const CTransform2D& transform);
