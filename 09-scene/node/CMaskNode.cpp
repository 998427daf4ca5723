/*
 * Renders children into a surface of the mask picture's size and then writes the mask into the
 * alpha of the finished rectangles. Whether the mask has an alpha channel picks one of two
 * schemes, and CreateSurface, ClearRect, GetDrawKind and FinishRects must agree on it. The mask is
 * held from the image cache from CreateSurface until ReleaseMask, and clicks are tested against
 * the same pixels.
 */
#include "09-scene/node/CMaskNode.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/kernels/NormalKernels.h"
#include "09-scene/node/DeferImageLoading.h"

namespace {

constexpr int kMaskNodeFileId = 20070;
constexpr int kSizeLine = 357;
constexpr int kMaskNodeLoadLine = 409;
constexpr int kMaskNodeSurfaceLine = 416;
constexpr int kMaskNodeCachePriority = 1000;
constexpr int kMaskNodeDrawKindKernels = 1;
constexpr int kMaskNodeDrawKindOver = 4;
// On the 0 to 255 scale and exclusive: 64 blocks a click, 65 lets it through.
constexpr double kPassThreshold = 64.0;

}  // namespace

CMaskNode::CMaskNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath mask, int blendMode,
                     std::uint8_t sampling)
    : CBufferNode(x, y, depth, 0, 0, sampling, 0, blendMode), maskPath_(std::move(mask)) {}

// The copy starts without a mask and with size 0 x 0. It must not take over the pointer, since
// each node releases its own hold on the cached picture.
CMaskNode::CMaskNode(const CMaskNode& other) : CBufferNode(other), maskPath_(other.maskPath_) { SetSize(0, 0); }

CMaskNode::~CMaskNode() { ReleaseMask(); }

void CMaskNode::ReleaseMask() {
  if (maskImage_ != nullptr) {
    GetImageCache().Release(maskImage_);
    // Cleared so that the destructor does not release the picture again after StopAllActions.
    maskImage_ = nullptr;
  }
}

std::int32_t CMaskNode::Refresh() {
  if (IsDeferImageLoading() && maskPath_.GetExtension() != "bmp") {
    // Only the size for now; the pictures are made on the first draw.
    CPixelBuffer header;
    if (CPixelBuffer::ReadFileSize(maskPath_, header) == 0) {
      SetSize(header.GetWidth(), header.GetHeight());
    } else {
      SetSize(0, 0);
      ReportLoadError(kMaskNodeFileId, kSizeLine, 0);
    }
  } else {
    CreateSurface();
  }
  return CBufferNode::Refresh();
}

void CMaskNode::StopAllActions() {
  ReleaseMask();
  CBufferNode::StopAllActions();
}

bool CMaskNode::CreateSurface() {
  if (Surface().IsCreated()) {
    return true;
  }
  if (maskImage_ == nullptr) {
    maskImage_ = GetImageCache().Load(maskPath_, nullptr, true, kMaskNodeCachePriority);
    // RaiseLoadError must not return, because the mask is dereferenced right after this block.
    if (maskImage_ == nullptr) {
      RaiseLoadError(kMaskNodeFileId, kMaskNodeLoadLine, 0);
    }
  }
  const std::int32_t width = maskImage_->GetWidth();
  const std::int32_t height = maskImage_->GetHeight();
  SetSize(width, height);
  if (!CPixelBuffer::IsAllowedSize(width, height) || Surface().Create(width, height) != 0) {
    RaiseGraphicError(kMaskNodeFileId, kMaskNodeSurfaceLine);
  }
  // A mask with alpha is also the starting content, so its colours lie beneath the children; a
  // mask without alpha starts from fully transparent pixels.
  if (maskImage_->HasAlpha()) {
    BlitCopy(*maskImage_, nullptr, Surface(), 0, 0, nullptr);
  } else {
    FillRectUnclipped(nullptr, 0, Surface());
  }
  Surface().SetHasAlpha(true);
  SurfaceCreated();
  // Comes after SetSize, because the source rectangle is worked out from the picture's size.
  UpdateSourceRect();
  return true;
}

// Puts back the content CreateSurface began with. For a mask without alpha this matters twice
// over: FinishRects scales the alpha it finds, so a rectangle that was not cleared would have the
// mask applied to it again.
void CMaskNode::ClearRect(const CRect& rect) {
  if (maskImage_ != nullptr && maskImage_->HasAlpha()) {
    BlitCopy(*maskImage_, &rect, Surface(), rect.left, rect.top, nullptr);
  } else {
    FillRectUnclipped(&rect, 0, Surface());
  }
}

int CMaskNode::GetDrawKind() const {
  // Without mask alpha, FinishRects needs the alpha the children leave; with it, that alpha is
  // overwritten.
  return maskImage_ != nullptr && maskImage_->HasAlpha() ? kMaskNodeDrawKindKernels : kMaskNodeDrawKindOver;
}

void CMaskNode::FinishRects(const std::vector<CRect>& rects) {
  if (maskImage_ == nullptr) {
    return;
  }
  const bool maskAlpha = maskImage_->HasAlpha();
  CPixelBuffer& surface = Surface();
  for (CRect rect : rects) {
    // Cut to both pictures, since the loops index a row of each with the same coordinates.
    if (!CRect::Intersect(rect, surface.GetBounds(), rect) || !CRect::Intersect(rect, maskImage_->GetBounds(), rect)) {
      continue;
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
      std::uint32_t* out = surface.Row(y);
      const std::uint32_t* mask = maskImage_->Row(y);
      for (int x = rect.left; x < rect.right; ++x) {
        std::uint32_t alpha = 0;
        // The + 1 in the scaled case keeps full alpha exact: 255 under blue 255 gives 256 * 255 >>
        // 8 = 255, under blue 128 it gives 128, and alpha 0 stays 0.
        if (maskAlpha) {
          alpha = mask[x] >> 24;
        } else {
          // The blue channel as grey levels, over what the children left.
          alpha = (((out[x] >> 24) + 1) * (mask[x] & 0xFFu)) >> 8;
        }
        out[x] = (out[x] & 0x00FFFFFFu) | (alpha << 24);
      }
    }
  }
}

bool CMaskNode::PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) {
  // force overrides only the hit mode. While no mask is loaded, as before the first draw with
  // deferred loading, nothing can be picked.
  if (maskImage_ == nullptr || (!force && GetHitMode() == kHitNone) || !IsActive()) {
    return false;
  }
  // The mask's pixel where the point shows it (mirrored, offset by the source rectangle), as for the children.
  const CTransform2D paint = PaintMatrix(parentMatrix);
  CPoint2 picture;
  if (!ScreenToPicture(x, y, paint, picture)) {
    return false;
  }
  // Floor rather than a plain cast: -0.3 becomes -1 and falls outside, where a cast would give
  // pixel 0.
  const double px = std::floor(picture.x);
  const double py = std::floor(picture.y);
  const CRect bounds = maskImage_->GetBounds();
  // Written as a negated test so that a NaN coordinate is rejected as well.
  if (!(px >= bounds.left && py >= bounds.top && px < bounds.right && py < bounds.bottom)) {
    return false;
  }
  const std::uint32_t pixel = maskImage_->Row(static_cast<int>(py))[static_cast<int>(px)];
  const double value = maskImage_->HasAlpha() ? pixel >> 24 : pixel & 0xFFu;
  // The node's opacity counts too: at 0.5 a mask value of 128 rounds to 64 and blocks, while 129
  // gives 65 and passes.
  if (!(std::floor(value * paint.opacity + 0.5) > kPassThreshold)) {
    return false;
  }
  return PickInPicture(picture, paint.opacity, force, path);
}
