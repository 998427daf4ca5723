#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/AdaptiveMatrix.h"
#include "09-scene/node/CImageNode.h"

// The image node CreateImage makes with adaptive_h or adaptive_v: along an adaptive axis it keeps part of its size
// when its ancestors scale it (AdaptiveMatrix.h), its reference size being its picture's (1 without a picture).
class CAdaptiveImageNode : public CImageNode {
 public:
  CAdaptiveImageNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling,
                     bool adaptH, bool adaptV);
  CAdaptiveImageNode(const CAdaptiveImageNode& other) = default;

  // The image node's reset; then a reference side still unknown takes the picture's.
  void Reset() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  CTransform2D& ComputeContentMatrix(CTransform2D& out) override;

  const AdaptiveSize& GetAdaptiveSize() const { return adaptive_; }
  // A reference size other than the picture's (an outline part keeps the outline's).
  void SetReferenceSize(std::int32_t width, std::int32_t height) {
    adaptive_.referenceW = width;
    adaptive_.referenceH = height;
  }

 private:
  AdaptiveSize adaptive_;
};
