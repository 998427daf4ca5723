#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "09-scene/node/CNodeBase.h"

class CTimedAction;

// The plain group node (type 1000, CreateNode) and the concrete base of almost every node class. It keeps the
// running copies of timed actions in six slots (zoom, move, opacity, rotate, effect, tempo; one running action
// each, a newer action of the slot replacing the older), advances them every frame and answers the acting queries
// that waits use.
class CNode : public CNodeBase {
 public:
  static constexpr std::int32_t kTypeCode = 1000;

  CNode(std::int32_t x, std::int32_t y, std::int32_t depth);
  // Copies the node base; the slots of the copy are empty.
  CNode(const CNode& other);
  ~CNode() override;

  std::int32_t Refresh() override { return 0; }
  void Reset() override { ResetState(); }
  // Finishes the running actions, then drops and deletes the children.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void PurgeRemoved() override;
  // The tempo action with the unscaled time, then the children and the other actions with the node's own time.
  void Update(std::uint32_t ms) override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Request(const CScriptCommand& /*message*/) override {}
  // Category 2 runs at once; categories 4 to 8 and 10 fill their slot; the others are ignored.
  void AddAction(CAction* action) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetLocalRect(CRect* rect) override;
  void GetDrawRect(CRect* rect) override { *rect = CRect(); }
  bool IsVisibleUnder(const CTransform2D& /*parentMatrix*/) override { return false; }
  bool IsOpaqueUnder(const CTransform2D& /*parentMatrix*/) override { return false; }
  // Kind 1: any slot; 2 to 7: that slot; other kinds: none.
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double /*x*/, double /*y*/, const CTransform2D& /*parentMatrix*/, bool /*force*/) override {
    return false;
  }
  void DrawSelf(CPixelBuffer& /*target*/, const CTransform2D& /*parentMatrix*/, const CRect& /*clip*/,
                std::int32_t /*flags*/) override {}
  // Steps move, zoom, opacity, rotate and effect (the tempo slot is stepped by Update).
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& /*parentMatrix*/, const CRect* /*clip*/) override {}

  // The running action of the kind's slot (2 Move ... 7 Tempo), or null.
  CTimedAction* GetRunningAction(std::int32_t kind) const;

 protected:
  enum Slot { kZoomSlot, kMoveSlot, kOpacitySlot, kRotateSlot, kEffectSlot, kTempoSlot, kSlotCount };

  // Steps the slot's action; one that stops running is finished and deleted.
  void StepSlot(Slot slot, std::uint32_t ms);
  // Finishes and deletes the slot's action.
  void StopSlot(Slot slot);

 private:
  void StartInSlot(Slot slot, std::unique_ptr<CTimedAction> running);

  std::array<std::unique_ptr<CTimedAction>, kSlotCount> slots_;
};
