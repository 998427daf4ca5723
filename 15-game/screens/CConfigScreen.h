#pragma once

#include <cstdint>
#include <memory>

#include "15-game/screens/CScreen.h"

class CPixelBuffer;

// The in-game settings screen over the picture of the screen that opened it. Its script shows and changes the
// settings; the screen adds the backdrop, the voice detail menu and the confirmation before resetting the settings,
// and the ways out.
class CConfigScreen : public CScreen {
 public:
  static constexpr std::int32_t kStarting = 100;
  static constexpr std::int32_t kShown = 101;
  static constexpr std::int32_t kLeaving = 102;
  static constexpr std::int32_t kVoiceMenu = 103;
  static constexpr std::int32_t kResetCaution = 104;

  // The snapshot may be null: the backdrop is then white.
  explicit CConfigScreen(std::unique_ptr<CPixelBuffer> snapshot);
  ~CConfigScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  // While Ctrl is held, every state runs 32 times faster.
  void Update(std::uint32_t ms) override;
  void OnEvent(const CScriptCommand& event) override;
  int PostDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                   platform::LPARAM lParam) override;
  std::int32_t OnEnterState(std::int32_t state) override;

 private:
  // Presses the way out of the current state; false in a state without one.
  bool PressWayOut();

  std::unique_ptr<CPixelBuffer> snapshot_;
};
