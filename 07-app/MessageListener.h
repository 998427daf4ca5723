#pragma once

#include <cstdint>

#include "01-platform/WindowMessages.h"

// Anything that wants the main window's messages: offered each message in turn, it returns non-zero to consume it
// (the window procedure then returns that value).
class CMessageListener {
 public:
  virtual int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                            platform::LPARAM lParam) = 0;

 protected:
  CMessageListener() = default;
  CMessageListener(const CMessageListener&) = default;
  CMessageListener& operator=(const CMessageListener&) = default;
  ~CMessageListener() = default;
};
