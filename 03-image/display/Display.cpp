/*
 * Switches the display mode and keeps the back buffer that frames are drawn into. SetDisplayMode
 * brackets ApplyMode with the window's mode-switch flag, and ApplyMode records the desktop,
 * switches the system, replaces the buffer, lets the window restyle itself and finally puts the
 * cursor back. The buffer keeps the logical size given at construction, whatever the mode's size,
 * and the window does the scaling when presenting. No buffer exists until the first mode change,
 * so both present calls do nothing before it.
 */
#include "03-image/display/Display.h"

#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/DisplayWindow.h"

namespace {

// Source id of the display code in support codes.
constexpr int kDisplaySourceId = 10110;

// The display constructed last; an older one that dies later leaves this pointer alone.
CDisplay* gCurrentDisplay = nullptr;

// The scaled part of the cursor's move to the same relative place: 0 when the old extent was empty.
int Rescale(int offset, int newExtent, int oldExtent) {
  // The product is taken in 64 bits to avoid overflow before the division. An offset of 100 in an
  // extent of 640 becomes 200 in one of 1280.
  return oldExtent != 0 ? static_cast<int>(static_cast<long long>(offset) * newExtent / oldExtent) : 0;
}

}  // namespace

CDisplay* GetCurrentDisplay() { return gCurrentDisplay; }

CDisplay::CDisplay(CDisplayWindow* window, int width, int height) : width_(width), height_(height) {
  if (window != nullptr) {
    hasWindow_ = true;
    window_ = window;
    hwnd_ = window->GetHWND();
  }
  gCurrentDisplay = this;
}

CDisplay::~CDisplay() {
  if (hasWindow_) {
    try {
      // Calls into the window, so the window must outlive the display. holder_ is destroyed only
      // after this body, so this display still counts as a device holder here.
      SetDisplayMode(kWindowed, 0, 0, 0);
    } catch (const CException&) {
      // The fatal box has been shown; a destructor must not throw.
    }
  }
  backBuffer_.reset();
  if (gCurrentDisplay == this) {
    gCurrentDisplay = nullptr;
  }
}

int CDisplay::SetDisplayMode(int type, int width, int height, int depth) {
  if (!IsDirectDrawAvailable()) {
    return 1;
  }
  modeChangePending_ = true;
  if (window_ != nullptr) {
    window_->SetModeSwitch(true);
  }
  ApplyMode(type, width, height, depth);
  if (!IsDirectDrawAvailable()) {
    return 2;
  }
  if (window_ != nullptr) {
    window_->SetModeSwitch(false);
  }
  // ApplyMode clears the flag on each path that completes the switch, so a flag still set means
  // the change was not carried through.
  if (modeChangePending_) {
    RaiseInternalError(kDisplaySourceId, 334);
  }
  DetectScreenDepth();
  return 0;
}

void CDisplay::ApplyMode(int type, int width, int height, int depth) {
  if (!modeChangePending_ || !IsDirectDrawAvailable()) {
    return;
  }
  platform::WindowSystem& system = platform::GetWindowSystem();
  const bool goingFull = type == kFullScreen || type == kDesktopFullScreen;
  // The desktop is measured only on the way out of windowed mode; going from one full-screen kind
  // to the other keeps the stored values, since the screen may then have the mode's size instead
  // of the desktop's.
  if (!fullScreen_ && goingFull) {
    DetectScreenDepth();
    const platform::ScreenSize desktop = system.GetScreenSize();
    desktopWidth_ = desktop.width;
    desktopHeight_ = desktop.height;
    desktopDepth_ = GetScreenDepth() != -1 ? GetScreenDepth() : DetectScreenDepth();
  }
  if (type == kDesktopFullScreen) {
    width = desktopWidth_;
    height = desktopHeight_;
    depth = desktopDepth_;
    fullScreen_ = true;
  } else {
    fullScreen_ = goingFull;
  }
  displayWidth_ = width;
  displayHeight_ = height;
  displayDepth_ = depth;

  // The cursor keeps its place relative to the picture.
  platform::ScreenPoint cursor{};
  int oldWidth = 0, oldHeight = 0, oldLeft = 0, oldTop = 0;
  if (window_ != nullptr) {
    // The cursor and the old output rectangle must be read before the system and the window
    // switch, as both are needed in the old layout's terms.
    cursor = system.ScreenToClient(hwnd_, system.GetCursorPos());
    window_->GetOutputRect(oldWidth, oldHeight, oldLeft, oldTop);
    // Saved only from a visible windowed state, so that a full-screen or minimized placement does
    // not replace the position to return to.
    if (window_->GetDisplayModeOfWindow() == kWindowed && !window_->IsMinimized()) {
      window_->SaveWindowPosition();
    }
  }

  if (hwnd_ != nullptr) {
    if (type == kFullScreen) {
      if (!system.EnterFullScreen(hwnd_, width, height, depth)) {
        RaiseFatalError(platform::Utf8ToCp932("DirectDrawのディスプレイモードの設定に失敗しました"), kDisplaySourceId,
                        258, 0, "DirectDraw Error");
      }
    } else if (type == kDesktopFullScreen) {
      if (!system.EnterDesktopFullScreen(hwnd_)) {
        RaiseFatalError(platform::Utf8ToCp932("DirectDrawのディスプレイモードの設定に失敗しました"), kDisplaySourceId,
                        258, 0, "DirectDraw Error");
      }
    } else if (!system.LeaveFullScreen(hwnd_)) {
      RaiseFatalError(platform::Utf8ToCp932("DirectDrawのディスプレイモードの修復に失敗しました"), kDisplaySourceId,
                      277, 0, "DirectDraw Error");
    }
  }

  // The frame is lost with the old buffer; the next frame redraws it.
  backBuffer_.reset();
  auto buffer = std::make_unique<CPixelBuffer>();
  buffer->SetGdiBacked(true);
  // Uses the logical width_ and height_, not the requested mode's, which is why the destructor can
  // pass zeros.
  if (width_ <= 0 || height_ <= 0 || buffer->CreateFilled(width_, height_, 0) != CPixelBuffer::kCreateOk) {
    RaiseInternalError(kDisplaySourceId, 113);
  }
  backBuffer_ = std::move(buffer);
  // Raised only once the new buffer is in place, so holders of the old pointer can tell that it
  // changed.
  ++backBufferGeneration_;

  if (window_ == nullptr) {
    modeChangePending_ = false;
    return;
  }
  window_->SetDisplayMode(type, displayWidth_, displayHeight_);
  int newWidth = 0, newHeight = 0, newLeft = 0, newTop = 0;
  window_->GetOutputRect(newWidth, newHeight, newLeft, newTop);
  if (window_->IsMinimized()) {
    modeChangePending_ = false;
    return;
  }
  // Offsets are taken from the picture's corner, not the client area's. With the old picture 640
  // wide at left 10 and the new one 1280 wide at left 0, a cursor at 330 gives 320 x 1280 / 640 +
  // 0 = 640.
  platform::ScreenPoint moved{Rescale(cursor.x - oldLeft, newWidth, oldWidth) + newLeft,
                              Rescale(cursor.y - oldTop, newHeight, oldHeight) + newTop};
  if (window_->GetDisplayModeOfWindow() == kWindowed) {
    // SetCursorPos is given screen coordinates; in the full-screen modes the client position is
    // used as the screen position unchanged.
    moved = system.ClientToScreen(hwnd_, moved);
  }
  system.SetCursorPos(moved.x, moved.y);
  modeChangePending_ = false;
}

void CDisplay::Present(const CRect* rect) {
  if (backBuffer_ == nullptr || window_ == nullptr) {
    return;
  }
  window_->Present(rect, *backBuffer_);
}

void CDisplay::PresentRect(const CRect* rect) {
  if (backBuffer_ == nullptr || window_ == nullptr) {
    return;
  }
  CRect r{0, 0, window_->GetLogicalWidth(), window_->GetLogicalHeight()};
  if (rect != nullptr) {
    CRect::Intersect(r, *rect, r);
  }
  // The same corner serves as target and source, so the part lands at its own place in the
  // picture.
  window_->PresentRect(r.left, r.top, r.right - r.left, r.bottom - r.top, *backBuffer_, r.left, r.top);
}
