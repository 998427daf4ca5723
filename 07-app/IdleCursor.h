#pragma once

#include <cstdint>

#include "07-app/MessageListener.h"

// Hides the mouse cursor after 3 seconds without mouse activity inside the main window (while "IsHideCursor" is
// set) and shows it again on the next mouse activity or when the program loses the focus. The listener never
// consumes a message.
class CIdleCursor : public CMessageListener {
 public:
  static constexpr std::uint32_t kHideAfterMs = 3000;

  CIdleCursor() = default;
  virtual ~CIdleCursor() = default;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;
  // Shows the cursor again when this object hid it; the idle time starts over.
  void Reset();

  std::uint32_t GetIdleTime() const { return idleTime_; }
  bool IsHidden() const { return hidden_; }
  bool IsMiddleButtonDown() const { return middleDown_; }
  bool IsRightButtonDown() const { return rightDown_; }

 private:
  friend void HideIdleCursor(CIdleCursor& idle, std::uint32_t elapsedMs);

  std::uint32_t idleTime_ = 0;
  bool hidden_ = false;
  bool leftDown_ = false;
  bool middleDown_ = false;
  bool rightDown_ = false;
};

// Run by the main loop every pass with the elapsed milliseconds: counts idle time while the cursor rests inside
// the main window and hides the cursor when it reaches 3000 ms.
void HideIdleCursor(CIdleCursor& idle, std::uint32_t elapsedMs);
