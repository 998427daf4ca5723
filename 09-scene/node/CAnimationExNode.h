#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "09-scene/node/CImageNodeBase.h"

class CAnimationDef;

// The animation node of CreateAnimationEx (type 3020): always plays the action "Main" of its definition, with the
// interval and the loop setting of the command in place of the definition's, on a clock that runs while the node
// is shown. Frames are drawn with their origin at the node's origin and without mirroring.
class CAnimationExNode : public CImageNodeBase {
 public:
  static constexpr std::int32_t kTypeCode = 3020;

  CAnimationExNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath definition, double interval, bool keep,
                   bool loop, int blendMode, std::uint8_t sampling);
  // Shares the definition path and the settings; playing starts over.
  CAnimationExNode(const CAnimationExNode& other);
  ~CAnimationExNode() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CAnimationExNode>(*this); }
  void Reset() override;
  void StopAllActions() override;
  void Update(std::uint32_t ms) override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Request(const CScriptCommand& /*message*/) override {}
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsOpaqueUnder(const CTransform2D& parentMatrix) override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  CPixelBuffer* GetImage() override { return picture_; }
  void GetImageSize(std::int32_t* width, std::int32_t* height) override;

  double GetInterval() const { return interval_; }
  bool GetLoop() const { return loop_; }
  bool GetKeepInCache() const { return keepInCache_; }
  const CPath& GetDefinitionPath() const { return definitionPath_; }
  double GetElapsed() const { return elapsed_; }
  std::int32_t GetShownFrame() const { return shownFrame_; }
  bool IsFinished() const { return finished_; }

 private:
  void SelectFrame();
  void ReleasePicture();
  // The frame count of "Main" while the sequence counts for the kind, else 0.
  std::size_t CountedFrames(std::int32_t kind) const;

  CPath definitionPath_;
  double interval_;
  bool loop_;
  bool keepInCache_;
  bool finished_ = false;
  const CAnimationDef* definition_ = nullptr;
  double elapsed_ = 0.0;
  std::int32_t shownFrame_ = -1;
  CPath framePath_;
  CPixelBuffer* picture_ = nullptr;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
};
