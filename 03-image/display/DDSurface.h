#pragma once

#include <cstdint>
#include <memory>

#include "02-base/math/CRect.h"

class CPixelBuffer;

// An off-screen surface through which the movie player receives its frames: a heap pixel buffer of 32-bit pixels.
// Its "device context" is the buffer itself, handed out by GetDC and given back by ReleaseDC; it must be given
// back before the surface is released.
class CDDSurface {
 public:
  CDDSurface();
  virtual ~CDDSurface();
  CDDSurface(const CDDSurface&) = delete;
  CDDSurface& operator=(const CDDSurface&) = delete;

  // Releases, then makes a width x height surface filled with black. 0; failures are fatal.
  int Create(int width, int height, bool systemMemory);
  void Release();
  // Fills the rectangle (null: the whole surface) with a COLORREF (0x00BBGGRR): 0 done, 100 without a surface,
  // 1 for a rectangle outside the surface.
  int Fill(const CRect* rect, std::uint32_t colorRef);
  // The surface's pixels for drawing, or null without a surface. A second GetDC before ReleaseDC is fatal.
  CPixelBuffer* GetDC();
  void ReleaseDC();
  // Copies the surface into the top-left of a GDI-backed buffer: 0 done, 1 when the buffer cannot take it,
  // 2 without a surface.
  int CopyToBuffer(CPixelBuffer& buffer);
  // The surface's pixel value for a COLORREF; CLR_INVALID (0xFFFFFFFF) gives the first pixel's value as it is.
  std::uint32_t ColorToSurfaceValue(std::uint32_t colorRef);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  std::unique_ptr<CPixelBuffer> surface_;
  int width_ = 0;
  int height_ = 0;
  CPixelBuffer* heldDC_ = nullptr;
};
