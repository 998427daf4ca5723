#pragma once

#include <cstdint>
#include <memory>

#include "01-platform/WindowHandle.h"
#include "02-base/math/CRect.h"
#include "03-image/display/DisplayModes.h"

class CDisplayWindow;
class CPixelBuffer;

// The presenter of the back buffer: it owns the logical-size picture every frame is drawn into, switches the
// display between windowed, exclusive full-screen and desktop full-screen modes, and hands the picture to its
// window for presentation. The current display is published while it exists.
class CDisplay {
 public:
  // Display mode kinds.
  enum : int { kWindowed = 1, kFullScreen = 2, kDesktopFullScreen = 3 };

  CDisplay(CDisplayWindow* window, int width, int height);
  virtual ~CDisplay();
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  // 0 done, 1 without a display device, 2 when the device was gone at the end. A mode the device refuses is fatal.
  // Kind 3 takes the desktop's size and depth whatever is passed. Each change makes a new (black) back buffer.
  int SetDisplayMode(int type, int width, int height, int depth);

  // The window's scaled presentation of the back buffer (the clip part, or all).
  void Present(const CRect* rect);
  // The window's presentation of one rectangle of the back buffer (null: the whole logical screen).
  void PresentRect(const CRect* rect);

  CPixelBuffer* GetBackBuffer() { return backBuffer_.get(); }
  // Counts the back buffers made: it changes with every new one, which may well take the old one's address.
  std::uint64_t GetBackBufferGeneration() const { return backBufferGeneration_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsFullScreen() const { return fullScreen_; }
  int GetDisplayWidth() const { return displayWidth_; }
  int GetDisplayDepth() const { return displayDepth_; }
  int GetDesktopWidth() const { return desktopWidth_; }
  int GetDesktopDepth() const { return desktopDepth_; }

 private:
  void ApplyMode(int type, int width, int height, int depth);

  CDirectDrawHolder holder_;
  std::unique_ptr<CPixelBuffer> backBuffer_;
  std::uint64_t backBufferGeneration_ = 0;
  bool hasWindow_ = false;
  CDisplayWindow* window_ = nullptr;
  platform::WindowHandle hwnd_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool modeChangePending_ = false;
  bool fullScreen_ = false;
  int displayWidth_ = 0;
  int displayHeight_ = 0;
  int displayDepth_ = 0;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;
  int desktopDepth_ = 0;
};

// The current display, or null.
CDisplay* GetCurrentDisplay();
