#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptCommand.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/effect/CEffectModule.h"

// A rectangular area of the scene in which an effect runs (CreateEffect, type 2003): snow, bubbles, rain, noise,
// falling sprites, water ripples, a recoloured or distorted copy of what lies below. The node only hosts the effect:
// at its reset it builds the module of the effect's kind (the command's name) from the command's arguments, then
// drives it every frame and hands requests to it. A hidden node keeps its module but does not advance it.
class CEffectNode : public CNode {
 public:
  static constexpr std::int32_t kTypeCode = 2003;
  static constexpr int kFileId = 20048;
  static constexpr int kUnknownKindLine = 96;

  // effect: the kind's name and its named arguments; scriptFolder: the folder of the creating script, against which
  // picture paths are resolved.
  CEffectNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t areaWidth, std::int32_t areaHeight,
              CScriptCommand effect, std::string scriptFolder);
  // The effect, the folder and the area; no module (the copy builds its own at its reset).
  CEffectNode(const CEffectNode& other);
  ~CEffectNode() override;

  // Builds, configures and starts the module; a kind outside the table is an internal error.
  void Reset() override;
  // Stops and drops the module, then the plain node's behaviour.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Request(const CScriptCommand& message) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  // Kinds 1 (any) and 6 (effect) also count an animating module, so a wait for the node lasts while it animates.
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  // An animating module has no end: the endless rest time for kinds 1 and 6.
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  // Advances the module while the node shows and asks for a redraw while it animates; then the plain node's slots.
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

  const CScriptCommand& GetEffect() const { return effect_; }
  const std::string& GetScriptFolder() const { return scriptFolder_; }
  std::int32_t GetAreaWidth() const { return areaWidth_; }
  std::int32_t GetAreaHeight() const { return areaHeight_; }
  CEffectModule* GetModule() const { return module_.get(); }
  bool IsRunning() const { return running_; }

 private:
  void DropModule();
  bool CountsModule(std::int32_t kind) const;

  CScriptCommand effect_;
  std::int32_t areaWidth_;
  std::int32_t areaHeight_;
  std::string scriptFolder_;
  std::unique_ptr<CEffectModule> module_;
  bool running_ = false;
};
