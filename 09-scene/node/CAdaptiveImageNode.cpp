/*
 * Draws an image by the adaptive size rule, with the image's own size as reference. Reset takes
 * the reference once and later resets keep it, while the content matrix reads the current size at
 * each call.
 */
#include "09-scene/node/CAdaptiveImageNode.h"

namespace {

constexpr std::int32_t kUnknownReference = -1;

}  // namespace

CAdaptiveImageNode::CAdaptiveImageNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode,
                                       std::uint8_t sampling, bool adaptH, bool adaptV)
    : CImageNode(x, y, depth, blendMode, sampling), adaptive_{adaptH, adaptV, kUnknownReference, kUnknownReference} {}

std::unique_ptr<CNodeBase> CAdaptiveImageNode::Clone() const { return std::make_unique<CAdaptiveImageNode>(*this); }

void CAdaptiveImageNode::Reset() {
  CImageNode::Reset();
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetImageSize(&width, &height);
  if (adaptive_.referenceW == kUnknownReference) {
    // An empty image gives 1, which also replaces the marker, so a later Reset does not measure
    // again.
    adaptive_.referenceW = width > 0 ? width : 1;
  }
  if (adaptive_.referenceH == kUnknownReference) {
    adaptive_.referenceH = height > 0 ? height : 1;
  }
}

CTransform2D& CAdaptiveImageNode::ComputeContentMatrix(CTransform2D& out) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetSize(&width, &height);
  // Needs an earlier Reset, as until then the references are still -1 and would enter the
  // arithmetic as sizes.
  return ComputeAdaptiveMatrix(*this, width, height, adaptive_, out);
}
