#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "01-platform/WindowSystem.h"
#include "02-base/math/CRect.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/DisplayWindow.h"
#include "07-app/ListenerChain.h"

// What the application fills in before its main window is created.
struct CWindowParams {
  std::string title;
  std::string className;
  // The client area in windowed mode.
  int clientWidth = 640;
  int clientHeight = 480;
  // The picture the program draws (the back buffer); mouse positions are reported in this space.
  int logicalWidth = 640;
  int logicalHeight = 480;
  std::uint32_t style = platform::WS_VISIBLE | platform::WS_CAPTION | platform::WS_SYSMENU | platform::WS_MINIMIZEBOX;
  std::uint16_t largeIcon = 0;
  std::uint16_t smallIcon = 0;
  std::uint16_t menu = 0;
  bool arrowCursor = true;
};

// The window-like objects that own a listener chain and capture the mouse for their controls.
class CWindowBase {
 public:
  virtual CListenerChain& GetListenerChain() = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;

 protected:
  CWindowBase() = default;
  ~CWindowBase() = default;
};

// Where the picture lands in the client area: the offset of its top-left corner and its scale per axis.
struct COutputTransform {
  double offsetX = 0.0;
  double offsetY = 0.0;
  double scaleX = 0.0;
  double scaleY = 0.0;
};

// The system-menu item states the window keeps current (restore, move, size, minimise, maximise enabled).
struct CSystemMenuState {
  bool restore = false;
  bool move = false;
  bool size = false;
  bool minimize = false;
  bool maximize = false;
};

// Display modes of the main window.
enum : int { kDisplayModeWindow = 1, kDisplayModeFullScreen = 2, kDisplayModeVirtualFullScreen = 3 };

// The program's main window: class registration and creation, the listener chain every message is offered to,
// mouse positions translated into logical pixels, cursor visibility, nested capture, the window's own reaction to
// activation, sizing, moving and menus, and the three display modes with the presentation of the back buffer.
class CWindow : public CWindowBase, public CDisplayWindow {
 public:
  CWindow();
  virtual ~CWindow();
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  CListenerChain& GetListenerChain() override { return chain_; }
  void CaptureMouse() override;
  void ReleaseMouse() override;
  virtual int GetCaptureCount() const { return captureCount_; }
  // Changes the system cursor only when the value differs, so the system's counter moves one step per change.
  virtual void ShowCursor(bool show);
  virtual bool IsCursorShown() const { return cursorShown_; }
  // The keyboard-input flag: the last input came from the keyboard rather than the mouse.
  virtual bool GetFlag() const { return keyboardInput_; }
  virtual void SetFlag(int unused);
  platform::WindowHandle GetHWND() const override { return hwnd_; }
  bool IsMinimized() const override { return minimized_; }
  virtual bool IsActive() const { return active_; }

  // Registers the class when needed, creates the window and centres it on the primary screen. 0 on success;
  // failures are fatal.
  int Create(const CWindowParams& params);
  // Attaches this object to its window: the window procedure reaches it and its own listener joins the chain.
  void Attach();
  const CWindowParams& GetParams() const { return params_; }

  // The process-wide display mode of the main window (1 window, 2 full screen, 3 virtual full screen).
  static int GetCurrentDisplayMode() { return currentDisplayMode_; }
  // The window procedure of every CWindow class.
  static platform::LRESULT WindowProc(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

  // ---- Display modes and geometry.
  int GetLogicalWidth() const override { return logicalWidth_; }
  int GetLogicalHeight() const override { return logicalHeight_; }
  int GetDisplayModeOfWindow() const override { return currentDisplayMode_; }
  // Restyles and places the window for a mode; called by the display while it switches (nothing when the mode,
  // and for mode 2 the size, is already set).
  void SetDisplayMode(int mode, int width, int height) override;
  void SetFullVirtualMode(int kind);
  void SetFullVirtualPos(int x, int y);
  void SetFullVirtualSize(int width, int height);
  void RecomputeScaledOutput();
  // The output size and offset in the client area (mode 1: the client size at (0, 0)).
  void GetOutputRect(int& width, int& height, int& offsetX, int& offsetY) const override;
  COutputTransform GetOutputTransform() const;
  platform::ScreenSize GetScreenSize() const;
  platform::ScreenSize GetClientSize() const;
  // Stores the client size (0..65535); in mode 1 with a normal window the window takes it, kept inside the
  // desktop's work area, and the size it got is stored. 0 when applied, 2 when the window cannot take it now, 1
  // without a window.
  int SetClientSize(int width, int height);
  int OnClientResized();
  int ResizeScaleBuffer(int width, int height);
  platform::ScreenSize GetWindowSize() const;
  platform::ScreenRect ComputeWindowRect() const;
  int MeasureMenuBarHeight(int width, int height, std::uint32_t style) const;
  void MeasureClientRect(platform::ScreenRect& rect) const;
  platform::ScreenRect ComputeWindowRectFor(const platform::ScreenRect& client) const;
  platform::ScreenPoint GetWindowPosition() const;
  int SetWindowPosition(int x, int y);
  void SaveWindowPosition() override;
  void SetLockWindowSize(bool lock);
  // Changes the window's stored style, which every return to mode 1 and SetLockWindowSize apply; in mode 1 the
  // window takes it at once.
  void SetWindowStyle(std::uint32_t style);
  void UpdateSystemMenu();
  const CSystemMenuState& GetSystemMenuState() const { return systemMenu_; }

  // ---- Presentation of the back buffer: a rectangle, or the whole source limited to a clip, onto the client area
  // the window has now. A window system that scales by itself gets the changed rectangle and the output rectangle.
  // Otherwise mode 2 copies 1:1; mode 3, and mode 1 at a client size other than the logical size, resample the
  // changed area into the scale buffer (bilinear when "IsSmoothScreen" is set, else nearest) and copy that area.
  void PresentRect(int x, int y, int width, int height, const CPixelBuffer& source, int sourceX, int sourceY) override;
  void Present(const CRect* clip, const CPixelBuffer& source) override;

  // ---- The menu band of the full-screen modes.
  void ShowMenuBand();
  void HideMenuBand();
  void UpdateMenuBand();
  bool IsMenuBandShown() const { return menuBandShown_; }

  // ---- Set by the display while it changes the display mode.
  void SetModeSwitch(bool switching) override { modeSwitch_ = switching; }
  bool IsModeSwitching() const { return modeSwitch_; }

 private:
  class OwnListener : public CMessageListener {
   public:
    explicit OwnListener(CWindow& window) : window_(window) {}
    int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override {
      return window_.HandleOwnMessage(window, message, wParam, lParam);
    }

   private:
    CWindow& window_;
  };

  int HandleOwnMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                       platform::LPARAM lParam);
  void OnActivateApp(bool active);
  platform::LPARAM ToLogical(platform::LPARAM lParam) const;
  bool IsIconic() const;
  platform::ScreenRect OuterRectFor(int clientWidth, int clientHeight) const;
  // The corner of the window's frame on the desktop now (the client area's corner less the desktop's frame).
  platform::ScreenPoint FrameCorner() const;
  // The frame the desktop draws around the window in the window mode. A full screen has none, and a window manager
  // frames a window only once it shows: the frame seen last stands for it then, and before the first one the desktop
  // is asked what it will draw.
  platform::FrameMargins WindowFrame() const;
  // The room the window takes on the desktop in the window mode: the outer rectangle's size and the frame.
  platform::ScreenSize FramedSize(const platform::ScreenRect& outer) const;
  // Moves the window so that its frame's corner lands there.
  bool MoveFrameCornerTo(platform::ScreenPoint corner, int clientWidth, int clientHeight, platform::ZOrder order,
                         std::uint32_t flags);
  // Keeps the window's current corner as the saved one, unless the desktop maximised the window (its corner is
  // then the screen's, not the player's).
  void KeepCornerUnlessMaximised();
  void OnMaximisedByDesktop();
  bool FillsWorkArea(platform::ScreenSize client) const;
  void NoteUnmaximisedSize(platform::ScreenSize client);
  // Limits the stored client size so that the framed window fits the desktop's work area.
  void FitClientSizeToWorkArea();
  // The output rectangle of the virtual full screen for the window's client area, placement kind and custom
  // rectangle.
  void PlaceVirtualOutput();
  // The rectangle the virtual full screen places the picture in: the client area the window really has (a desktop
  // without a window manager, or one that imposes a size, may not give it the screen's size), the screen while the
  // window has none.
  platform::ScreenRect VirtualScreenRect() const;
  // Keeps the virtual full screen's placement made for the client area the window has now.
  void FollowClientSize();
  // Where the picture lands in the client area, in client pixels (the menu band's shift included).
  platform::ScreenRect OutputRectInClient() const;
  // Hands the changed rectangle to a window system that scales on its own; false when it cannot.
  bool PresentThroughRenderer(const CPixelBuffer& source, const CRect& sourceRect, int x, int y);
  // The software path's scale buffer, for the client area the window has now.
  void FitScaleBufferToClient();
  void FillScaleBufferBlack();
  void BlitToWindow(const CPixelBuffer& source, const CRect& sourceRect, int x, int y);
  platform::WindowSystem& System() const { return platform::GetWindowSystem(); }

  CListenerChain chain_;
  int captureCount_ = 0;
  bool cursorShown_ = true;
  int lastMouseX_ = -1;
  int lastMouseY_ = -1;
  bool keyboardInput_ = false;
  OwnListener ownListener_;
  CWindowParams params_;
  platform::WindowHandle hwnd_ = nullptr;
  bool active_ = true;
  bool minimized_ = false;

  // Display-mode state.
  int logicalWidth_ = 800;
  int logicalHeight_ = 600;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  int outputX_ = 0;
  int outputY_ = 0;
  // The window's top-left corner in the window mode: its frame's corner on the desktop.
  int savedX_ = 0;
  int savedY_ = 0;
  // The saved corner before the last move, and the last client size that left room on the desktop: the desktop moves
  // and resizes a window it maximises before it says so.
  platform::ScreenPoint cornerBeforeMove_{};
  platform::ScreenSize unmaximisedSize_{};
  // Set while the desktop keeps the window maximised (until it is restored or changes its mode).
  bool maximisedByDesktop_ = false;
  // The frame seen last around the window in the window mode (WindowFrame).
  mutable platform::FrameMargins windowFrame_{};
  std::unique_ptr<CPixelBuffer> scaleBuffer_;
  platform::ScreenRect virtualPlacedIn_;  // the rectangle the virtual output was placed in
  int virtualKind_ = 1;
  int virtualX_ = 0;
  int virtualY_ = 0;
  int virtualWidth_ = 800;
  int virtualHeight_ = 600;

  bool hasMenuResource_ = false;
  bool menuBandShown_ = false;
  bool menuLoop_ = false;
  int menuBarHeight_ = 0;
  std::uint16_t detachedMenu_ = 0;
  bool clickActivated_ = false;
  bool modeSwitch_ = false;
  CSystemMenuState systemMenu_;

  static int currentDisplayMode_;
};
