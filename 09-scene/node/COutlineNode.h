#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/node/CNode.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/ISampling.h"

class CPixelBuffer;

// A border of a thickness, colour and style around the rectangle (0, 0, width, height) of the node's own space, or
// inside it (CreateOutline, type 3000; also the frame node's "Outline"). It paints nothing itself: its reset builds
// up to eight child nodes, its parts, named after the sides and corners, as colour nodes or as image nodes whose
// pixels it computes once. A change of blend or sampling reaches the parts only when they are built again.
class COutlineNode : public CNode, public IBlendMode, public ISampling {
 public:
  static constexpr std::int32_t kTypeCode = 3000;
  // Style codes (ParseWindowShapeStyle).
  enum Shape : std::int32_t {
    kShapeNone = 1,
    kShapeVivide = 2,
    kShapeFade = 3,
    kShapeNoise = 4,
    kShapeRound = 5,
    kShapeEmboss = 6,
    kShapeFadeShadow = 7,
    kShapeVivideShadow = 8,
    kShapeFadeInner = 9,
    kShapeVivideInner = 10,
    kShapeFlicker = 11,
  };
  // The sides "Flicker" builds.
  static constexpr std::int32_t kSideLeft = 1;
  static constexpr std::int32_t kSideTop = 2;
  static constexpr std::int32_t kSideRight = 4;
  static constexpr std::int32_t kSideBottom = 8;
  // The parts, in the order of their names.
  enum Part : int {
    kLeft,
    kRight,
    kTop,
    kTopLeft,
    kTopRight,
    kBottom,
    kBottomLeft,
    kBottomRight,
    kPartCount,
  };

  // A negative width, height or thickness counts as 0 and each is held at most at the largest picture side: the
  // parts are pictures of these sizes.
  COutlineNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
               std::int32_t shape, std::uint32_t colour, std::int32_t thick, std::int32_t sides, int blendMode,
               std::uint8_t sampling, bool adaptive);
  // Copies the settings; the copy has no parts and is not built.
  COutlineNode(const COutlineNode& other);
  ~COutlineNode() override;

  // Builds the parts with the settings now current. A style code outside 1 to 11 is an internal error.
  std::int32_t Refresh() override;
  // Builds the parts once, then resets the node.
  void Reset() override;
  // Drops the parts; the next reset builds them again.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override { *rect = CRect{0, 0, width_, height_}; }
  // Starts the parts that are not started yet, without their enter hooks.
  void OnStart() override;
  ISampling* GetSamplingInterface() override { return this; }
  IBlendMode* GetBlendInterface() override { return this; }

  void SetBlendMode(int mode) override;
  int GetBlendMode() const override { return blendMode_; }
  void SetSampling(std::uint32_t mode) override;
  std::uint8_t GetSampling() const override { return sampling_; }

  bool IsBuilt() const { return built_; }
  std::int32_t GetShape() const { return shape_; }
  std::uint32_t GetColor() const { return colour_; }
  std::int32_t GetThick() const { return thick_; }
  std::int32_t GetSides() const { return sides_; }
  bool IsAdaptive() const { return adaptive_; }
  // The name of a part under the node's language level (empty before the first build).
  const std::string& GetPartName(Part part) const { return names_[part]; }

 private:
  void AssignNames();
  // A colour node (adaptive when the outline is) of the size, placed at (x, y) with its origin at (ox, oy).
  void AddSolidPart(Part part, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t ox,
                    std::int32_t oy, bool followWidth, bool followHeight);
  // An image node showing a new picture with alpha of the size (all pixels 0); the build writes the pixels.
  CPixelBuffer& AddPixelPart(Part part, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             std::int32_t ox, std::int32_t oy, bool followWidth, bool followHeight);

  // The breadth of the shadow styles: the thickness, at most half of either side.
  std::int32_t ShadowSize() const;
  void BuildVivide();
  // Fade, Noise and Round: a band outside with rounded corners.
  void BuildBand();
  void BuildEmboss();
  void BuildFadeShadow();
  void BuildVivideShadow();
  void BuildFadeInner();
  void BuildVivideInner();
  void BuildFlicker();
  void BuildFlickerCorner(Part corner, CPixelBuffer* side1, CPixelBuffer* side2);

  std::int32_t width_;
  std::int32_t height_;
  std::uint32_t colour_;
  std::int32_t thick_;
  std::int32_t shape_;
  int blendMode_;
  std::uint8_t sampling_;
  bool adaptive_;
  std::int32_t sides_;
  bool built_ = false;
  std::array<std::string, kPartCount> names_;
};
