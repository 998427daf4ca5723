#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/CImageNodeBase.h"

// The snapshot node (CreateSnapshot, type 3007): a still copy of how another node's subtree (by default the whole
// stage) looks, taken when the node receives the request "Snapshot" (target, select, x, y, w, h), and then drawn
// like an image.
class CSnapshotNode : public CImageNodeBase {
 public:
  static constexpr std::int32_t kTypeCode = 3007;

  CSnapshotNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling);
  // The capture area and the clip, not the picture.
  CSnapshotNode(const CSnapshotNode& other);
  ~CSnapshotNode() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CSnapshotNode>(*this); }
  void StopAllActions() override;
  void Request(const CScriptCommand& message) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetDrawRect(CRect* rect) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  CPixelBuffer* GetImage() override { return capture_.get(); }
  void GetImageSize(std::int32_t* width, std::int32_t* height) override;
  // The clip is where the node shows its picture, from the source rectangle's corner, never mirrored.
  const CRect* GetClipRect() override { return clipRect_.IsEmpty() ? nullptr : &clipRect_; }
  const CRect* GetPictureLimit(bool filtered) override;

  // An extra limit on what is drawn of the capture; all 0 for none.
  void SetClipRect(const CRect& rect) { SetMarking(clipRect_, rect); }

  // Captures rect (in the target's space) of the target: a path string (from the nearest script host; empty for
  // the stage root) or a decor value; select, a comma list of child names, captures only those children. An
  // area of 0 or less on a side captures nothing; a target that cannot be found is an internal error.
  void TakeSnapshot(const CRect& rect, const CScriptValue& target, const std::string& select);

 protected:
  // The capture is drawn as it was taken: the flips mirror neither it nor its effect's drawing.
  bool ShowsFlips() const override { return false; }

 private:
  CNodeBase* ResolveTarget(const CScriptValue& target);

  std::unique_ptr<CPixelBuffer> capture_;
  CRect captureRect_;
  CRect clipRect_;
  // clipRect_ in the capture's pixels, as GetPictureLimit last worked it out.
  CRect pictureClip_;
  bool capturing_ = false;
};
