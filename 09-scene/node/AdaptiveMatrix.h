#pragma once

#include <cstdint>

class CNodeBase;
class CTransform2D;

// What an adaptive node keeps of its size when its ancestors scale it.
struct AdaptiveSize {
  bool adaptH = false;  // stretches with the scaling along x: only its reference part grows
  bool adaptV = false;
  std::int32_t referenceW = 0;
  std::int32_t referenceH = 0;
};

// The content matrix of an adaptive node of width x height: along an adaptive axis the node grows on screen by
// the scaled length of its reference part only (width - reference + scaled reference); along the other axis it
// keeps its size in screen pixels. A zero size or reference leaves that axis unscaled.
CTransform2D& ComputeAdaptiveMatrix(CNodeBase& node, std::int32_t width, std::int32_t height,
                                    const AdaptiveSize& adaptive, CTransform2D& out);
