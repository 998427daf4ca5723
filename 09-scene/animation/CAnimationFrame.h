#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One frame of an animation sequence: a picture of the definition (by name), possibly mirrored, or a blank frame
// that shows nothing.
class CAnimationFrame {
 public:
  static constexpr std::int32_t kImageFrame = 1;
  static constexpr std::int32_t kBlankFrame = 2;

  virtual ~CAnimationFrame() = default;
  virtual std::int32_t GetKind() const = 0;
  virtual std::unique_ptr<CAnimationFrame> Clone() const = 0;
};

class CAnimationImageFrame final : public CAnimationFrame {
 public:
  CAnimationImageFrame(std::string image, bool flipH, bool flipV)
      : image_(std::move(image)), flipH_(flipH), flipV_(flipV) {}
  std::int32_t GetKind() const override { return kImageFrame; }
  std::unique_ptr<CAnimationFrame> Clone() const override { return std::make_unique<CAnimationImageFrame>(*this); }

  // A key of the definition's picture map.
  const std::string& GetImageName() const { return image_; }
  bool GetFlipH() const { return flipH_; }
  bool GetFlipV() const { return flipV_; }

 private:
  std::string image_;
  bool flipH_;
  bool flipV_;
};

class CAnimationBlankFrame final : public CAnimationFrame {
 public:
  std::int32_t GetKind() const override { return kBlankFrame; }
  std::unique_ptr<CAnimationFrame> Clone() const override { return std::make_unique<CAnimationBlankFrame>(); }
};
