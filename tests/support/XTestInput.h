#pragma once

#include <chrono>
#include <memory>
#include <string_view>

// Real input and window look-ups on the X server, through a connection of the test's own: input made with the
// server's test extension (XTest) reaches the windows as a device's does, through the server's focus and pointer
// rules. libX11 and libXtst are loaded at run time, as no test program links an X library; IsOpen is false without
// them or without a display. One object serves one thread at a time.
class XTestInput {
 public:
  using WindowId = unsigned long;
  // Key symbols used by the tests (X's own values); a letter's is its lower-case character.
  enum : unsigned long { kEscape = 0xFF1B, kReturn = 0xFF0D, kAltLeft = 0xFFE9, kSpace = 0x20 };
  enum : int { kLeftButton = 1, kMiddleButton = 2, kRightButton = 3, kWheelUp = 4, kWheelDown = 5 };

  XTestInput();
  ~XTestInput();
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  bool IsOpen() const { return display_ != nullptr; }
  // A mapped top-level window whose title (UTF-8) is that; 0 when there is none.
  WindowId FindWindow(std::string_view title);
  // The same, asked again until it exists or the time is over.
  WindowId WaitForWindow(std::string_view title, std::chrono::milliseconds timeout);
  // Gives the window the keyboard focus, as a window manager does for the window a player picks.
  void Focus(WindowId window);
  // The pointer goes there (screen pixels) as a device moves it.
  void MoveTo(int x, int y);
  // Jumps the pointer there, as a remote desktop or a script does: no device motion reports it.
  void Warp(int x, int y);
  void Button(int button, bool down);
  void Click(int button);
  // A key by its key symbol.
  void Key(unsigned long keySymbol, bool down);
  void Tap(unsigned long keySymbol);
  // Waits until the server has taken everything sent.
  void Sync();

 private:
  struct Calls;
  std::unique_ptr<Calls> calls_;
  void* display_ = nullptr;
};
