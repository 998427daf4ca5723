#pragma once

#include <vector>

#include "07-app/MessageListener.h"

// Turns the system's key messages into the program's key pressed, repeated and released messages, sent to the
// window of the message. Every key is tracked on its own, so that each press the program was told of is paired with
// a release of that same key: a key that goes down while others are held is a press of its own, the auto-repeat of
// a held key is a repeat of that key, and a held key is released when it goes up or, with every other key still
// held, when the program loses the focus (the keys' releases then go to some other program).
class CKeyListener : public CMessageListener {
 public:
  CKeyListener() = default;
  virtual ~CKeyListener() = default;

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  // The keys whose press was sent and whose release was not yet, in the order they went down.
  const std::vector<int>& GetHeldKeys() const { return held_; }

 private:
  platform::LRESULT Press(platform::WindowHandle window, int virtualKey);
  void Release(platform::WindowHandle window, int virtualKey);
  void ReleaseAll(platform::WindowHandle window);

  std::vector<int> held_;
};
