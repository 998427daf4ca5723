#pragma once

#include <cstdint>
#include <string>

#include "15-game/screens/CScreen.h"

// The first screen of the game, and the one a finished play returns to: the opening (logo, demo, long title),
// then the title menu. The script draws everything and raises the menu's events; the screen sequences the labels,
// lets the player skip the opening only once the menu has been reached in this or an earlier run, and carries out
// the menu's choices.
class CTitleScreen : public CScreen {
 public:
  static constexpr std::int32_t kLogo = 101;
  static constexpr std::int32_t kDemo = 102;
  static constexpr std::int32_t kTitle = 103;
  static constexpr std::int32_t kMenu = 104;
  static constexpr std::int32_t kNewGame = 105;
  static constexpr std::int32_t kLoad = 106;
  static constexpr std::int32_t kGallery = 107;
  static constexpr std::int32_t kConfig = 108;
  static constexpr std::int32_t kExit = 109;

  // Without the logo the screen opens on the short title.
  explicit CTitleScreen(bool startWithLogo);
  // Ends the screen (its decor names and its stage) before the base goes.
  ~CTitleScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  // The opening runs 32 times faster while Ctrl is held; each part moves on when its label has ended.
  void Update(std::uint32_t ms) override;
  void OnEvent(const CScriptCommand& event) override;
  // Back from the save/load or config screen: "Load" goes to the game flow, anything else back to the menu.
  void AfterReturn(CScene& leaving, const std::string& argument) override;
  // The opening's skip input: buttons, whole wheel notches and keys other than Ctrl raise "Next".
  int PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                  platform::LPARAM lParam) override;
  std::int32_t OnEnterState(std::int32_t state) override;

  bool IsSkipAllowed() const { return skipAllowed_; }

 private:
  bool IsOpening() const;
  bool MaySkip() const;
  void ChangeAfterStop(std::int32_t state, const char* label);
  void StartNewGame();

  bool startWithLogo_;
  bool skipAllowed_ = false;
  // Set while activation enters the first state, which runs its own label.
  bool activating_ = false;
};
