#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "15-game/screens/CScreen.h"

class CPixelBuffer;
class CSlider;

// The history of the adventure text over the picture of the screen that opened it: one long static text of the
// play's back-log entries, placed at the rectangles the store measured, scrolled in steps of 27 pixels by the
// script's slider and buttons, the wheel and the keys. Spoken entries with a voice get a replay button the first
// time the cursor touches them.
class CBackLogScreen : public CScreen {
 public:
  static constexpr std::int32_t kStarting = 100;
  static constexpr std::int32_t kShown = 101;
  static constexpr std::int32_t kLeaving = 102;
  // Pixels per scroll position.
  static constexpr std::int32_t kStep = 27;

  // The snapshot may be null: the backdrop is then black.
  explicit CBackLogScreen(std::unique_ptr<CPixelBuffer> snapshot);
  ~CBackLogScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  // The backdrop, the log text and the scroll set-up, opened at the end of the log; then "Enter".
  void Activate(CSceneManager& manager) override;
  // While Ctrl is held, time runs 32 times faster.
  void Update(std::uint32_t ms) override;
  void OnEvent(const CScriptCommand& event) override;
  int PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                  platform::LPARAM lParam) override;
  int PostDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                   platform::LPARAM lParam) override;
  std::int32_t OnEnterState(std::int32_t state) override;

  bool IsScrollable() const { return scrollable_; }
  std::int32_t GetTotalHeight() const { return totalHeight_; }
  std::int32_t GetLastPosition() const { return lastPosition_; }
  std::int32_t GetPosition() const { return position_; }

 private:
  void BuildLogText();
  void SetUpScrolling();
  void ScrollTo(std::int32_t position, bool immediate);
  void SyncSlider();
  bool AtEnd() const { return position_ == lastPosition_; }
  CSlider* FindSlider();
  void Request(const std::string& path, const char* request);
  void PressExit();
  int OnKey(std::uint32_t message, platform::WPARAM key);
  void OnTextFocus(std::int32_t index);
  void OnPlayVoice(std::int32_t index);

  std::unique_ptr<CPixelBuffer> snapshot_;
  bool scrollable_ = false;
  std::int32_t totalHeight_ = 0;
  std::int32_t lastPosition_ = 0;
  std::int32_t position_ = 0;
};
