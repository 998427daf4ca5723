#pragma once

#include <cstdint>
#include <memory>

#include "02-base/math/CMatrix3.h"
#include "02-base/math/CRect.h"
#include "05-script/CScriptValue.h"
#include "09-scene/node/CDrawableNode.h"
#include "09-scene/node/IImage.h"

class CFlipDirectionAction;

// A node that shows one picture through its transform: the choice of a source rectangle inside the picture (the
// four values are pixels or percentages of the picture's size), mirroring, hit testing against the picture's alpha,
// the occlusion hint of the redraw, and a slot for a draw effect that takes over the drawing. Subclasses only say
// where the picture comes from.
class CImageNodeBase : public CDrawableNode, public IImage {
 public:
  CImageNodeBase(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling);
  // Copies the source values and rectangle, the flips and the cover choice; never a running effect or a flip
  // follower.
  CImageNodeBase(const CImageNodeBase& other);
  ~CImageNodeBase() override;

  // ---- What each image class supplies. ----

  // The picture to draw now, or null.
  virtual CPixelBuffer* GetImage() = 0;
  // The full size of the picture; 0 x 0 without one.
  virtual void GetImageSize(std::int32_t* width, std::int32_t* height) = 0;
  // An extra limit on what the node shows of its picture (a layer's content), in the picture's own pixels, or null,
  // for a drawing of the picture filtered or not: whoever draws the picture cuts it there (the node itself, its draw
  // effect, another node's cross-fade), and the sampling of that drawing decides.
  virtual const CRect* GetPictureLimit(bool /*filtered*/) { return nullptr; }
  // The limit where the node shows its picture (the source rectangle's top-left at the origin, mirrored by the flips),
  // taken for the node's own sampling, or null: a limit on its draw rectangle. The node paints nothing outside it;
  // with a draw effect, which draws the picture as the node shows it, nothing beyond where the effect can take the
  // pixels inside it.
  virtual const CRect* GetClipRect();
  const CRect& GetSourceRect() const { return sourceRect_; }
  // Whether pixels of the picture changed in this frame though the node is not marked changed (a layer repaints the
  // tiles its children changed in): whoever else draws the picture must draw it again.
  virtual bool IsPictureRepainted() const { return false; }

  // ---- Node operations. ----

  void StopAllActions() override;
  // The children, then the running effect receives the node's combined transform.
  void Prepare(const CTransform2D& parentMatrix) override;
  // Category 3 installs a draw effect; category 11 selects the source (SetSource, SetChip) or keeps a flip
  // follower; everything else goes to the drawable node.
  void AddAction(CAction* action) override;
  // The size of the source rectangle.
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  // Covers its draw rectangle: larger than 31 pixels on a side, shown, unrotated, fully opaque, a picture without
  // alpha in Normal mode, and no effect that objects.
  bool IsOpaqueUnder(const CTransform2D& parentMatrix) override;
  bool IsOpaqueUnderPaint(const CTransform2D& parentMatrix, const CRect& draw, const CTransform2D& paint) override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  IImage* GetImageInterface() override { return this; }
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  // The effect, the flip follower, then the drawable node's actions.
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

  void SetFlipH(bool flip) override;
  void SetFlipV(bool flip) override;
  bool GetFlipH() const override { return flipH_; }
  bool GetFlipV() const override { return flipV_; }

  // ---- Source rectangle and options. ----

  // Each value an int (pixels) or a percent (of the picture's width for x and w, of its height for y and h).
  void SetSourceRectValues(const CScriptValue& x, const CScriptValue& y, const CScriptValue& w, const CScriptValue& h);
  // Recomputes the source rectangle from the values and the picture size; marks the node changed when it moved.
  void UpdateSourceRect();
  // cover false: the node never counts as hiding what lies beneath it.
  void SetCover(bool cover) { noCover_ = !cover; }
  bool IsCover() const { return !noCover_; }
  CDrawEffectAction* GetEffectAction() const { return effect_.Get(); }

 protected:
  // Where the node shows a rectangle of its picture's pixels, in its own space: the source rectangle's top-left at
  // the origin, mirrored by the flips (not cut to the source rectangle).
  CRect PictureToLocal(const CRect& picture) const;
  // A rectangle of the picture's pixels moved by the source rectangle's top-left, not mirrored; and back.
  CRect PictureToSource(const CRect& picture) const;
  CRect SourceToPicture(const CRect& shown) const;
  // The picture's point shown at a point of the node's own space: the source rectangle's top-left at the origin,
  // and, when mirrored, the pixel the point falls in mirrored (the point keeps its place inside that pixel).
  CPoint2 LocalToPicture(double x, double y) const;
  // Whether the node shows its picture mirrored by its flips (a snapshot never does), and so hands it its effect.
  virtual bool ShowsFlips() const { return true; }
  // The running effect receives the node's combined transform (layers prepare their children themselves).
  void PrepareEffect(const CTransform2D& parentMatrix) { effect_.Prepare(*this, parentMatrix); }
  // Finishes and drops the running effect.
  void StopEffect() { effect_.Stop(*this); }
  // Whoever changes the pixels of the node's picture in place (the same buffer), or lets the picture go (another may
  // come at its address), says so here, before the effect is prepared or draws again: an effect that keeps what it
  // made of the picture (a blur, the mirrored copy of a cross-fade) cannot see the change by itself.
  void PicturePixelsChanged() { effect_.Invalidate(); }

 private:
  // The picture when the draw rectangle is large enough to count and the picture has no alpha; else null.
  const CPixelBuffer* CoveringPicture(const CRect& draw);
  // Whether the picture covers its area under the paint matrix: unrotated, fully opaque, no effect that objects.
  bool CoversUnder(const CPixelBuffer& picture, const CTransform2D& paint);

  CScriptValue sourceX_;
  CScriptValue sourceY_;
  CScriptValue sourceW_;
  CScriptValue sourceH_;
  bool flipH_ = false;
  bool flipV_ = false;
  bool noCover_ = false;
  CRect sourceRect_;
  // GetClipRect's answer, kept for the pointer it hands out.
  CRect shownLimit_;
  CDrawEffectSlot effect_;
  std::unique_ptr<CFlipDirectionAction> flipDirection_;
};
