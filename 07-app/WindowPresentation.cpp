/*
 * Brings a changed rectangle of the picture onto the window. PresentRect first offers it to the
 * window system's own scaling; if that declines, it copies the pixels directly or stretches them
 * through scaleBuffer_. That buffer exists only while the target size differs from the logical
 * size, and ResizeScaleBuffer, shared with the mode and resize code, keeps this so.
 */
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/PresentScaler.h"
#include "07-app/Window.h"
#include "07-app/config/SystemConfig.h"

using namespace platform;

// Returns 1 when the buffer was rebuilt, whose old contents are then gone, and 0 when nothing
// needs redrawing for it.
int CWindow::ResizeScaleBuffer(int width, int height) {
  if (width == logicalWidth_ && height == logicalHeight_) {
    scaleBuffer_.reset();
    return 0;
  }
  if (scaleBuffer_ != nullptr && scaleBuffer_->GetWidth() == width && scaleBuffer_->GetHeight() == height) {
    return 0;
  }
  if (scaleBuffer_ == nullptr) {
    scaleBuffer_ = std::make_unique<CPixelBuffer>();
  }
  scaleBuffer_->Destroy();
  scaleBuffer_->SetGdiBacked(true);
  // An empty size leaves the object without pixels, so users test IsCreated() and not just the
  // pointer.
  if (width > 0 && height > 0) {
    scaleBuffer_->Create(width, height);
  }
  return 1;
}

void CWindow::FillScaleBufferBlack() {
  if (scaleBuffer_ != nullptr && scaleBuffer_->IsCreated()) {
    FillRectUnclipped(nullptr, 0xFF000000u, *scaleBuffer_);
  }
}

void CWindow::BlitToWindow(const CPixelBuffer& source, const CRect& sourceRect, int x, int y) {
  CRect r;
  // What the clip cuts off at the left or top also shifts the target: a source rectangle from -10
  // drawn at x 50 starts with source column 0 at 60.
  if (!CRect::Intersect(sourceRect, source.GetBounds(), r)) {
    return;
  }
  PixelBlock block;
  block.pixels = source.Row(r.top) + r.left;
  block.width = r.right - r.left;
  block.height = r.bottom - r.top;
  // The block is a part of the source's rows, so the step from row to row is the source's width,
  // not the block's.
  block.pitch = source.GetWidth();
  System().PresentPixels(hwnd_, x + (r.left - sourceRect.left), y + (r.top - sourceRect.top), block);
}

// An empty or missing source still reaches PresentPicture, with a block that holds no pixels.
// False sends PresentRect on to the software path.
bool CWindow::PresentThroughRenderer(const CPixelBuffer& source, const CRect& sourceRect, int x, int y) {
  CRect r;
  if (!source.IsCreated() || !CRect::Intersect(sourceRect, source.GetBounds(), r)) {
    r = CRect{};
  }
  PixelBlock block;
  if (r.right > r.left && r.bottom > r.top) {
    block.pixels = source.Row(r.top) + r.left;
    block.width = r.right - r.left;
    block.height = r.bottom - r.top;
    block.pitch = source.GetWidth();
  }
  return System().PresentPicture(hwnd_, logicalWidth_, logicalHeight_, x + (r.left - sourceRect.left),
                                 y + (r.top - sourceRect.top), block, OutputRectInClient(),
                                 GetSystemConfig().IsSmoothScreen);
}

void CWindow::FitScaleBufferToClient() {
  if (currentDisplayMode_ == kDisplayModeFullScreen || modeSwitch_ || minimized_) {
    return;
  }
  const ScreenSize client = GetClientSize();
  if (client.width > 0 && client.height > 0 && ResizeScaleBuffer(client.width, client.height) != 0 &&
      currentDisplayMode_ == kDisplayModeVirtualFullScreen) {
    // Only a rebuilt buffer is blackened; an existing one keeps its borders and picture.
    FillScaleBufferBlack();
  }
}

void CWindow::PresentRect(int x, int y, int width, int height, const CPixelBuffer& source, int sourceX, int sourceY) {
  const CRect sourceRect{sourceX, sourceY, sourceX + width, sourceY + height};
  // The picture follows the client area the window really has, whatever size was asked for.
  FollowClientSize();
  if (PresentThroughRenderer(source, sourceRect, x, y)) {
    scaleBuffer_.reset();  // the window system scales: no software scaling in between
    return;
  }
  const int band = menuBandShown_ ? menuBarHeight_ : 0;
  if (currentDisplayMode_ == kDisplayModeFullScreen) {
    BlitToWindow(source, sourceRect, x, y - band);
    return;
  }
  FitScaleBufferToClient();
  const bool virtualMode = currentDisplayMode_ == kDisplayModeVirtualFullScreen;
  const bool scaled = scaleBuffer_ != nullptr && scaleBuffer_->IsCreated();
  if (!scaled) {
    // Windowed at the logical size, or a virtual full screen whose desktop has the picture's size.
    BlitToWindow(source, sourceRect, virtualMode ? x + outputX_ : x, virtualMode ? y + outputY_ - band : y);
    return;
  }
  // The factors below divide by the source's size, so it must have one.
  if (!source.IsCreated()) {
    return;
  }
  // The output rectangle inside the scale buffer: the placed picture in the virtual full screen, the whole
  // buffer in a window.
  const CRectF output =
      virtualMode ? CRectF{static_cast<double>(outputX_), static_cast<double>(outputY_),
                           static_cast<double>(outputX_ + outputWidth_), static_cast<double>(outputY_ + outputHeight_)}
                  : CRectF{0.0, 0.0, static_cast<double>(scaleBuffer_->GetWidth()),
                           static_cast<double>(scaleBuffer_->GetHeight())};
  const double fx = (output.right - output.left) / source.GetWidth();
  const double fy = (output.bottom - output.top) / source.GetHeight();
  // Interpolation reaches half a source pixel beyond the changed rectangle.
  const bool smooth = GetSystemConfig().IsSmoothScreen;
  const double margin = smooth ? 0.5 : 0.0;
  // A source 800 wide on an output of 1200 gives fx 1.5. A change at x 10, 20 wide, then covers
  // 14.25 to 45.75 when smooth and 15 to 45 when not.
  CRectF changed{(x - margin) * fx, (y - margin) * fy, (x + width + margin) * fx, (y + height + margin) * fy};
  if (virtualMode) {
    // The scaled rectangle counts from the output's corner; the buffer counts from its own.
    changed.Offset(outputX_, outputY_);
  }
  const CRect touched = changed.ToOuterRect();
  StretchForPresentation(*scaleBuffer_, output, source, touched, smooth);
  BlitToWindow(*scaleBuffer_, touched, touched.left, touched.top - (virtualMode ? band : 0));
}

// A null clip presents the whole source; a clip that misses it presents nothing. Source and target
// coordinates are the same.
void CWindow::Present(const CRect* clip, const CPixelBuffer& source) {
  CRect r = source.GetBounds();
  if (clip != nullptr && !CRect::Intersect(r, *clip, r)) {
    return;
  }
  PresentRect(r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top);
}
