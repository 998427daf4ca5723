#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/AdaptiveMatrix.h"
#include "09-scene/node/CColorNode.h"

// A colour rectangle that keeps part of its size when its ancestors scale it, by the rule of the adaptive image
// node with a reference size given at construction: the pieces of the outline node.
class CAdaptiveColorNode : public CColorNode {
 public:
  CAdaptiveColorNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                     std::uint32_t colour, int blendMode, const AdaptiveSize& adaptive)
      : CColorNode(x, y, depth, width, height, colour, blendMode), adaptive_(adaptive) {}
  CAdaptiveColorNode(const CAdaptiveColorNode& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CAdaptiveColorNode>(*this); }
  CTransform2D& ComputeContentMatrix(CTransform2D& out) override {
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetSize(&width, &height);
    return ComputeAdaptiveMatrix(*this, width, height, adaptive_, out);
  }

  const AdaptiveSize& GetAdaptiveSize() const { return adaptive_; }

 private:
  AdaptiveSize adaptive_;
};
