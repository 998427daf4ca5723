#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "05-script/CScriptValue.h"
#include "12-nodes3d/C3DDrawnNode.h"

class CPixelBuffer;

// A rectangle of an image shown as a textured quad, one pixel per unit (type 2008, Create3DImage). The quad hangs
// from the node's origin at its top-left corner and turns about its centre unless SetOrigin3D moves the pivot. The
// base of the 3D snapshot, whose picture comes from the texture hook instead of a file.
class C3DImage : public C3DDrawnNode {
 public:
  static constexpr std::int32_t kTypeCode = 2008;

  C3DImage(CPath imagePath, std::int32_t drawMode, std::int32_t blendMode, bool smoothSampling);
  C3DImage(const C3DImage& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DImage>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  std::unique_ptr<C3DFrame> CreateFrame() override;
  // (0, 0, 0) to (width, -height, 0) of the source rectangle once the texture is there; zeros otherwise.
  void GetLocalBox(CVector3& minimum, CVector3& maximum) override;

  // Each an int (pixels) or a percent (of the texture's width for x and width, of its height for y and height).
  void SetSourceRect(CScriptValue x, CScriptValue y, CScriptValue width, CScriptValue height);
  // left, top, right, bottom in pixels, as computed when the mesh was built.
  const double* GetSourcePixels() const { return source_; }

 protected:
  // The picture to show instead of the image file (the snapshot's).
  virtual CPixelBuffer* GetTextureHook() { return nullptr; }

 private:
  CPath imagePath_;
  CScriptValue sourceX_ = MakePercentValue(0.0);
  CScriptValue sourceY_ = MakePercentValue(0.0);
  CScriptValue sourceW_ = MakePercentValue(100.0);
  CScriptValue sourceH_ = MakePercentValue(100.0);
  double source_[4] = {0.0, 0.0, 0.0, 0.0};
};
