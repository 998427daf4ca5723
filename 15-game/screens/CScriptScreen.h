#pragma once

#include <cstdint>
#include <memory>

#include "15-game/screens/CScreen.h"

// One engine script run from a start label as a screen of its own over the current one; it returns when the script
// has ended or the player skips it. The script's modules are compiled for this screen alone.
class CScriptScreen : public CScreen {
 public:
  static constexpr std::int32_t kStarting = 100;
  static constexpr std::int32_t kRunning = 101;
  static constexpr std::int32_t kLeaving = 102;

  CScriptScreen(CPath scriptPath, CScriptCommand startCommand);

  // Clicks, the wheel and keys skip the script.
  void SetSkippable(bool value) { skippable_ = value; }
  bool IsSkippable() const { return skippable_; }
  // Ctrl runs the script 32 times faster and is then no skip key.
  void SetFastForward(bool value) { fastForward_ = value; }
  bool IsFastForward() const { return fastForward_; }

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  // Leaves once no label of the script runs any more.
  void Update(std::uint32_t ms) override;
  int PostDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                   platform::LPARAM lParam) override;
  std::int32_t OnEnterState(std::int32_t state) override;
  // Neither taken from nor added to the modules the screens share.
  void LoadModule(const CPath& modulePath) override;

 private:
  // Stops the script and its threads, then leaves through the label "Skip" when the script has one.
  void Skip();

  bool skippable_ = false;
  bool fastForward_ = false;
};
