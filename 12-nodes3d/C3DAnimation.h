#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "12-nodes3d/C3DDrawnNode.h"

struct CAnimationAction;
class CAnimationDef;

// A textured quad that plays the "Main" animation of an animation definition frame by frame, its hot spot on the
// node's origin (type 2010, Create3DAnimation). Its clock runs only while the node is shown.
class C3DAnimation : public C3DDrawnNode {
 public:
  static constexpr std::int32_t kTypeCode = 2010;

  // An interval of 0 ms counts as 1 ms.
  C3DAnimation(CPath definitionPath, std::uint32_t interval, bool loop, std::int32_t drawMode, std::int32_t blendMode);
  // The settings; no definition, clock at 0.
  C3DAnimation(const C3DAnimation& other);
  ~C3DAnimation() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DAnimation>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void Reset() override;
  void Update(std::uint32_t ms) override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void StopAllActions() override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  std::unique_ptr<C3DFrame> CreateFrame() override;

  std::int32_t GetFrameIndex() const { return frameIndex_; }
  bool IsFinished() const { return finished_; }
  std::uint32_t GetElapsed() const { return elapsed_; }

 private:
  // n x interval while the animation is not over, for the acting queries; nothing for a loop or when over.
  bool IsPlaying();
  void SelectFrame();
  void ApplyFrame(std::int32_t index);
  void ReleaseDefinition();

  CPath definitionPath_;
  std::uint32_t interval_;
  bool loop_;
  const CAnimationDef* definition_ = nullptr;
  // The definition's "Main" action, looked up once at the acquisition (null without one).
  const CAnimationAction* main_ = nullptr;
  std::uint32_t elapsed_ = 0;
  std::int32_t frameIndex_ = -1;
  bool finished_ = false;
  // The y scale of the quad takes its factor once, not at every attachment.
  bool yScaled_ = false;
};
