#pragma once

#include <cstdint>
#include <memory>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/tasks/CDrawEffectAction.h"
#include "10-action/CEasingProgress.h"
#include "10-action/transition/CTransitPicture.h"
#include "10-action/transition/CUnmirroredPicture.h"

// What Transit and UniversalTransit share: the node's picture changing into a second picture at an offset as the
// value runs from begin to end (0 the node's own picture, 1 the second one), the second picture's resolution and
// release, and the geometry the node asks of its effect.
class CTransitBase : public CDrawEffectAction {
 public:
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;
  bool IsRunning() const override { return !progress_.IsOver(); }
  bool IsInProgress() const override { return progress_.IsInProgress(); }
  std::uint32_t GetRestTime() const override { return progress_.GetRestTime(); }

  void Prepare(const CTransform2D& transform) override;
  // The node's picture changed in place or was let go: the copy of it is made again.
  void Invalidate() override { unmirrored_.Forget(); }
  // With a second picture: that picture has no alpha and covers exactly the node's area; without: value 0.
  bool KeepsOpaqueArea(const CPixelBuffer& picture, const CRect& source, const CTransform2D& transform) override;
  bool KeepsHitArea(const CTransform2D& transform) override;
  bool IsDone() const override { return !IsRunning() && GetValue() == 0.0; }
  double GetValue() const override { return progress_.TweenReal(begin_, end_); }
  // The node's area (cut by the limit) united with the second picture's.
  void ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) override;
  void GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) override;

  const CTransitPicture& GetPicture() const { return picture_; }

 protected:
  // begin and end outside 0..1 are an internal error of the given line.
  CTransitBase(std::uint32_t time, CScriptValue picture, DrawPoint offset, double begin, double end, EasingCurve curve,
               const CTransitPicture::ErrorLines& lines, int rangeLine);
  CTransitBase(const CTransitBase& other);

  // The pictures the subclass draws with, in their order of resolution.
  virtual void ResolvePictures(CNodeBase& node);
  virtual void ReleasePictures();
  std::string DescribeTransit() const;
  // Marks the node when a picture's Prepare found it changed.
  void MarkIfPicturesChanged(bool changed);

  // The node's drawn area: the source rectangle's size, or the picture's.
  static CRect DrawnArea(const CPixelBuffer& picture, const CRect& source);
  // A piece of the node's own picture, as the node shows it (mirrored).
  static void DrawOwnPiece(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                           const CRect& piece, const CRect& clip, int blendMode, bool blendFlag, int drawMode);
  // The node's picture as it shows, for the drawers that take no flips (those that mix it with the second picture or
  // a mask): the picture and its source rectangle as they are, or the shown part copied mirrored, kept until the
  // picture changes.
  const CPixelBuffer& Unmirrored(const CShownPicture& shown, CRect& source) { return unmirrored_.Get(shown, source); }

  CTransitPicture picture_;
  double begin_;
  double end_;
  CEasingProgress progress_;
  CNodeBase* node_ = nullptr;
  double lastValue_;

 private:
  CUnmirroredPicture unmirrored_;
};
