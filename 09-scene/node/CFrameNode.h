#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/CImageNode.h"

// An image node that frames its picture (CreateFrame, type 3001): once the picture is known it gives itself two
// children of the picture's size, a window node "Window" that holds what scripts put inside the frame and an outline
// node "Outline" drawn with the frame's outline settings.
class CFrameNode : public CImageNode {
 public:
  static constexpr std::int32_t kTypeCode = 3001;

  // The outline's shape code, colour, thickness, sides (for "Flicker"), blend mode, sampling and adaptive flag.
  struct Outline {
    std::int32_t shape;
    std::uint32_t colour;
    std::int32_t thick;
    std::int32_t sides;
    int blendMode;
    std::uint8_t sampling;
    bool adaptive;
  };

  CFrameNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling,
             const Outline& outline);
  // Copies the image node's part and the outline settings; the copy builds its own children.
  CFrameNode(const CFrameNode& other);
  ~CFrameNode() override;

  // Acquires the picture, then builds the children.
  std::int32_t Refresh() override;
  // The image node's reset; then the children, when no refresh built them.
  void Reset() override;
  // Gives the picture back and drops the children; the next reset builds them again.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  // Starts "Window" and "Outline" without their enter hooks.
  void OnStart() override;

  const Outline& GetOutline() const { return outline_; }

 private:
  void BuildChildren();

  Outline outline_;
  bool childrenBuilt_ = false;
};
