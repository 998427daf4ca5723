#include "01-platform/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/DisplayConnection.h"
#include "01-platform/GlDriverModules.h"
#include "01-platform/HangUpSignal.h"
#include "01-platform/KeyTable.h"
#include "01-platform/PlatformWindow.h"
#include "01-platform/sdl/X11WindowManager.h"

namespace platform {

namespace {

struct SdlWindow : PlatformWindow {
  // What the window shows: the client-size pixels presented 1:1, a fill of one colour, or the picture scaled
  // onto its output rectangle by the renderer.
  enum class Shows { kClientPixels, kFill, kPicture };

  SDL_Window* window = nullptr;
  Uint32 id = 0;
  SDL_Renderer* renderer = nullptr;
  // The client's pixels (PresentPixels), of the client size; a new one starts black.
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  // The picture the renderer scales (PresentPicture), of the picture's size.
  SDL_Texture* picture = nullptr;
  int pictureWidth = 0;
  int pictureHeight = 0;
  SDL_Rect output{};
  bool smooth = false;
  Shows shows = Shows::kClientPixels;
  // The size the program gave the window last; a window without a sizing frame keeps it.
  int givenWidth = 0;
  int givenHeight = 0;
  bool sizingFrame = false;
  // Whether the window manager may resize (and so maximise) the window, as the style asks and as the window manager
  // took it when it last put the window on the screen: some (jwm) read the functions of a frame only then.
  bool resizable = false;
  bool shownResizable = false;
  bool framed = false;
  // The aspects the window manager was told to keep the window between while it sizes it, the narrower first (0:
  // none).
  int aspectLow[2] = {0, 0};
  int aspectHigh[2] = {0, 0};
  // The loss of the focus that a renewal of the frame caused was dropped and the focus has not come back since: the
  // window counts as holding it (RenewFrame).
  bool focusOwed = false;
  std::uint32_t fill = 0xFF000000u;
  bool dirty = false;

  ~SdlWindow() override {
    if (picture != nullptr) SDL_DestroyTexture(picture);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

int DepthOf(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

// The modifier keys and their bits in SDL's modifier state.
constexpr struct {
  SDL_Scancode scancode;
  Uint16 mod;
} kModifierKeys[] = {
    {SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {SDL_SCANCODE_RCTRL, KMOD_RCTRL}, {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT},
    {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT}, {SDL_SCANCODE_LALT, KMOD_LALT},   {SDL_SCANCODE_RALT, KMOD_RALT},
    {SDL_SCANCODE_LGUI, KMOD_LGUI},     {SDL_SCANCODE_RGUI, KMOD_RGUI},
};

class SdlWindowSystem : public WindowSystem {
 public:
  SdlWindowSystem() = default;

  ~SdlWindowSystem() override {
    while (!Windows().empty()) {
      DestroyWindow(Windows().back());
    }
    ReleaseHangUpSignal();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Queues a key event as the keyboard would deliver it to the window.
  bool PushKey(WindowHandle handle, int virtualKey, bool down) {
    const SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return false;
    }
    for (int usage = 0; usage < SDL_NUM_SCANCODES; ++usage) {
      const std::optional<KeyInfo> key = KeyFromHidUsage(usage, true);
      if (!key || key->virtualKey != virtualKey) {
        continue;
      }
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = w->id;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
      e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(usage));
      return SDL_PushEvent(&e) == 1;
    }
    return false;
  }

  bool PushFocusGained(WindowHandle handle, bool altHeld) {
    const SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return false;
    }
    // A key held as the focus comes shows in SDL's modifier state before its press is reported.
    SDL_SetModState(altHeld ? KMOD_LALT : KMOD_NONE);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = w->id;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    return SDL_PushEvent(&e) == 1;
  }

  ScreenRect GetWindowRect(WindowHandle handle) const override {
    const SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return ScreenRect{};
    }
    int x = 0, y = 0, cx = 0, cy = 0;
    SDL_GetWindowPosition(w->window, &x, &y);
    SDL_GetWindowSize(w->window, &cx, &cy);
    return ScreenRect{x, y, x + cx, y + cy};
  }

  // SDL subtracts the same margins when it moves the window, so a frame that is not known yet (0) places the frame's
  // corner where the client was asked to go, as the window manager does for a window it maps.
  FrameMargins GetFrameMargins(WindowHandle handle) const override {
    const SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return {};
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w->window, &top, &left, &bottom, &right) != 0) {
      return {};
    }
    return FrameMargins{left, top, right, bottom};
  }

  FrameMargins PredictFrameMargins(WindowHandle handle) const override {
    const FrameMargins known = GetFrameMargins(handle);
    const SdlWindow* w = Get(handle);
    if (w == nullptr || known != FrameMargins{} ||
        (SDL_GetWindowFlags(w->window) & (SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN)) != 0) {
      return known;
    }
    return RequestX11FrameExtents(w->window);
  }

  std::uint64_t GetNativeWindowId(WindowHandle handle) const override {
    const SdlWindow* w = Get(handle);
    return w != nullptr ? X11WindowId(w->window) : 0;
  }

  bool SetWindowPos(WindowHandle handle, ZOrder order, int x, int y, int cx, int cy, std::uint32_t flags) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return false;
    }
    if (order != ZOrder::Keep) {
      SDL_SetWindowAlwaysOnTop(w->window, order == ZOrder::Topmost ? SDL_TRUE : SDL_FALSE);
    }
    if ((flags & SWP_FRAMECHANGED) != 0) {
      RenewFrame(*w);
    }
    // A full-screen window takes the screen's geometry from SDL.
    if ((SDL_GetWindowFlags(w->window) & SDL_WINDOW_FULLSCREEN) != 0) {
      return true;
    }
    if ((flags & SWP_NOSIZE) == 0) {
      w->givenWidth = std::max(cx, 1);
      w->givenHeight = std::max(cy, 1);
      // The size the program gives goes as it is asked: the window manager is told the aspects for it first.
      TellSizingAspect(*w, w->givenWidth, w->givenHeight);
      SDL_SetWindowSize(w->window, w->givenWidth, w->givenHeight);
    }
    if ((flags & SWP_NOMOVE) == 0) {
      SDL_SetWindowPosition(w->window, x, y);
    }
    return true;
  }

  bool ShowWindow(WindowHandle handle, int command) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return false;
    }
    const bool wasVisible = IsVisible(handle);
    if (!wasVisible && command != SW_HIDE) {
      w->shownResizable = w->resizable;
    }
    switch (command) {
      case SW_HIDE:
        SDL_HideWindow(w->window);
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
        SDL_MinimizeWindow(w->window);
        break;
      case SW_MAXIMIZE:
        SDL_MaximizeWindow(w->window);
        break;
      case SW_RESTORE:
      case SW_SHOWNORMAL:
        SDL_ShowWindow(w->window);
        SDL_RestoreWindow(w->window);
        break;
      default:
        SDL_ShowWindow(w->window);
        break;
    }
    return wasVisible;
  }

  // A minimised window counts as visible, as the engine expects of its windows; a window manager unmaps it, and SDL
  // then reports it hidden.
  bool IsVisible(WindowHandle handle) const override {
    return HasFlag(handle, SDL_WINDOW_SHOWN) || HasFlag(handle, SDL_WINDOW_MINIMIZED);
  }
  bool IsIconic(WindowHandle handle) const override { return HasFlag(handle, SDL_WINDOW_MINIMIZED); }
  bool IsZoomed(WindowHandle handle) const override { return HasFlag(handle, SDL_WINDOW_MAXIMIZED); }

  void SetFocus(WindowHandle handle) override {
    if (SdlWindow* w = Get(handle); w != nullptr && IsVisible(handle)) {
      SDL_RaiseWindow(w->window);
    }
  }

  ScreenSize GetScreenSize() const override {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) {
      return ScreenSize{};
    }
    return ScreenSize{mode.w, mode.h};
  }

  ScreenRect GetWorkArea() const override {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
      const ScreenSize screen = GetScreenSize();
      return ScreenRect{0, 0, screen.width, screen.height};
    }
    return ScreenRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
  }

  // Over one of our windows the position is that window's own mouse state, which follows the events the window
  // gets: the desktop-wide state can lag behind (after a pointer jump without device motion it still holds the
  // place of the last click).
  ScreenPoint GetCursorPos() const override {
    int x = 0, y = 0;
    if (const SdlWindow* w = MouseWindow()) {
      SDL_GetMouseState(&x, &y);
      return ClientToScreen(const_cast<SdlWindow*>(w), ScreenPoint{x, y});
    }
    SDL_GetGlobalMouseState(&x, &y);
    return ScreenPoint{x, y};
  }

  void SetCursorPos(int x, int y) override {
    for (PlatformWindow* p : Windows()) {
      SdlWindow* w = static_cast<SdlWindow*>(p);
      const ScreenRect r = GetWindowRect(w);
      if (IsVisible(w) && x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
        SDL_WarpMouseInWindow(w->window, x - r.left, y - r.top);
        return;
      }
    }
    SDL_WarpMouseGlobal(x, y);
  }

  std::vector<DisplayMode> ListDisplayModes() const override {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) == 0) {
        modes.push_back(DisplayMode{mode.w, mode.h, DepthOf(mode.format), mode.refresh_rate});
      }
    }
    return modes;
  }

  int GetScreenDepth() const override {
    SDL_DisplayMode mode{};
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? DepthOf(mode.format) : 0;
  }

  bool EnterFullScreen(WindowHandle handle, int width, int height, int bitsPerPixel) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return false;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w != width || mode.h != height ||
          DepthOf(mode.format) != bitsPerPixel) {
        continue;
      }
      return SDL_SetWindowDisplayMode(w->window, &mode) == 0 &&
             SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN) == 0;
    }
    return false;
  }

  bool EnterDesktopFullScreen(WindowHandle handle) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr) {
      return false;
    }
    // Without a window manager SDL's full screen leaves the window as it was while SDL takes it for the screen's
    // size: the borderless topmost window over the whole screen, which the program places itself, is the full
    // screen there (as it is on Windows).
    if (LacksX11WindowManager(w->window)) {
      return true;
    }
    return SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }

  bool LeaveFullScreen(WindowHandle handle) override {
    SdlWindow* w = Get(handle);
    return w != nullptr && SDL_SetWindowFullscreen(w->window, 0) == 0;
  }

  void PresentPixels(WindowHandle handle, int x, int y, const PixelBlock& block) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr || block.pixels == nullptr || !EnsureTexture(*w)) {
      return;
    }
    if (w->shows == SdlWindow::Shows::kFill) {
      FillTexture(*w, w->fill);
    }
    w->shows = SdlWindow::Shows::kClientPixels;
    w->dirty = true;
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + block.width, w->textureWidth);
    const int y1 = std::min(y + block.height, w->textureHeight);
    if (x0 >= x1 || y0 >= y1) {
      return;
    }
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    const std::uint32_t* first = block.pixels + static_cast<std::ptrdiff_t>(y0 - y) * block.pitch + (x0 - x);
    SDL_UpdateTexture(w->texture, &rect, first, block.pitch * 4);
  }

  void FillClient(WindowHandle handle, std::uint32_t colour) override {
    if (SdlWindow* w = Get(handle); w != nullptr && EnsureRenderer(*w)) {
      // Drawn at the flush; the client pixels take the colour when pixels are presented next.
      w->shows = SdlWindow::Shows::kFill;
      w->fill = colour;
      w->dirty = true;
    }
  }

  bool PresentPicture(WindowHandle handle, int pictureWidth, int pictureHeight, int x, int y, const PixelBlock& block,
                      const ScreenRect& output, bool smooth) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr || !EnsurePicture(*w, pictureWidth, pictureHeight)) {
      return false;
    }
    if (smooth != w->smooth) {
      w->smooth = smooth;
      SDL_SetTextureScaleMode(w->picture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    w->output = SDL_Rect{output.left, output.top, output.Width(), output.Height()};
    w->shows = SdlWindow::Shows::kPicture;
    w->dirty = true;
    if (block.pixels == nullptr) {
      return true;
    }
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + block.width, pictureWidth);
    const int y1 = std::min(y + block.height, pictureHeight);
    if (x0 < x1 && y0 < y1) {
      const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
      const std::uint32_t* first = block.pixels + static_cast<std::ptrdiff_t>(y0 - y) * block.pitch + (x0 - x);
      SDL_UpdateTexture(w->picture, &rect, first, block.pitch * 4);
    }
    return true;
  }

  void FlushPresentation() override {
    for (PlatformWindow* p : Windows()) {
      SdlWindow* w = static_cast<SdlWindow*>(p);
      if (!w->dirty || w->renderer == nullptr) {
        continue;
      }
      w->dirty = false;
      if (Render(*w)) {
        SDL_RenderPresent(w->renderer);
      }
    }
  }

  bool ReadClientPixels(WindowHandle handle, PresentedFrame& frame) override {
    SdlWindow* w = Get(handle);
    if (w == nullptr || w->renderer == nullptr) {
      return false;
    }
    // Render what was presented again and read the renderer's output back.
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(w->renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
      return false;
    }
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
    if (!Render(*w) || SDL_RenderReadPixels(w->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                                            frame.width * 4) != 0) {
      return false;
    }
    // The screen has no alpha: what it shows is opaque.
    for (std::uint32_t& p : frame.pixels) {
      p |= 0xFF000000u;
    }
    return true;
  }

 protected:
  PlatformWindow* NewWindow(std::string_view titleUtf8, std::uint32_t style, const WindowClass& cls) override {
    const std::string title(titleUtf8);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1, SDL_WINDOW_HIDDEN);
    if (sdlWindow == nullptr) {
      return nullptr;
    }
    auto* w = new SdlWindow();
    w->window = sdlWindow;
    // The renderer comes first: one that draws through OpenGL makes SDL create the window anew, at the place SDL
    // chose for it at first, so a later renderer would undo the position the program gives the window.
    EnsureRenderer(*w);
    w->id = SDL_GetWindowID(sdlWindow);
    // After the renderer, which makes SDL set the title again on the window it creates anew.
    SetX11LegacyTitle(sdlWindow, title);
    ApplyStyle(w, style);
    if (const IconImage* icon = FindIconResource(cls.largeIcon != 0 ? cls.largeIcon : cls.smallIcon);
        icon != nullptr && !icon->pixels.empty()) {
      SDL_Surface* surface =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height,
                                             32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surface != nullptr) {
        SDL_SetWindowIcon(sdlWindow, surface);
        SDL_FreeSurface(surface);
      }
    }
    return w;
  }

  void DeleteWindow(PlatformWindow* window) override { delete static_cast<SdlWindow*>(window); }

  void ApplyStyle(PlatformWindow* window, std::uint32_t style) override {
    SdlWindow* w = static_cast<SdlWindow*>(window);
    w->framed = (style & WS_CAPTION) != 0 && (style & WS_POPUP) == 0;
    SDL_SetWindowBordered(w->window, w->framed ? SDL_TRUE : SDL_FALSE);
    // A window manager offers no maximise for a window of fixed size, so a window with a maximise box stays
    // resizable for it, and a size the desktop gives it otherwise is undone (KeepGivenSize).
    w->sizingFrame = (style & WS_THICKFRAME) != 0;
    w->resizable = w->sizingFrame || (w->framed && (style & WS_MAXIMIZEBOX) != 0);
    SDL_SetWindowResizable(w->window, w->resizable ? SDL_TRUE : SDL_FALSE);
    ApplySizingAspect(w);
  }

  // The aspect holds where the player drags a sizing frame of a window that has that aspect. A window manager keeps a
  // window between the aspects it is told whatever asks for a size, and takes it there the moment it is told: so a
  // full screen, a window of fixed size and a window of another shape (the program's, or the player's own from a free
  // drag) go without, and the aspects told take in the size the window has, a whole number of pixels off the exact
  // aspect (it would take the window a pixel further each time otherwise). The window manager's own sizes in a drag
  // are told nothing: it keeps them between the aspects already, and a late word would take it back a step.
  void ApplySizingAspect(PlatformWindow* window) override {
    SdlWindow* w = static_cast<SdlWindow*>(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(w->window, &width, &height);
    TellSizingAspect(*w, width, height);
  }

  // Tells the window manager the aspects for a window of that client size.
  static void TellSizingAspect(SdlWindow& w, int width, int height) {
    const std::int64_t aw = w.sizingAspectWidth;
    const std::int64_t ah = w.sizingAspectHeight;
    const bool applies =
        w.framed && w.sizingFrame && aw > 0 && ah > 0 && (height == width * ah / aw || width == height * aw / ah);
    int low[2] = {0, 0};
    int high[2] = {0, 0};
    if (applies) {
      const bool narrower = width * ah < height * aw;
      low[0] = narrower ? width : w.sizingAspectWidth;
      low[1] = narrower ? height : w.sizingAspectHeight;
      high[0] = narrower ? w.sizingAspectWidth : width;
      high[1] = narrower ? w.sizingAspectHeight : height;
    }
    if (!std::equal(low, low + 2, w.aspectLow) || !std::equal(high, high + 2, w.aspectHigh)) {
      std::copy(low, low + 2, w.aspectLow);
      std::copy(high, high + 2, w.aspectHigh);
      SetX11SizingAspect(w.window, low[0], low[1], high[0], high[1]);
    }
  }

  void ApplyCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void ApplyCapture(bool captured) override { SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE); }

  void ApplyScreenSaver(bool allow) override {
    if (allow) {
      SDL_EnableScreenSaver();
    } else {
      SDL_DisableScreenSaver();
    }
  }

  void ApplyTextInput(bool on) override {
    if (on) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }

  void PollEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      Translate(e);
    }
    if (TakeHangUpSignal()) {
      OnQuitRequested();
    }
  }

  // SDL's signal handler turns SIGTERM and SIGINT into a quit event once the events are pumped; a hang-up is taken as
  // SIGTERM is.
  bool TakeQuitRequest() override {
    SDL_PumpEvents();
    SDL_Event e;
    const bool quit = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0;
    return TakeHangUpSignal() || quit;
  }

 private:
  SdlWindow* Get(WindowHandle handle) const { return static_cast<SdlWindow*>(Find(handle)); }

  bool HasFlag(WindowHandle handle, Uint32 flag) const {
    const SdlWindow* w = Get(handle);
    return w != nullptr && (SDL_GetWindowFlags(w->window) & flag) != 0;
  }

  // The window of ours the pointer is over, if any.
  const SdlWindow* MouseWindow() const {
    SDL_Window* focus = SDL_GetMouseFocus();
    return focus != nullptr ? ById(SDL_GetWindowID(focus)) : nullptr;
  }

  SdlWindow* ById(Uint32 id) const {
    for (PlatformWindow* p : Windows()) {
      SdlWindow* w = static_cast<SdlWindow*>(p);
      if (w->id == id) {
        return w;
      }
    }
    return nullptr;
  }

  bool EnsureRenderer(SdlWindow& w) {
    if (w.renderer == nullptr) {
      w.renderer = SDL_CreateRenderer(w.window, -1, 0);
      if (w.renderer != nullptr) {
        KeepGlDriverModulesLoaded();
      }
    }
    return w.renderer != nullptr;
  }

  // The client pixels' streaming texture always has the client size; a new one starts black.
  bool EnsureTexture(SdlWindow& w) {
    if (!EnsureRenderer(w)) {
      return false;
    }
    int cx = 0, cy = 0;
    SDL_GetWindowSize(w.window, &cx, &cy);
    if (w.texture != nullptr && cx == w.textureWidth && cy == w.textureHeight) {
      return true;
    }
    if (w.texture != nullptr) {
      SDL_DestroyTexture(w.texture);
      w.texture = nullptr;
    }
    if (cx <= 0 || cy <= 0) {
      return false;
    }
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cx, cy);
    if (w.texture == nullptr) {
      return false;
    }
    // The alpha byte of presented pixels means nothing on screen (as with a GDI copy): no blending.
    SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_NONE);
    w.textureWidth = cx;
    w.textureHeight = cy;
    FillTexture(w, 0xFF000000u);
    return true;
  }

  static void FillTexture(SdlWindow& w, std::uint32_t colour) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w.textureWidth) * w.textureHeight, colour);
    SDL_UpdateTexture(w.texture, nullptr, pixels.data(), w.textureWidth * 4);
  }

  // The picture's streaming texture has the picture's size; a new one starts black.
  bool EnsurePicture(SdlWindow& w, int width, int height) {
    if (width <= 0 || height <= 0 || !EnsureRenderer(w)) {
      return false;
    }
    if (w.picture != nullptr && width == w.pictureWidth && height == w.pictureHeight) {
      return true;
    }
    if (w.picture != nullptr) {
      SDL_DestroyTexture(w.picture);
      w.picture = nullptr;
    }
    w.picture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (w.picture == nullptr) {
      return false;
    }
    SDL_SetTextureBlendMode(w.picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(w.picture, w.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    w.pictureWidth = width;
    w.pictureHeight = height;
    const std::vector<std::uint32_t> black(static_cast<std::size_t>(width) * height, 0xFF000000u);
    SDL_UpdateTexture(w.picture, nullptr, black.data(), width * 4);
    return true;
  }

  // Draws what the window shows into the renderer's back buffer.
  static bool Render(SdlWindow& w) {
    switch (w.shows) {
      case SdlWindow::Shows::kFill:
        SDL_SetRenderDrawColor(w.renderer, static_cast<Uint8>(w.fill >> 16), static_cast<Uint8>(w.fill >> 8),
                               static_cast<Uint8>(w.fill), 0xFF);
        return SDL_RenderClear(w.renderer) == 0;
      case SdlWindow::Shows::kPicture:
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 0xFF);
        return w.picture != nullptr && SDL_RenderClear(w.renderer) == 0 &&
               SDL_RenderCopy(w.renderer, w.picture, nullptr, &w.output) == 0;
      case SdlWindow::Shows::kClientPixels:
        return w.texture != nullptr && SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr) == 0;
    }
    return false;
  }

  void Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        break;
      case SDL_QUIT:
        // A termination request from outside (a signal, the session ending): the program closes without asking, an
        // open dialog as by its close box.
        OnQuitRequested();
        break;
      case SDL_MOUSEMOTION:
        if (SdlWindow* w = ById(e.motion.windowID)) {
          OnMouseMove(w, e.motion.x, e.motion.y);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (SdlWindow* w = ById(e.button.windowID)) {
          const bool down = e.type == SDL_MOUSEBUTTONDOWN;
          switch (e.button.button) {
            case SDL_BUTTON_LEFT:
              OnMouseButton(w, MouseButton::Left, down, e.button.x, e.button.y);
              break;
            case SDL_BUTTON_RIGHT:
              OnMouseButton(w, MouseButton::Right, down, e.button.x, e.button.y);
              break;
            case SDL_BUTTON_MIDDLE:
              OnMouseButton(w, MouseButton::Middle, down, e.button.x, e.button.y);
              break;
            default:
              break;
          }
        }
        break;
      case SDL_MOUSEWHEEL:
        if (SdlWindow* w = ById(e.wheel.windowID)) {
          float notches = e.wheel.preciseY;
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
          }
          const ScreenPoint at = ClientToScreen(w, ScreenPoint{e.wheel.mouseX, e.wheel.mouseY});
          OnMouseWheel(w, static_cast<int>(std::lround(notches * WHEEL_DELTA)), at.x, at.y);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        TranslateKey(e.key);
        break;
      case SDL_SYSWMEVENT:
        if (e.syswm.msg != nullptr && IsInputTakenElsewhere(ReadX11InputNotice(*e.syswm.msg))) {
          OnInputTakenElsewhere();
        }
        break;
      case SDL_TEXTINPUT:
        // What the desktop's input method finished; text that CP932 cannot hold is dropped.
        if (SdlWindow* w = ById(e.text.windowID)) {
          if (std::optional<std::string> text = Utf8ToCp932Checked(e.text.text)) {
            OnTextInput(w, std::move(*text));
          }
        }
        break;
      default:
        break;
    }
  }

  // A grab by another client; or, as a key goes up, a mouse button that went down since the last key press without
  // the window seeing the press (a window manager's passive grab on the window itself, as for its Alt+drag, reports
  // no grab), or that the server holds down unseen.
  bool IsInputTakenElsewhere(const X11InputNotice& notice) {
    if (notice.pressedAnywhere) {
      pressesUnseen_ = std::min(pressesUnseen_ + 1, 64);
    }
    if (notice.pressedHere) {
      pressesUnseen_ = std::max(pressesUnseen_ - 1, 0);
    }
    if (notice.grab) {
      return true;
    }
    if (!notice.keyReleased) {
      return false;
    }
    const bool unseen = std::exchange(pressesUnseen_, 0) > 0;
    return unseen || (notice.left && !IsKeyDown(VK_LBUTTON)) || (notice.middle && !IsKeyDown(VK_MBUTTON)) ||
           (notice.right && !IsKeyDown(VK_RBUTTON));
  }

  void TranslateWindowEvent(const SDL_WindowEvent& e) {
    SdlWindow* w = ById(e.windowID);
    if (w == nullptr) {
      return;
    }
    switch (e.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        OnExposed(w);
        break;
      case SDL_WINDOWEVENT_MOVED:
        OnMoved(w, e.data1, e.data2);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A maximised window's size comes with the maximise (SIZE_MAXIMIZED), as on Windows: it is no size the
        // window was resized to.
        if ((SDL_GetWindowFlags(w->window) & SDL_WINDOW_MAXIMIZED) == 0 && !KeepGivenSize(*w, e.data1, e.data2)) {
          OnResized(w, e.data1, e.data2);
        }
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        OnMinimized(w);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        OnMaximized(w);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        OnRestored(w);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: {
        // Modifiers already held as the window gets the focus (the Alt of an Alt+Tab, or of the Alt+Enter whose
        // mode change moved the focus): SDL reports them as pressed right after this, but their press happened
        // elsewhere, so they arrive as repeats and their release is no lone Alt that opens the menu.
        heldAtFocus_ = 0;
        const SDL_Keymod mods = SDL_GetModState();
        for (std::size_t i = 0; i < std::size(kModifierKeys); ++i) {
          if ((mods & kModifierKeys[i].mod) != 0) {
            heldAtFocus_ |= 1u << i;
          }
        }
        // The click that brings the window to the front is already waiting behind the focus change.
        SDL_Event next;
        const bool byClick = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0 &&
                             next.button.windowID == w->id;
        w->focusOwed = false;
        OnFocus(w, true, byClick, false);
        break;
      }
      case SDL_WINDOWEVENT_FOCUS_LOST:
        heldAtFocus_ = 0;
        w->focusOwed = false;
        OnFocus(w, false, false, (SDL_GetWindowFlags(w->window) & SDL_WINDOW_MINIMIZED) != 0);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        OnCloseRequested(w);
        break;
      default:
        break;
    }
  }

  // A window on the screen whose style changed what its frame offers (the maximise box) since the window manager
  // framed it goes off the screen and back at the same place, for the window manager to frame it anew: the title bar
  // offers what the style says, the same before and after a trip to the full screen. Windows changes a frame in place,
  // so the focus that leaves the window as it goes and comes back with it is no change of the program's activation:
  // those focus events are dropped (a virtual full screen the window enters next would take the loss for a switch to
  // another program and minimise).
  static void RenewFrame(SdlWindow& w) {
    const Uint32 flags = SDL_GetWindowFlags(w.window);
    if (!w.framed || w.resizable == w.shownResizable || (flags & SDL_WINDOW_SHOWN) == 0 ||
        (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) {
      return;
    }
    w.shownResizable = w.resizable;
    SDL_PumpEvents();
    RenewalFocus renewal{w.id, CountFocusLosses(w.id)};
    int x = 0, y = 0;
    SDL_GetWindowPosition(w.window, &x, &y);
    SDL_HideWindow(w.window);
    SDL_SetWindowPosition(w.window, x, y);
    SDL_ShowWindow(w.window);
    if ((flags & SDL_WINDOW_INPUT_FOCUS) != 0 || w.focusOwed) {
      SDL_RaiseWindow(w.window);
    }
    // The window's loss of the focus is in the queue once the window is back: the X server sent it before the window
    // was mapped again.
    SDL_PumpEvents();
    SDL_FilterEvents(DropRenewalFocus, &renewal);
    w.focusOwed = w.focusOwed || renewal.dropping;
  }

  // A window's focus events in the queue as its frame was renewed: the losses beyond the ones it held before came of
  // the renewal, and so did the gains after such a loss.
  struct RenewalFocus {
    Uint32 id;
    int lossesBefore;
    int losses = 0;
    bool dropping = false;
  };

  static int CountFocusLosses(Uint32 id) {
    // Counted by a pass that drops nothing.
    RenewalFocus count{id, std::numeric_limits<int>::max()};
    SDL_FilterEvents(DropRenewalFocus, &count);
    return count.losses;
  }

  static int DropRenewalFocus(void* data, SDL_Event* e) {
    auto* renewal = static_cast<RenewalFocus*>(data);
    if (e->type != SDL_WINDOWEVENT || e->window.windowID != renewal->id) {
      return 1;
    }
    if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST && ++renewal->losses > renewal->lossesBefore) {
      renewal->dropping = true;
      return 0;
    }
    return e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED && renewal->dropping ? 0 : 1;
  }

  // A window without a sizing frame that the player dragged to another size goes back to the size it was given:
  // true when it did. A full-screen size is the desktop's to give.
  static bool KeepGivenSize(SdlWindow& w, int width, int height) {
    const Uint32 flags = SDL_GetWindowFlags(w.window);
    if (w.sizingFrame || w.givenWidth <= 0 || (flags & SDL_WINDOW_FULLSCREEN) != 0 ||
        (width == w.givenWidth && height == w.givenHeight)) {
      return false;
    }
    SDL_SetWindowSize(w.window, w.givenWidth, w.givenHeight);
    return true;
  }

  void TranslateKey(const SDL_KeyboardEvent& e) {
    SdlWindow* w = ById(e.windowID);
    if (w == nullptr) {
      w = static_cast<SdlWindow*>(ActiveWindow());
    }
    if (w == nullptr) {
      return;
    }
    const std::optional<KeyInfo> key =
        KeyFromHidUsage(static_cast<int>(e.keysym.scancode), (e.keysym.mod & KMOD_NUM) != 0);
    if (!key) {
      return;
    }
    // Letters and digits follow the keyboard layout, as Windows' virtual keys do.
    int virtualKey = key->virtualKey;
    const SDL_Keycode sym = e.keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
      virtualKey = 'A' + (sym - SDLK_a);
    } else if (sym >= SDLK_0 && sym <= SDLK_9 && (virtualKey >= '0' && virtualKey <= '9')) {
      virtualKey = '0' + (sym - SDLK_0);
    }
    bool repeat = e.repeat != 0;
    if (e.type == SDL_KEYDOWN && !repeat) {
      // What the mouse did before this press belongs to no key held now.
      pressesUnseen_ = 0;
    }
    for (std::size_t i = 0; i < std::size(kModifierKeys); ++i) {
      if (kModifierKeys[i].scancode == e.keysym.scancode && (heldAtFocus_ & (1u << i)) != 0) {
        heldAtFocus_ &= ~(1u << i);
        repeat = repeat || e.type == SDL_KEYDOWN;
      }
    }
    OnKey(w, virtualKey, key->scanCode, key->extended, e.type == SDL_KEYDOWN, repeat);
  }

  // Modifiers that were down when the window gained the focus and have not been reported since (kModifierKeys).
  unsigned heldAtFocus_ = 0;
  // Mouse buttons pressed anywhere since the last key press or release whose press the window has not seen.
  int pressesUnseen_ = 0;
};

}  // namespace

bool PushSdlKeyEvent(WindowSystem& system, WindowHandle window, int virtualKey, bool down) {
  auto* sdl = dynamic_cast<SdlWindowSystem*>(&system);
  return sdl != nullptr && sdl->PushKey(window, virtualKey, down);
}

bool PushSdlFocusGained(WindowSystem& system, WindowHandle window, bool altHeld) {
  auto* sdl = dynamic_cast<SdlWindowSystem*>(&system);
  return sdl != nullptr && sdl->PushFocusGained(window, altHeld);
}

std::unique_ptr<WindowSystem> CreateSdlWindowSystem() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL holds the screen saver back from the start; here the program's settings decide (AllowScreenSaver).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return nullptr;
  }
  // After SDL's start, which puts its own handler in.
  SurviveGoneX11Windows();
  EndProgramOnDisplayLoss();
  CatchHangUpSignal();
  // Text input runs only while an edit control takes text (SetTextInput): keys arrive as key messages otherwise.
  SDL_StopTextInput();
  // The desktop's own events, for what they tell of input a window manager took that SDL passes over
  // (ReadX11InputNotice).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return std::make_unique<SdlWindowSystem>();
}

}  // namespace platform
