#pragma once

#include <cstdint>
#include <memory>

#include "15-game/adventure/runtime/CAdventureModeBase.h"

class CAdventureView;

// Mode 2: the Game layer is an adventure view playing a compiled adventure script with its message window. The
// wait point lives in the view; the wait icon is the view's "System/Wait", faded in and out.
class CAdventureMessage final : public CAdventureModeBase {
 public:
  static constexpr std::int32_t kAutoBaseWait = 260;
  static constexpr std::int32_t kAutoCharWait = 65;
  static constexpr std::uint32_t kWaitIconFadeMs = 100;

  explicit CAdventureMessage(CGameScreen& screen) : CAdventureModeBase(screen) {}

  // The view keeps its wait point and forgets destroyed nodes itself.
  void ReleasePause() override {}
  void SetWaitPoint(CNodeBase* /*textNode*/, CScriptPoint /*point*/, std::int32_t /*length*/) override {}
  void ForgetNode(CNodeBase* /*node*/) override {}
  // The view for the script under "Game", started at the label of the screen's resume position (the script's
  // "Main" whatever the command).
  void Start(const CPath& path, const CScriptCommand& command) override;
  void ShowWaitIcon(bool show) override;
  // Also without the view's "System" and "Face".
  std::unique_ptr<CPixelBuffer> MakeSnapshot() override;
  std::int32_t GetTextLength() override;
  std::int32_t GetAutoBaseWait() override { return kAutoBaseWait; }
  std::int32_t GetAutoCharWait() override { return kAutoCharWait; }
  // 0 without a view; a voice longer than the text, under the screen's voice wait, leaves only the auto part.
  std::int32_t GetAutoWait(double speed) override;
  // Also the message text, and then the message window shows at full opacity at once.
  std::int32_t FinishTyping() override;

 private:
  void ResetWaitPoint() override {}
  // One-shot effects, every system sound and system voice, one-shot game voices.
  void CleanUpReplaySounds(CSoundManager& sound) override;
  CAdventureView* GetView() const;
};
