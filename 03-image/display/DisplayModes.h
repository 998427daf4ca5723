#pragma once

#include <vector>

// The display-mode services of the display device: the screen depth, the device's lifetime and its modes.

// Bits per pixel of the desktop: measured, and when 0 measured once more after a second; stored and returned.
int DetectScreenDepth();
// The stored depth, -1 until first detected.
int GetScreenDepth();

// While at least one holder exists the display device is open (the window system's video output).
class CDirectDrawHolder {
 public:
  CDirectDrawHolder();
  virtual ~CDirectDrawHolder();
  CDirectDrawHolder(const CDirectDrawHolder&) = delete;
  CDirectDrawHolder& operator=(const CDirectDrawHolder&) = delete;
};

bool IsDirectDrawAvailable();

// A display mode with its pixel format (16 bits: 5-6-5 masks; 24 and 32 bits: 8-8-8).
struct CDisplayModeInfo {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  int bitCount = 0;
  unsigned redMask = 0;
  unsigned greenMask = 0;
  unsigned blueMask = 0;
};

// True when the device offers width x height at that depth.
bool IsDisplayModeSupported(int width, int height, int depth);
// Clears the list and appends every mode the device offers, in its order. 0, or 1 without a display device.
int EnumerateDisplayModes(std::vector<CDisplayModeInfo>& list);
