#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "09-scene/node/CImageNodeBase.h"

class CAnimationDef;
struct CAnimationAction;
struct CAnimationImage;

// The animation node (CreateAnimation, CreateAnimationEx2; type 3020): plays one action of a shared animation
// definition, "Main" until a request names another. A millisecond clock runs while the node is shown and picks the
// frame when the node prepares to draw; each frame's picture comes from the image cache and is drawn with its
// origin at the node's origin, mirrored as the frame says. Below language level 600 the clock takes the unscaled
// frame time (the tempo does not slow it), below 500 the interval is whole milliseconds.
class CAnimationNode : public CImageNodeBase {
 public:
  static constexpr std::int32_t kTypeCode = 3020;
  static constexpr std::int32_t kSyncNormal = 1;
  // A frame shown long enough is left up to half an interval early, which smooths uneven frame times.
  static constexpr std::int32_t kSyncSmooth = 2;

  CAnimationNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath definition, int blendMode,
                 std::uint8_t sampling);
  // Shares the definition path and the settings; playing starts over on "Main".
  CAnimationNode(const CAnimationNode& other);
  ~CAnimationNode() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CAnimationNode>(*this); }
  void Reset() override;
  // Gives the picture back and releases the definition.
  void StopAllActions() override;
  void Update(std::uint32_t ms) override;
  void UpdateActions(std::uint32_t ms) override;
  void Prepare(const CTransform2D& parentMatrix) override;
  // A request naming an action of the definition restarts the node on it; other names are ignored.
  void Request(const CScriptCommand& message) override;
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

  void SetKeepInCache(bool keep) { keepInCache_ = keep; }
  bool GetKeepInCache() const { return keepInCache_; }
  void SetSyncMode(std::int32_t mode) { syncMode_ = mode; }
  std::int32_t GetSyncMode() const { return syncMode_; }
  const CPath& GetDefinitionPath() const { return definitionPath_; }

  // ---- The playing state, for the tests. ----
  std::uint32_t GetClock() const { return clock_; }
  std::int32_t GetShownFrame() const { return shownFrame_; }
  const std::string& GetActionName() const { return actionName_; }
  bool IsFinished() const { return finished_; }

 private:
  void SelectFrame();
  void ReleasePicture();
  // Shows nothing.
  void ClearFrame();
  // The action being played, or null.
  const CAnimationAction* FindPlayedAction() const;
  // The interval of the action by the language level's rule.
  double FrameInterval(const CAnimationAction& action) const;
  // The frame sequence counts for the kind while the node is shown.
  bool CountsFrames(std::int32_t kind) const;
  bool IsSequenceActing(std::int32_t kind) const;
  // The origin of the shown frame, mirrored with it.
  void FrameOrigin(std::int32_t& ox, std::int32_t& oy);

  CPath definitionPath_;
  bool keepInCache_ = true;
  std::int32_t syncMode_ = kSyncNormal;
  const CAnimationDef* definition_ = nullptr;
  std::string actionName_ = "Main";
  bool finished_ = false;
  std::uint32_t clock_ = 0;
  std::uint32_t lastFrame_ = 0;
  std::uint32_t lastChangeTime_ = 0;
  std::uint32_t repeatCount_ = 0;
  std::string shownAction_;
  std::int32_t shownFrame_ = -1;
  const CAnimationImage* frameImage_ = nullptr;
  bool frameFlipH_ = false;
  bool frameFlipV_ = false;
  CPixelBuffer* picture_ = nullptr;
};
