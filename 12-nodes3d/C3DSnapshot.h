#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/math/CRect.h"
#include "12-nodes3d/C3DImage.h"

class CPixelBuffer;

// A 3D image whose texture is a picture it draws itself, on the request "Snapshot", from nodes of its stage's 2D
// scene graph (type 2014, Create3DSnapshot). It starts with a 1 x 1 transparent picture.
class C3DSnapshot : public C3DImage {
 public:
  static constexpr std::int32_t kTypeCode = 2014;

  C3DSnapshot(std::int32_t drawMode, std::int32_t blendMode, bool smoothSampling);
  // The image node's settings without a picture.
  C3DSnapshot(const C3DSnapshot& other);
  ~C3DSnapshot() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DSnapshot>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void Reset() override;
  void StopAllActions() override;
  // "Snapshot" with "target", "select", "x", "y", "w", "h"; other requests are ignored.
  void Request(const CScriptCommand& message) override;

  // Draws the rectangle of the target (the stage's root when empty) into the picture and shows it.
  void TakeSnapshot(const CRect& rect, const std::string& target, const std::string& select);
  const CPixelBuffer* GetPicture() const { return picture_.get(); }

 protected:
  CPixelBuffer* GetTextureHook() override { return picture_.get(); }

 private:
  std::unique_ptr<CPixelBuffer> picture_;
};
