#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/region/CRegion.h"
#include "06-text/balloon/shape/BalloonShapeContext.h"

class CRandom;

// The outline of a balloon's body with its tail: in generation units (half pixels) and scaled to pixels, with the
// bounds that the balloon reports as its drawing rectangle.
struct CBalloonRegions {
  CRegion doubled;
  CRegion pixels;
  CRect bounds;
  // 1: the drawing rectangle is the bounds; 2: the whole balloon (the line-art shapes).
  std::int32_t boundsMode = 1;
};

// Builds the regions of the shape at the balloon's size; a size no picture may have gives none. Balloons smaller
// than the shape's minimum are generated enlarged and scaled back. The bounds are the pixel region's box grown for the
// rim effect (Fade: 8 on every side; Shadow: 8 right and below) and kept inside the balloon. A shape id outside 1..92
// is a fatal "Internal Error"; a parameter of the wrong kind a fatal "Sintax Error".
CBalloonRegions BuildBalloonRegions(const CBalloonShapeInput& input, std::int32_t rimEffect, CRandom& random);
