#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/CImageNodeBase.h"
#include "09-scene/redraw/CDirtyGrid.h"
#include "09-scene/redraw/CNodeLinkSet.h"

// The buffer node (CreateBuffer, type 2001): an off-screen layer of a fixed size. Its children live in its pixel
// space and are rendered into its own picture, only over the tiles that changed, once per frame before the stage
// draws; the picture is then drawn like any image, with the node's transform, modes, colour and effects. "Layer"
// (3) is a transparent layer cleared where it is redrawn; "Normal" (1) an opaque canvas filled once with the
// background colour, over which the children keep painting (a moving child leaves a trail).
class CBufferNode : public CImageNodeBase {
 public:
  static constexpr std::int32_t kTypeCode = 2001;
  static constexpr std::int32_t kModeNormal = 1;
  static constexpr std::int32_t kModeLayer = 3;
  static constexpr std::int32_t kTileSide = 100;

  // A size below 1 on a side cannot be created: the compiler refuses it, and the node then shows nothing.
  CBufferNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
              std::uint8_t sampling, std::uint32_t background, int blendMode);
  // Size, mode and background; no picture.
  CBufferNode(const CBufferNode& other);
  ~CBufferNode() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CBufferNode>(*this); }
  std::int32_t Refresh() override;
  void Reset() override;
  // Frees the picture, then stops the actions.
  void StopAllActions() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  // The children are prepared in the layer's space and what changed among them is rendered.
  void Prepare(const CTransform2D& parentMatrix) override;
  // Only the layer's picture is drawn to the caller's target.
  void Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void CollectRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip, bool opaquePass) override;
  void CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) override;
  bool HasOwnRedrawWalk() const override { return true; }
  void ClearDirty() override;
  void AddRedrawRects(CRectList& list, const CTransform2D& parentMatrix, const CRect* clip, bool take) override;
  // The children are hit only inside the layer, where they show (mirrored, offset by the source rectangle; as the
  // running effect draws them); the layer itself never is.
  bool HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  bool PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) override;
  bool HitTestSelf(double /*x*/, double /*y*/, const CTransform2D& /*parentMatrix*/, bool /*force*/) override {
    return false;
  }
  // The children's space is the layer's pixels: a child's matrix is the layer's content matrix.
  CTransform2D& ComputeLocalMatrix(CTransform2D& out) override;
  // The children are painted into the layer's picture, in its pixels.
  CTransform2D& GetTargetMatrix(CTransform2D& out, CNodeBase* /*child*/) override {
    out = CTransform2D();
    return out;
  }
  // The children paint into the surface, not onto the screen: the surface's next render needs their old areas, and
  // what the screen repaints for them is the buffer's own area.
  void Invalidate(const CRect* /*clip*/, bool /*take*/) override {}
  // A move of the layer changes only where its picture goes.
  void UpdateTransform() override { SetChanged(); }
  // Children shown or hidden with the layer have their areas of the picture painted again.
  void UpdateActive(bool parentActive) override;
  CPixelBuffer* GetImage() override;
  void GetImageSize(std::int32_t* width, std::int32_t* height) override;
  // The content area; one pixel wider on every side for a filtered drawing, which spreads each pixel of the content
  // into its neighbours.
  const CRect* GetPictureLimit(bool filtered) override;
  bool IsPictureRepainted() const override { return !rendered_.empty(); }

  void SetMode(std::int32_t mode) { mode_ = mode; }
  std::int32_t GetMode() const { return mode_; }
  std::uint32_t GetBackground() const { return background_; }
  // The tiles the last render repainted, in the layer's pixels (one rectangle per run).
  const std::vector<CRect>& GetRenderedRects() const { return rendered_; }

  // Renders the children into the picture: everything with full, else only what changed.
  void Render(bool full);

 protected:
  // What a layer class decides: how its picture is made, what a repainted rectangle starts from, how the children
  // are drawn into it and what happens to the rectangles once they are.
  virtual bool CreateSurface();
  virtual void ClearRect(const CRect& rect);
  virtual int GetDrawKind() const;
  virtual void FinishRects(const std::vector<CRect>& /*rects*/) {}

  CPixelBuffer& Surface() { return surface_; }
  void SetSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
  }
  // The surface was just made: the next render paints all of it.
  void SurfaceCreated();
  // The picture's point shown at a point of the screen, when it lies in what the layer draws; paint is the layer's
  // paint matrix under the parent matrix.
  bool ScreenToPicture(double x, double y, const CTransform2D& paint, CPoint2& picture);
  // Picks among the children at a point of the picture, under the opacity the picture is drawn with.
  bool PickInPicture(const CPoint2& picture, double opacity, bool force, std::string& path);

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t mode_ = kModeLayer;
  std::uint32_t background_;
  CPixelBuffer surface_;
  bool needsFullRender_ = false;
  bool refreshed_ = false;
  bool hasContentRect_ = false;
  // In the layer's pixels.
  CRect contentRect_;
  // contentRect_ as GetPictureLimit last widened it.
  CRect pictureLimit_;
  bool preparedThisFrame_ = false;
  CDirtyGrid grid_;
  CNodeLinkSet drawList_;
  std::vector<CRect> rendered_;
};
