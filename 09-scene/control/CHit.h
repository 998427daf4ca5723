#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/control/CHoverGuard.h"
#include "09-scene/node/CObjectNode.h"

// An invisible rectangular (or elliptic) area with its own script class, which hears when the pointer enters and
// leaves it ("OnHit_Focus", "OnHit_UnFocus"). It tests the pointer against its own area, whatever covers it. With
// "hold" it also takes part in picking, shielding the nodes below it. No control: no focus, no group, no click.
class CHit final : public CObjectNode {
 public:
  static constexpr std::int32_t kTypeCode = 3005;

  CHit(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height, CPath scriptPath,
       CScriptCommand creation, bool hold);
  CHit(const CHit& other);

  void Reset() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Request(const CScriptCommand& message) override;
  // The pointer counts as gone while the node is suspended.
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetLocalRect(CRect* rect) override;
  bool IsHitEnabled(const CTransform2D& parentMatrix) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void UpdateActions(std::uint32_t ms) override;
  void OnUnlocked() override { hover_.AskRetest(); }

  bool IsEnabled() const { return enabled_; }
  bool IsFocused() const { return focused_; }
  bool IsHolding() const { return hold_; }

 protected:
  int OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override;

 private:
  void HoverTest();
  void FocusTransition();
  void UnFocusTransition();
  void SendEvent(const char* name) { Request(CScriptCommand(name)); }

  std::int32_t width_;
  std::int32_t height_;
  bool enabled_ = false;
  bool focused_ = false;
  CHoverGuard hover_;
  bool hold_;
};
