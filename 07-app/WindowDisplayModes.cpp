/*
 * Moves the window between a framed window, a full screen of a given size and a virtual full
 * screen that scales the picture to the desktop. SetDisplayMode stores the new mode first, since
 * the helpers it calls choose their geometry by it, then sets style, place and scale buffer. The
 * output fields it leaves feed GetOutputRect, OutputRectInClient and GetOutputTransform, which
 * answer from the live client area in window mode. Corner and client size are kept apart from the
 * live window, so that full screen, minimising or a maximise by the desktop does not replace the
 * place to come back to.
 */
#include <algorithm>

#include "07-app/ScreenPlacement.h"
#include "07-app/Window.h"

using namespace platform;

int CWindow::currentDisplayMode_ = kDisplayModeWindow;

namespace {

bool IsFullScreenMode(int mode) { return mode == kDisplayModeFullScreen || mode == kDisplayModeVirtualFullScreen; }

constexpr std::uint32_t kFullScreenStyle = WS_POPUP | WS_SYSMENU;

}  // namespace

void CWindow::SetDisplayMode(int mode, int width, int height) {
  // An unknown mode number falls back to the window mode.
  if (mode != kDisplayModeFullScreen && mode != kDisplayModeVirtualFullScreen) {
    mode = kDisplayModeWindow;
  }
  // Full screen counts as unchanged only with the same size: going from 800 x 600 to 1024 x 768
  // runs the switch again. The other two modes compare the mode alone, so their width and height
  // arguments have no effect.
  if (mode == kDisplayModeFullScreen
          ? currentDisplayMode_ == kDisplayModeFullScreen && screenWidth_ == width && screenHeight_ == height
          : mode == currentDisplayMode_) {
    return;
  }
  WindowSystem& system = System();
  currentDisplayMode_ = mode;
  maximisedByDesktop_ = false;
  if (mode == kDisplayModeFullScreen) {
    screenWidth_ = outputWidth_ = width;
    screenHeight_ = outputHeight_ = height;
    outputX_ = outputY_ = 0;
    menuBandShown_ = false;
    // A minimised window is restored before it gets its new style and place.
    if (IsIconic()) {
      system.ShowWindow(hwnd_, SW_RESTORE);
    }
    menuBarHeight_ = MeasureMenuBarHeight(width, height, kFullScreenStyle);
    system.SetStyle(hwnd_, kFullScreenStyle);
    // The window starts a menu bar's height above the screen and is taller by as much, so the
    // client area begins at the screen's top edge. With a bar of 0, an 800 x 600 mode gives place
    // 0, 0 and size 800 x 600.
    system.SetWindowPos(hwnd_, ZOrder::Topmost, 0, -menuBarHeight_, width, height + menuBarHeight_, SWP_FRAMECHANGED);
    // This mode shows the picture at scale 1, so a buffer left from another mode is dropped.
    scaleBuffer_.reset();
  } else if (mode == kDisplayModeVirtualFullScreen) {
    const ScreenSize screen = system.GetScreenSize();
    screenWidth_ = screen.width;
    screenHeight_ = screen.height;
    menuBandShown_ = false;
    menuBarHeight_ = MeasureMenuBarHeight(screenWidth_, screenHeight_, kFullScreenStyle);
    system.SetStyle(hwnd_, kFullScreenStyle);
    system.SetWindowPos(hwnd_, ZOrder::Topmost, 0, -menuBarHeight_, screenWidth_, screenHeight_ + menuBarHeight_,
                        SWP_FRAMECHANGED);
    // Runs after SetWindowPos because the output is placed in the client area the window has by
    // then.
    PlaceVirtualOutput();
    ResizeScaleBuffer(screenWidth_, screenHeight_);
    // The output may cover less than the buffer; the black stays as the border around it.
    FillScaleBufferBlack();
  } else {
    system.ShowWindow(hwnd_, SW_HIDE);
    // Must come before ComputeWindowRect, which reads the client size that this may reduce.
    FitClientSizeToWorkArea();
    const ScreenRect outer = ComputeWindowRect();
    // The saved corner is the frame's, so the clamp needs the framed size and not the bare client
    // size.
    const ScreenSize room = FramedSize(outer);
    const ScreenPoint at =
        ClampWindowPosition(ScreenPoint{savedX_, savedY_}, room.width, room.height, system.GetScreenSize());
    MoveFrameCornerTo(at, outer.Width(), outer.Height(), ZOrder::NoTopmost, 0);
    system.SetStyle(hwnd_, params_.style);
    // Moves and sizes nothing; SWP_FRAMECHANGED makes the style set just before take effect on the
    // frame.
    system.SetWindowPos(hwnd_, ZOrder::Keep, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    ResizeScaleBuffer(params_.clientWidth, params_.clientHeight);
  }
  system.SetMenu(hwnd_, system.GetMenu(hwnd_));
  system.ShowWindow(hwnd_, SW_SHOW);
  system.SetFocus(hwnd_);
  // Comes last, as the entries depend on the mode and on whether the window is still minimised.
  UpdateSystemMenu();
}

// The client area wins over the stored screen size, which stands in while there is no window or
// its client area is empty.
ScreenRect CWindow::VirtualScreenRect() const {
  const ScreenSize client = hwnd_ != nullptr ? GetClientSize() : ScreenSize{};
  if (client.width > 0 && client.height > 0) {
    return ScreenRect{0, 0, client.width, client.height};
  }
  return ScreenRect{0, 0, screenWidth_, screenHeight_};
}

void CWindow::PlaceVirtualOutput() {
  // Position and size become edges: 640 x 480 at 100, 50 gives right 740 and bottom 530.
  const ScreenRect custom{virtualX_, virtualY_, virtualX_ + virtualWidth_, virtualY_ + virtualHeight_};
  // Remembers the area this placement was made for; FollowClientSize compares against it to see
  // whether a new one is due.
  virtualPlacedIn_ = VirtualScreenRect();
  const ScreenRect out = ComputeVirtualOutput(virtualKind_, virtualPlacedIn_, logicalWidth_, logicalHeight_, custom);
  outputX_ = out.left;
  outputY_ = out.top;
  outputWidth_ = out.Width();
  outputHeight_ = out.Height();
}

// Like the two setters below, stores the value in any mode but recomputes only on a change.
// Outside the virtual full screen RecomputeScaledOutput does nothing, and the next switch to that
// mode picks the value up through PlaceVirtualOutput.
void CWindow::SetFullVirtualMode(int kind) {
  if (kind != virtualKind_) {
    virtualKind_ = kind;
    RecomputeScaledOutput();
  }
}

void CWindow::SetFullVirtualPos(int x, int y) {
  if (x != virtualX_ || y != virtualY_) {
    virtualX_ = x;
    virtualY_ = y;
    RecomputeScaledOutput();
  }
}

void CWindow::SetFullVirtualSize(int width, int height) {
  if (width != virtualWidth_ || height != virtualHeight_) {
    virtualWidth_ = width;
    virtualHeight_ = height;
    RecomputeScaledOutput();
  }
}

// PresentRect calls this before it draws, so an unchanged client area has to return without an
// invalidate; otherwise each present would ask for another paint.
void CWindow::FollowClientSize() {
  if (currentDisplayMode_ != kDisplayModeVirtualFullScreen || modeSwitch_ || minimized_ ||
      VirtualScreenRect() == virtualPlacedIn_) {
    return;
  }
  PlaceVirtualOutput();
  System().InvalidateRect(hwnd_, true);
}

void CWindow::RecomputeScaledOutput() {
  if (currentDisplayMode_ != kDisplayModeVirtualFullScreen) {
    return;
  }
  PlaceVirtualOutput();
  // Clears what the old placement drew, which may lie outside the new output rectangle.
  FillScaleBufferBlack();
  System().InvalidateRect(hwnd_, true);
}

void CWindow::GetOutputRect(int& width, int& height, int& offsetX, int& offsetY) const {
  if (currentDisplayMode_ == kDisplayModeWindow) {
    const ScreenSize client = GetClientSize();
    width = client.width;
    height = client.height;
    offsetX = offsetY = 0;
    return;
  }
  width = outputWidth_;
  height = outputHeight_;
  offsetX = outputX_;
  offsetY = outputY_;
}

// Stored offsets count from the screen's top edge. While the band is shown the client area starts
// below it, so a band of 20 turns an output top of 0 into -20.
ScreenRect CWindow::OutputRectInClient() const {
  int width = 0, height = 0, x = 0, y = 0;
  GetOutputRect(width, height, x, y);
  if (currentDisplayMode_ != kDisplayModeWindow && menuBandShown_) {
    y -= menuBarHeight_;
  }
  return ScreenRect{x, y, x + width, y + height};
}

COutputTransform CWindow::GetOutputTransform() const {
  // A logical size of 0 gives scale 0 instead of a division by zero. A client 1200 wide over a
  // logical width of 800 gives 1.5.
  auto ratio = [](int a, int b) { return b > 0 ? static_cast<double>(a) / b : 0.0; };
  COutputTransform t;
  if (currentDisplayMode_ == kDisplayModeWindow) {
    const ScreenSize client = GetClientSize();
    t.scaleX = ratio(client.width, logicalWidth_);
    t.scaleY = ratio(client.height, logicalHeight_);
  } else if (currentDisplayMode_ == kDisplayModeFullScreen) {
    t.offsetX = outputX_;
    t.offsetY = outputY_;
    t.scaleX = t.scaleY = 1.0;
  } else {
    t.offsetX = outputX_;
    t.offsetY = outputY_;
    t.scaleX = ratio(outputWidth_, logicalWidth_);
    t.scaleY = ratio(outputHeight_, logicalHeight_);
  }
  return t;
}

ScreenSize CWindow::GetScreenSize() const { return System().GetScreenSize(); }

ScreenSize CWindow::GetClientSize() const {
  const ScreenRect r = System().GetClientRect(hwnd_);
  return ScreenSize{r.Width(), r.Height()};
}

// Returns 0 when the size was applied, 1 without a window and 2 when the window can't take it now.
// In the last two cases the clamped size is still stored: 70000 is kept as 65535.
int CWindow::SetClientSize(int width, int height) {
  params_.clientWidth = std::clamp(width, 0, 65535);
  params_.clientHeight = std::clamp(height, 0, 65535);
  if (hwnd_ == nullptr) {
    return 1;
  }
  if (currentDisplayMode_ != kDisplayModeWindow || modeSwitch_ || IsIconic() || minimized_) {
    return 2;
  }
  WindowSystem& system = System();
  FitClientSizeToWorkArea();
  // Noted before the resize too, because the size read back afterwards may already be a maximised
  // one.
  NoteUnmaximisedSize(ScreenSize{params_.clientWidth, params_.clientHeight});
  const ScreenRect outer = ComputeWindowRect();
  system.SetWindowPos(hwnd_, ZOrder::Keep, 0, 0, outer.Width(), outer.Height(), SWP_NOMOVE | SWP_NOZORDER);
  // The window may not have got the size it asked for, so the stored size and the scale buffer
  // follow what it reports.
  const ScreenSize client = GetClientSize();
  params_.clientWidth = client.width;
  params_.clientHeight = client.height;
  NoteUnmaximisedSize(client);
  ResizeScaleBuffer(client.width, client.height);
  system.InvalidateRect(hwnd_, true);
  system.UpdateWindow(hwnd_);
  return 0;
}

// Takes over a size the window already has, so unlike SetClientSize it moves nothing. Return codes
// 1 and 2 mean the same as there, but the stored size is then left alone.
int CWindow::OnClientResized() {
  if (hwnd_ == nullptr) {
    return 1;
  }
  if (currentDisplayMode_ != kDisplayModeWindow || modeSwitch_ || IsIconic() || minimized_) {
    return 2;
  }
  const ScreenSize client = GetClientSize();
  params_.clientWidth = std::max(client.width, 0);
  params_.clientHeight = std::max(client.height, 0);
  NoteUnmaximisedSize(client);
  // Nonzero means the scale buffer was rebuilt and has lost its picture, so a repaint is needed.
  if (ResizeScaleBuffer(params_.clientWidth, params_.clientHeight) != 0) {
    System().InvalidateRect(hwnd_, true);
    System().UpdateWindow(hwnd_);
  }
  return 0;
}

// The desktop keeps a window inside its usable area, as Windows keeps one near the desktop's size: a larger client
// area would show nothing more and only cost memory and frame time (the scale buffer and the window's pixels).
void CWindow::FitClientSizeToWorkArea() {
  const ScreenRect work = System().GetWorkArea();
  // An empty work area gives no limit to fit to; the size stays as it is.
  if (work.Width() <= 0 || work.Height() <= 0) {
    return;
  }
  // The frame the window manager draws takes room of the work area too.
  const ScreenSize framed = FramedSize(ComputeWindowRect());
  // The difference is what surrounds the client area. A client 1000 wide with side frames of 8 is
  // framed as 1016, so 16 is taken off a work area of 900 and the client becomes 884.
  const int frameWidth = framed.width - params_.clientWidth;
  const int frameHeight = framed.height - params_.clientHeight;
  params_.clientWidth = std::min(params_.clientWidth, std::max(work.Width() - frameWidth, 0));
  params_.clientHeight = std::min(params_.clientHeight, std::max(work.Height() - frameHeight, 0));
}

// The frame belongs to the window's outer size: a place on the screen is one for the whole framed window.
ScreenSize CWindow::GetWindowSize() const {
  // Minimised, maximised or in another mode, the live rectangle is not that of the ordinary
  // window, so the size is worked out from the stored client size.
  if (currentDisplayMode_ == kDisplayModeWindow && !modeSwitch_ && !IsIconic() && !System().IsZoomed(hwnd_)) {
    return FramedSize(System().GetWindowRect(hwnd_));
  }
  return FramedSize(ComputeWindowRect());
}

// Margins measured in window mode replace the remembered ones. When the window reports none, the
// last known frame stands, and a prediction is asked for only if nothing is remembered yet. In
// other modes the remembered frame is returned, so this const method also updates windowFrame_.
FrameMargins CWindow::WindowFrame() const {
  if (currentDisplayMode_ == kDisplayModeWindow && !modeSwitch_ && hwnd_ != nullptr) {
    const FrameMargins now = System().GetFrameMargins(hwnd_);
    if (now != FrameMargins{}) {
      windowFrame_ = now;
    } else if (windowFrame_ == FrameMargins{}) {
      windowFrame_ = System().PredictFrameMargins(hwnd_);
    }
  }
  return windowFrame_;
}

// A 640 x 480 rectangle with margins of 8 left, right and bottom and 30 on top gives 656 x 518.
ScreenSize CWindow::FramedSize(const ScreenRect& outer) const {
  const FrameMargins frame = WindowFrame();
  return ScreenSize{outer.Width() + frame.left + frame.right, outer.Height() + frame.top + frame.bottom};
}

ScreenRect CWindow::ComputeWindowRect() const { return OuterRectFor(params_.clientWidth, params_.clientHeight); }

ScreenRect CWindow::ComputeWindowRectFor(const ScreenRect& client) const {
  return OuterRectFor(client.Width(), client.Height());
}

ScreenRect CWindow::OuterRectFor(int clientWidth, int clientHeight) const {
  // Frames belong to the desktop here and measure nothing; only a menu bar could add to the top.
  ScreenRect r{0, 0, clientWidth, clientHeight};
  const bool hasMenu =
      (params_.style & WS_SYSMENU) != 0 && (hasMenuResource_ || (hwnd_ != nullptr && System().GetMenu(hwnd_) != 0));
  if (hasMenu) {
    // A menu bar pushes the top above 0, so Height() grows by it while the client part still
    // starts at 0.
    r.top -= MeasureMenuBarHeight(r.Width(), logicalHeight_, params_.style);
  }
  return r;
}

int CWindow::MeasureMenuBarHeight(int, int, std::uint32_t) const {
  // The main menu opens as a pop-up and never takes a band of the window.
  return 0;
}

// Moves the rectangle to the origin and keeps its size: 10, 20, 110, 220 becomes 0, 0, 100, 200.
void CWindow::MeasureClientRect(ScreenRect& rect) const { rect = ScreenRect{0, 0, rect.Width(), rect.Height()}; }

// GetWindowRect leaves out the frame, so the margins are taken off: a left edge of 108 with a
// margin of 8 gives 100. MoveFrameCornerTo adds them back, and a corner read here can be handed to
// it unchanged.
ScreenPoint CWindow::FrameCorner() const {
  const ScreenRect r = System().GetWindowRect(hwnd_);
  const FrameMargins frame = System().GetFrameMargins(hwnd_);
  return ScreenPoint{r.left - frame.left, r.top - frame.top};
}

bool CWindow::MoveFrameCornerTo(ScreenPoint corner, int clientWidth, int clientHeight, ZOrder order,
                                std::uint32_t flags) {
  const FrameMargins frame = System().GetFrameMargins(hwnd_);
  return System().SetWindowPos(hwnd_, order, corner.x + frame.left, corner.y + frame.top, clientWidth, clientHeight,
                               flags);
}

// Records the corner to come back to, unless the window is maximised. The one before it goes to
// cornerBeforeMove_, where OnMaximisedByDesktop can fetch it.
void CWindow::KeepCornerUnlessMaximised() {
  if (maximisedByDesktop_ || System().IsZoomed(hwnd_)) {
    return;
  }
  // The frame as the window leaves the window mode stands for the one it comes back with.
  if (currentDisplayMode_ == kDisplayModeWindow) {
    if (const FrameMargins frame = System().GetFrameMargins(hwnd_); frame != FrameMargins{}) {
      windowFrame_ = frame;
    }
  }
  const ScreenPoint corner = FrameCorner();
  // A repeated report of the same corner must not pass: it would copy the new corner over the
  // earlier one in cornerBeforeMove_.
  if (corner.x != savedX_ || corner.y != savedY_) {
    cornerBeforeMove_ = ScreenPoint{savedX_, savedY_};
    savedX_ = corner.x;
    savedY_ = corner.y;
  }
}

void CWindow::OnMaximisedByDesktop() {
  if (currentDisplayMode_ != kDisplayModeWindow || modeSwitch_) {
    return;
  }
  // The move and the resize that come with the maximise, before or after it, are the desktop's, not the player's:
  // the corner and the size stay until the window is restored or changes its mode. A move or resize that came before
  // (the desktop's events are not ordered, and a size the game set may read back as the maximised one) put the
  // maximised corner or size in already: the one before it stands.
  maximisedByDesktop_ = true;
  const ScreenPoint corner = FrameCorner();
  // The saved corner equals the maximised one, so the move was recorded before this call; the
  // corner before it is put back.
  if (corner.x == savedX_ && corner.y == savedY_) {
    savedX_ = cornerBeforeMove_.x;
    savedY_ = cornerBeforeMove_.y;
  }
  // The same for the size: it is replaced only if it looks maximised and an ordinary size has been
  // noted.
  if (FillsWorkArea(ScreenSize{params_.clientWidth, params_.clientHeight}) && unmaximisedSize_.width > 0 &&
      unmaximisedSize_.height > 0) {
    params_.clientWidth = unmaximisedSize_.width;
    params_.clientHeight = unmaximisedSize_.height;
  }
}

// A client size whose window fills the usable area of the desktop across or down, as a maximise makes it.
bool CWindow::FillsWorkArea(ScreenSize client) const {
  const ScreenRect work = System().GetWorkArea();
  const FrameMargins frame = System().GetFrameMargins(hwnd_);
  // One direction is enough. On a work area 1920 wide, a client of 1904 with side margins of 8
  // adds up to 1920 and counts as filling it.
  return client.width + frame.left + frame.right >= work.Width() ||
         client.height + frame.top + frame.bottom >= work.Height();
}

// Empty and work-area-filling sizes are turned away, so unmaximisedSize_ keeps the last ordinary
// one.
void CWindow::NoteUnmaximisedSize(ScreenSize client) {
  if (client.width > 0 && client.height > 0 && !FillsWorkArea(client)) {
    unmaximisedSize_ = client;
  }
}

// The window's top-left corner is its frame's: the place the desktop shows it at, and the one PosX and PosY keep.
ScreenPoint CWindow::GetWindowPosition() const {
  if (IsFullScreenMode(currentDisplayMode_) || modeSwitch_ || IsIconic() || minimized_ || System().IsZoomed(hwnd_)) {
    return ScreenPoint{savedX_, savedY_};
  }
  return FrameCorner();
}

// Returns 1 only when the move itself fails. A call the window can't follow now returns 0 and
// leaves the saved corner alone.
int CWindow::SetWindowPosition(int x, int y) {
  if (currentDisplayMode_ != kDisplayModeWindow || hwnd_ == nullptr || modeSwitch_ || IsIconic() || minimized_) {
    return 0;
  }
  savedX_ = x;
  savedY_ = y;
  return MoveFrameCornerTo(ScreenPoint{x, y}, 0, 0, ZOrder::Keep, SWP_NOZORDER | SWP_NOSIZE) ? 0 : 1;
}

void CWindow::SaveWindowPosition() { KeepCornerUnlessMaximised(); }

// The style is stored in any mode; SetDisplayMode applies it on the way back to the window mode.
void CWindow::SetLockWindowSize(bool lock) {
  if (lock) {
    params_.style &= ~WS_THICKFRAME;
  } else {
    params_.style |= WS_THICKFRAME;
  }
  if (currentDisplayMode_ != kDisplayModeWindow || hwnd_ == nullptr) {
    return;
  }
  WindowSystem& system = System();
  system.SetStyle(hwnd_, params_.style);
  system.SetWindowPos(hwnd_, ZOrder::Keep, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  system.SetMenu(hwnd_, system.GetMenu(hwnd_));
  system.ShowWindow(hwnd_, SW_SHOW);
  // Sets the stored client size again, fitted to the work area with the frame as it is after the
  // style change.
  SetClientSize(params_.clientWidth, params_.clientHeight);
}

void CWindow::SetWindowStyle(std::uint32_t style) {
  params_.style = style;
  if (currentDisplayMode_ == kDisplayModeWindow && hwnd_ != nullptr) {
    // The frame shows the new style's boxes at once.
    System().SetStyle(hwnd_, style);
    System().SetWindowPos(hwnd_, ZOrder::Keep, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
}

void CWindow::UpdateSystemMenu() {
  const bool iconic = IsIconic();
  systemMenu_.restore = iconic;
  systemMenu_.move = currentDisplayMode_ == kDisplayModeWindow && !iconic;
  systemMenu_.size = systemMenu_.move;
  systemMenu_.minimize = !iconic;
  systemMenu_.maximize = !IsFullScreenMode(currentDisplayMode_);
}

// Brings the window down from above the screen to 0, which uncovers the menu at its top;
// HideMenuBand moves it back up.
void CWindow::ShowMenuBand() {
  if (!IsFullScreenMode(currentDisplayMode_) || System().GetMenu(hwnd_) == 0 || menuBandShown_) {
    return;
  }
  menuBandShown_ = true;
  System().SetWindowPos(hwnd_, ZOrder::Keep, 0, 0, screenWidth_, screenHeight_, SWP_NOZORDER | SWP_NOREDRAW);
}

void CWindow::HideMenuBand() {
  if (!menuBandShown_) {
    return;
  }
  menuBandShown_ = false;
  WindowSystem& system = System();
  system.SetWindowPos(hwnd_, ZOrder::Keep, 0, -menuBarHeight_, screenWidth_, screenHeight_ + menuBarHeight_,
                      SWP_NOZORDER | SWP_NOREDRAW);
  system.InvalidateRect(hwnd_, false);
  system.UpdateWindow(hwnd_);
}

void CWindow::UpdateMenuBand() {
  // An open menu keeps the band as it is, even when the cursor leaves it.
  if (minimized_ || currentDisplayMode_ == kDisplayModeWindow || menuLoop_ || !active_) {
    return;
  }
  // With a height of 0, only a cursor above the screen's top edge shows the band.
  if (System().GetCursorPos().y < menuBarHeight_) {
    ShowMenuBand();
  } else {
    HideMenuBand();
  }
}

// Losing activation in either full screen detaches the menu, and the next activation attaches it
// again. The virtual full screen is also minimised.
void CWindow::OnActivateApp(bool active) {
  WindowSystem& system = System();
  if (active) {
    if (IsFullScreenMode(currentDisplayMode_)) {
      menuBarHeight_ = MeasureMenuBarHeight(screenWidth_, screenHeight_, kFullScreenStyle);
      system.SetWindowPos(hwnd_, ZOrder::Topmost, 0, menuBandShown_ ? 0 : -menuBarHeight_, screenWidth_,
                          screenHeight_ + menuBarHeight_, 0);
    }
    if (detachedMenu_ != 0) {
      system.SetMenu(hwnd_, detachedMenu_);
      detachedMenu_ = 0;
    }
    return;
  }
  // The news comes through the queue: a focus that came back to the window since (it went off the screen for a moment
  // and came back) leaves the program active, and a virtual full screen is not minimised for it.
  if (system.ActiveWindow() == hwnd_) {
    return;
  }
  if (currentDisplayMode_ == kDisplayModeVirtualFullScreen) {
    // Gives up the topmost place without activating the window, then minimises it.
    system.SetWindowPos(hwnd_, ZOrder::NoTopmost, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    system.ShowWindow(hwnd_, SW_MINIMIZE);
  }
  // A second deactivation in a row must not get here: GetMenu would find no menu, and the handle
  // kept for later would be lost.
  if (IsFullScreenMode(currentDisplayMode_) && detachedMenu_ == 0) {
    detachedMenu_ = system.GetMenu(hwnd_);
    system.SetMenu(hwnd_, 0);
  }
}
