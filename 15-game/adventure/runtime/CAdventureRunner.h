#pragma once

#include <cstdint>
#include <memory>

#include "15-game/adventure/runtime/CAdventureModeBase.h"

// Mode 1: the Game layer is a page host running a page of an engine script. The page tells the mode where its
// message text ended (the wait point), where the wait icon ("System/Wait" of the System layer, a "CWaitIcon")
// goes while the screen waits for a click.
class CAdventureRunner final : public CAdventureModeBase {
 public:
  static constexpr std::int32_t kAutoBaseWait = 200;
  static constexpr std::int32_t kAutoCharWait = 50;
  static constexpr std::uint32_t kWaitIconFadeMs = 300;
  // Where the wait icon goes before any wait point.
  static constexpr double kIconX = 744.0;
  static constexpr double kIconY = 500.0;

  explicit CAdventureRunner(CGameScreen& screen) : CAdventureModeBase(screen) {}

  // Out of the pause after a short skip (state 106), the page's wait released.
  void ReleasePause() override;
  void SetWaitPoint(CNodeBase* textNode, CScriptPoint point, std::int32_t length) override;
  void ForgetNode(CNodeBase* node) override;
  // The wait icon when the System layer lacks one, then the page host under "Game".
  void Start(const CPath& path, const CScriptCommand& command) override;
  void ShowWaitIcon(bool show) override;
  std::unique_ptr<CPixelBuffer> MakeSnapshot() override;
  std::int32_t GetTextLength() override { return textNode_ != nullptr ? textLength_ : 0; }
  std::int32_t GetAutoBaseWait() override { return kAutoBaseWait; }
  std::int32_t GetAutoCharWait() override { return kAutoCharWait; }
  std::int32_t FinishTyping() override;

  CNodeBase* GetTextNode() const { return textNode_; }

 private:
  void ResetWaitPoint() override;
  // One-shot effects, system sounds and voices stop.
  void CleanUpReplaySounds(CSoundManager& sound) override;
  // Leaves state 106 and releases the page's wait; false when the screen was not in it.
  bool LeavePause();

  CNodeBase* textNode_ = nullptr;
  double tailX_ = 0.0;
  double tailY_ = 0.0;
  std::int32_t textLength_ = 0;
};
