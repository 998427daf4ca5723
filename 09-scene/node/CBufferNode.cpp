#include "09-scene/node/CBufferNode.h"

#include "02-base/errors/ErrorReport.h"
#include "03-image/kernels/ColourFillKernels.h"
#include "09-scene/node/DeferImageLoading.h"

namespace {

constexpr int kBufferNodeFileId = 20019;
constexpr int kSurfaceLine = 517;
constexpr int kDrawKindKernels = 1;
constexpr int kDrawKindOver = 4;

}  // namespace

CBufferNode::CBufferNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                         std::uint8_t sampling, std::uint32_t background, int blendMode)
    : CImageNodeBase(x, y, depth, blendMode, sampling), width_(width), height_(height), background_(background) {}

CBufferNode::CBufferNode(const CBufferNode& other)
    : CImageNodeBase(other),
      width_(other.width_),
      height_(other.height_),
      mode_(other.mode_),
      background_(other.background_) {}

CBufferNode::~CBufferNode() = default;

std::int32_t CBufferNode::Refresh() {
  refreshed_ = true;
  if (!IsDeferImageLoading()) {
    CreateSurface();
  }
  UpdateSourceRect();
  return 0;
}

void CBufferNode::Reset() {
  preparedThisFrame_ = false;
  if (!refreshed_) {
    Refresh();
  }
  CImageNodeBase::Reset();
}

void CBufferNode::StopAllActions() {
  surface_.Destroy();
  hasContentRect_ = false;
  CImageNodeBase::StopAllActions();
}

bool CBufferNode::CreateSurface() {
  if (surface_.IsCreated()) {
    return true;
  }
  if (width_ < 1 || height_ < 1) {
    return false;
  }
  if (!CPixelBuffer::IsAllowedSize(width_, height_) || surface_.Create(width_, height_) != 0) {
    RaiseGraphicError(kBufferNodeFileId, kSurfaceLine);
  }
  if (mode_ == kModeLayer) {
    FillRectUnclipped(nullptr, 0, surface_);
    surface_.SetHasAlpha(true);
  } else {
    const std::uint32_t alpha = background_ >> 24;
    FillRectUnclipped(nullptr, alpha == 0xFF ? background_ : 0xFF000000u, surface_);
    if (alpha != 0 && alpha != 0xFF) {
      BlendFillRect(surface_.GetBounds(), nullptr, surface_, background_);
    }
    surface_.SetHasAlpha(false);
  }
  SurfaceCreated();
  return true;
}

void CBufferNode::SurfaceCreated() {
  grid_.Init(width_, height_, kTileSide, kTileSide);
  needsFullRender_ = true;
}

void CBufferNode::ClearRect(const CRect& rect) {
  // A layer is transparent where nothing is drawn; a canvas keeps what its children painted before.
  if (mode_ == kModeLayer) {
    FillRectUnclipped(&rect, 0, surface_);
  }
}

int CBufferNode::GetDrawKind() const { return mode_ == kModeLayer ? kDrawKindOver : kDrawKindKernels; }

CPixelBuffer* CBufferNode::GetImage() { return CreateSurface() ? &surface_ : nullptr; }

void CBufferNode::GetImageSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

CTransform2D& CBufferNode::ComputeLocalMatrix(CTransform2D& out) { return ComputeContentMatrix(out); }

void CBufferNode::UpdateActive(bool parentActive) {
  const bool wasActive = IsActive();
  CImageNodeBase::UpdateActive(parentActive);
  // Nothing else marks them: a child changed while the layer was hidden was rendered as it showed then, which was
  // nothing.
  if (IsActive() != wasActive) {
    for (CNodeBase* child : GetDrawOrder()) {
      child->UpdateTransform();
    }
  }
}

void CBufferNode::Prepare(const CTransform2D& parentMatrix) {
  if (!preparedThisFrame_) {
    preparedThisFrame_ = true;
    const CTransform2D layer;
    for (CNodeBase* child : GetDrawOrder()) {
      child->Prepare(layer);
    }
    if (!surface_.IsCreated() || needsFullRender_ || !GetPendingRects().empty()) {
      Render(true);
    } else if (IsAnyChildDirty()) {
      Render(false);
    }
  }
  PrepareEffect(parentMatrix);
}

void CBufferNode::Render(bool full) {
  rendered_.clear();
  if (!CreateSurface()) {
    return;
  }
  full = full || needsFullRender_;
  const CRect bounds = surface_.GetBounds();
  const CTransform2D layer;
  // Also for a full render: the walk gives every changed child the area it now covers, which its next move
  // repaints.
  grid_.Reset();
  const auto& order = GetDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    (*it)->CollectRedraw(grid_, layer, &bounds, true);
  }
  if (full) {
    rendered_.push_back(bounds);
  } else {
    grid_.MergeRuns();
    if (grid_.IsClean()) {
      return;
    }
    for (const CDirtyGrid::Tile& tile : grid_.GetTiles()) {
      if (!tile.dirty.IsEmpty()) {
        rendered_.push_back(tile.dirty);
      }
    }
  }
  if (rendered_.empty()) {
    return;
  }
  if (!needsFullRender_) {
    for (const CRect& rect : rendered_) {
      ClearRect(rect);
    }
  }
  drawList_.Clear();
  for (const CRect& rect : rendered_) {
    drawList_.AddRegion(rect);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    (*it)->CollectDrawList(layer, drawList_, nullptr);
  }
  if (mode_ == kModeLayer) {
    CRect content;
    for (CNodeBase* child : order) {
      child->GetScreenBounds(layer, &content, true);
    }
    CRect::Intersect(content, bounds, content);
    const CRect before = contentRect_;
    hasContentRect_ = !content.IsEmpty();
    contentRect_ = hasContentRect_ ? content : CRect();
    if (!(contentRect_ == before)) {
      // The layer shows another area of its picture: its old area on the screen is the one it had until now, which
      // a later move of the layer must repaint too.
      SetChanged();
    }
    UpdateSourceRect();
  }
  drawList_.DrawEntries(surface_, GetDrawKind());
  FinishRects(rendered_);
  PicturePixelsChanged();
  needsFullRender_ = false;
  if (full) {
    SetChanged();
  }
}

void CBufferNode::Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (IsActive()) {
    DrawSelf(target, parentMatrix, clip, flags);
  }
}

const CRect* CBufferNode::GetPictureLimit(bool filtered) {
  if (!hasContentRect_) {
    return nullptr;
  }
  pictureLimit_ = contentRect_;
  if (filtered) {
    pictureLimit_ = CRect{contentRect_.left - 1, contentRect_.top - 1, contentRect_.right + 1, contentRect_.bottom + 1};
    CRect::Intersect(pictureLimit_, surface_.GetBounds(), pictureLimit_);
  }
  return &pictureLimit_;
}

void CBufferNode::CollectRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                                bool /*opaquePass*/) {
  if (!grid.HasTiles()) {
    return;
  }
  CollectDirty(grid, parentMatrix, clip);
  // The repainted tiles of the picture, where the layer shows them (mirrored, offset by the source rectangle, within
  // what it draws of its picture).
  if (!IsChanged() && IsActive() && !rendered_.empty()) {
    const CTransform2D paint = PaintMatrix(parentMatrix);
    CRect draw;
    GetDrawRect(&draw);
    // A running effect draws the picture its own way (moved, spread, faded into another) over the area it declares:
    // all of it may change.
    const std::vector<CRect> whole{draw};
    const bool effect = GetEffectAction() != nullptr;
    // Filtering spreads a repainted pixel into its neighbours.
    const std::int32_t spread = GetSampling() == kSamplingBilinear ? 1 : 0;
    for (const CRect& tile : effect ? whole : rendered_) {
      CRect rect = tile;
      if (!effect && !CRect::Intersect(PictureToLocal(CRect{tile.left - spread, tile.top - spread, tile.right + spread,
                                                            tile.bottom + spread}),
                                       draw, rect)) {
        continue;
      }
      TransformRect(rect, paint);
      if (clip == nullptr || CRect::Intersect(rect, *clip, rect)) {
        grid.AddRect(rect);
      }
    }
  }
}

void CBufferNode::CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) {
  CollectOwnDrawList(parentMatrix, set, clip);
}

void CBufferNode::ClearDirty() {
  CImageNodeBase::ClearDirty();
  preparedThisFrame_ = false;
  rendered_.clear();
}

void CBufferNode::AddRedrawRects(CRectList& list, const CTransform2D& parentMatrix, const CRect* clip, bool take) {
  // Areas a removed child left are surface pixels that make the next render a full one: they stay here.
  CRectList surfaceRects;
  surfaceRects.swap(GetPendingRects());
  CImageNodeBase::AddRedrawRects(list, parentMatrix, clip, take);
  GetPendingRects().swap(surfaceRects);
}

bool CBufferNode::HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) {
  std::string ignored;
  return PickNode(x, y, parentMatrix, force, ignored);
}

bool CBufferNode::PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) {
  if ((!force && GetHitMode() == kHitNone) || !IsActive()) {
    return false;
  }
  const CTransform2D paint = PaintMatrix(parentMatrix);
  CPoint2 picture;
  return ScreenToPicture(x, y, paint, picture) && PickInPicture(picture, paint.opacity, force, path);
}

bool CBufferNode::ScreenToPicture(double x, double y, const CTransform2D& paint, CPoint2& picture) {
  double localX = x;
  double localY = y;
  InverseTransformPoint(paint, localX, localY);
  CRect draw;
  GetDrawRect(&draw);
  if (!(localX >= draw.left && localY >= draw.top && localX < draw.right && localY < draw.bottom)) {
    return false;
  }
  // The node draws its picture mirrored, and so does its effect.
  picture = LocalToPicture(localX, localY);
  return true;
}

bool CBufferNode::PickInPicture(const CPoint2& picture, double opacity, bool force, std::string& path) {
  // The children lie in the picture's pixels; what they show there is drawn at the layer's opacity.
  CTransform2D inPicture;
  inPicture.opacity = opacity;
  return PickChild(picture.x, picture.y, inPicture, force, path);
}
