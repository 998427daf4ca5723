#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/IColor.h"
#include "12-nodes3d/C3DDrawnNode.h"

// An untextured rectangle of one colour centred on the node's origin, lit from both sides (type 2009,
// Create3DColor).
class C3DColor : public C3DDrawnNode, public IColor {
 public:
  static constexpr std::int32_t kTypeCode = 2009;

  C3DColor(float width, float height, std::uint32_t colour, std::int32_t drawMode, std::int32_t blendMode)
      : C3DDrawnNode(drawMode, blendMode, false), width_(width), height_(height), colour_(colour) {}
  C3DColor(const C3DColor& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DColor>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  std::unique_ptr<C3DFrame> CreateFrame() override;
  ISampling* GetSamplingInterface() override { return nullptr; }
  IColor* GetColorInterface() override { return this; }

  // A new colour reaches the mesh at once (a Color tween shows while it runs).
  void SetColor(std::uint32_t colour) override;
  std::uint32_t GetColor() const override { return colour_; }

 private:
  float width_;
  float height_;
  std::uint32_t colour_;
};
