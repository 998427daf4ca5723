#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "01-platform/WindowSystem.h"

namespace platform {

// The window system of tests and of runs without a display: windows live in memory with their geometry and
// client pixels, presented frames are counted and the last one kept, and input is injected by the caller as the
// backend's events would arrive. The screen, its modes and the cursor are whatever the caller sets.
class HeadlessWindowSystem : public WindowSystem {
 public:
  HeadlessWindowSystem();
  ~HeadlessWindowSystem() override;

  ScreenRect GetWindowRect(WindowHandle window) const override;
  bool SetWindowPos(WindowHandle window, ZOrder order, int x, int y, int cx, int cy, std::uint32_t flags) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool IsVisible(WindowHandle window) const override;
  bool IsIconic(WindowHandle window) const override;
  bool IsZoomed(WindowHandle window) const override;
  void SetFocus(WindowHandle window) override;
  ScreenSize GetScreenSize() const override;
  ScreenRect GetWorkArea() const override { return workArea_; }
  FrameMargins GetFrameMargins(WindowHandle) const override { return frame_; }
  ScreenPoint GetCursorPos() const override { return cursor_; }
  void SetCursorPos(int x, int y) override { cursor_ = ScreenPoint{x, y}; }
  std::vector<DisplayMode> ListDisplayModes() const override { return modes_; }
  int GetScreenDepth() const override { return desktopDepth_; }
  bool EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel) override;
  bool EnterDesktopFullScreen(WindowHandle window) override;
  bool LeaveFullScreen(WindowHandle window) override;
  void PresentPixels(WindowHandle window, int x, int y, const PixelBlock& block) override;
  void FillClient(WindowHandle window, std::uint32_t colour) override;
  void FlushPresentation() override;
  bool ReadClientPixels(WindowHandle window, PresentedFrame& frame) override;

  // The desktop (the screen's size outside exclusive full screen), its depth and the listed display modes. The
  // work area is the whole desktop until SetWorkArea makes room for panels.
  void SetDesktop(int width, int height, int depth = 32);
  void SetWorkArea(const ScreenRect& area) { workArea_ = area; }
  // The frame a window manager draws around every window (none until set); windows are placed by their client area.
  void SetFrameMargins(const FrameMargins& frame) { frame_ = frame; }
  void SetDisplayModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }

  // What tests read back.
  bool IsTopmost(WindowHandle window) const;
  bool IsFullScreen(WindowHandle window) const;
  const std::vector<std::uint32_t>& ClientPixels(WindowHandle window) const;
  int PresentedFrameCount(WindowHandle window) const;
  const PresentedFrame* LastPresentedFrame(WindowHandle window) const;
  WindowHandle FocusWindow() const { return focus_; }

  // Input, as the display backend would deliver it.
  using WindowSystem::MouseButton;
  void InjectMouseMove(WindowHandle window, int clientX, int clientY);
  void InjectMouseButton(WindowHandle window, MouseButton button, bool down, int clientX, int clientY);
  void InjectMouseWheel(WindowHandle window, int notches);
  // A key by its virtual-key code; the scan code and extended flag come from the key table.
  void InjectKey(WindowHandle window, int virtualKey, bool down, bool repeat = false);
  void InjectFocus(WindowHandle window, bool gained, bool byClick = false);
  void InjectCloseRequest(WindowHandle window) { OnCloseRequested(window); }
  // A request from outside to end the program (a signal, a logout), taken where a display backend takes it: at the
  // next look at the events (a message pump, a turn of a box's loop, a long script's PollTerminationRequest).
  void InjectQuitRequest() { quitPending_ = true; }
  void InjectExpose(WindowHandle window) { OnExposed(window); }
  // Text the input method finished, in CP932.
  void InjectTextInput(WindowHandle window, std::string text) { OnTextInput(window, std::move(text)); }

 protected:
  PlatformWindow* NewWindow(std::string_view titleUtf8, std::uint32_t style, const WindowClass& cls) override;
  void DeleteWindow(PlatformWindow* window) override;
  void ApplyStyle(PlatformWindow* window, std::uint32_t style) override;
  void ApplyCursorVisible(bool) override {}
  void ApplyCapture(bool) override {}
  void ApplyScreenSaver(bool) override {}
  void PollEvents() override;
  bool TakeQuitRequest() override { return std::exchange(quitPending_, false); }

 private:
  struct Window;
  Window* Get(WindowHandle window) const;

  ScreenSize desktop_{1920, 1080};
  int desktopDepth_ = 32;
  ScreenSize screen_{1920, 1080};
  ScreenRect workArea_{0, 0, 1920, 1080};
  FrameMargins frame_{};
  std::vector<DisplayMode> modes_;
  ScreenPoint cursor_{};
  WindowHandle focus_ = nullptr;
  bool quitPending_ = false;
};

// Installs a fresh headless window system for the lifetime of the object and restores the previous one.
class ScopedHeadlessWindowSystem : public HeadlessWindowSystem {
 public:
  ScopedHeadlessWindowSystem() : previous_(SetWindowSystem(this)) {}
  ~ScopedHeadlessWindowSystem() override { SetWindowSystem(previous_); }
  ScopedHeadlessWindowSystem(const ScopedHeadlessWindowSystem&) = delete;
  ScopedHeadlessWindowSystem& operator=(const ScopedHeadlessWindowSystem&) = delete;

 private:
  WindowSystem* previous_;
};

}  // namespace platform
