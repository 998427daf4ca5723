#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "09-scene/node/CBufferNode.h"

// The mask node (CreateMask, type 2002): a transparent layer of the size of a mask picture. Its children are
// rendered into it like a buffer's, then the mask sets the alpha of every rendered pixel: the mask's own alpha, or
// for a mask without alpha its blue channel as grey levels. Clicks reach the children only where the mask lets
// more than a quarter through.
class CMaskNode : public CBufferNode {
 public:
  static constexpr std::int32_t kTypeCode = 2002;

  CMaskNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath mask, int blendMode, std::uint8_t sampling);
  // The mask path, no pictures.
  CMaskNode(const CMaskNode& other);
  ~CMaskNode() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CMaskNode>(*this); }
  std::int32_t Refresh() override;
  void StopAllActions() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  bool PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) override;
  // The mask decides what shows, wherever the children are.
  const CRect* GetPictureLimit(bool /*filtered*/) override { return nullptr; }

 protected:
  bool CreateSurface() override;
  void ClearRect(const CRect& rect) override;
  int GetDrawKind() const override;
  void FinishRects(const std::vector<CRect>& rects) override;

 private:
  void ReleaseMask();

  CPath maskPath_;
  CPixelBuffer* maskImage_ = nullptr;
};
