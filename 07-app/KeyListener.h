#pragma once

#include "07-app/MessageListener.h"

// Turns the system's key messages into the program's key pressed, repeated and released messages, sent to the
// window of the message, and releases a held key when the program loses the focus. Only one key is tracked: a
// second key pressed while one is held is a repeat, and releasing either ends the held state.
class CKeyListener : public CMessageListener {
 public:
  CKeyListener() = default;
  virtual ~CKeyListener() = default;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  bool IsKeyDown() const { return keyDown_; }

 private:
  platform::LRESULT Press(platform::WindowHandle window, int virtualKey);
  void Release(platform::WindowHandle window, int virtualKey);

  bool keyDown_ = false;
  int heldKey_ = 0;
};
