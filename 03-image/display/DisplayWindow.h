#pragma once

#include "01-platform/WindowHandle.h"
#include "02-base/math/CRect.h"

class CPixelBuffer;

// What the display needs of the window it presents into (the main window implements it).
class CDisplayWindow {
 public:
  virtual platform::WindowHandle GetHWND() const = 0;
  // Set while the display changes the mode: the window then ignores its own moves and sizes.
  virtual void SetModeSwitch(bool switching) = 0;
  // The logical picture's size (the back buffer's).
  virtual int GetLogicalWidth() const = 0;
  virtual int GetLogicalHeight() const = 0;
  // The window's display mode now (1 window, 2 full screen, 3 virtual full screen).
  virtual int GetDisplayModeOfWindow() const = 0;
  virtual bool IsMinimized() const = 0;
  // The output size and offset in the client area.
  virtual void GetOutputRect(int& width, int& height, int& offsetX, int& offsetY) const = 0;
  // Restyles and places the window for the mode.
  virtual void SetDisplayMode(int mode, int width, int height) = 0;
  // Remembers the window's position for the return to windowed mode.
  virtual void SaveWindowPosition() = 0;
  // Copies a rectangle of the source to (x, y) of the picture, scaled as the mode asks.
  virtual void PresentRect(int x, int y, int width, int height, const CPixelBuffer& source, int sourceX,
                           int sourceY) = 0;
  // Copies the whole source, limited to the clip rectangle when one is given.
  virtual void Present(const CRect* clip, const CPixelBuffer& source) = 0;

 protected:
  CDisplayWindow() = default;
  ~CDisplayWindow() = default;
};
