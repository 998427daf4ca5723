/*
 * Runs the display code against a headless window system: screen depth detection, mode listing and
 * switching, presentation, surfaces and the scaler that stretches a picture to the output. The
 * display tests share a fixture whose fake window stores each request in lists and counters, which
 * the tests read back afterwards. Surface and scaler tests stand alone and compare pixel values.
 * Several tests replace process-wide state, such as the clock source or the kernel choice, and put
 * the old value back at the end.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "01-platform/Clock.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/DDSurface.h"
#include "03-image/display/Display.h"
#include "03-image/display/DisplayWindow.h"
#include "03-image/display/PresentScaler.h"
#include "03-image/kernels/KernelImplementation.h"

namespace {

using namespace platform;

// Forwards to whichever window system is installed at the time of the call, so the registered
// class needs no state of its own.
LRESULT DefaultProc(WindowHandle w, std::uint32_t m, WPARAM wp, LPARAM lp) {
  return GetWindowSystem().DefWindowProc(w, m, wp, lp);
}

// A window that records what the display asks of it; its output is the whole screen in full screen.
class FakeWindow : public CDisplayWindow {
 public:
  // The window covers (100, 100) to (900, 700) on the screen. The cursor test computes its start
  // position from these numbers, so moving the window here changes its result.
  explicit FakeWindow(WindowSystem& system) : system_(system) {
    system.RegisterClass(WindowClass{"FAKE", &DefaultProc});
    hwnd_ = system.CreateWindow("FAKE", "", 0);
    system.SetWindowPos(hwnd_, ZOrder::Keep, 100, 100, 800, 600, 0);
  }
  WindowHandle GetHWND() const override { return hwnd_; }
  void SetModeSwitch(bool s) override { switches.push_back(s); }
  int GetLogicalWidth() const override { return 800; }
  int GetLogicalHeight() const override { return 600; }
  int GetDisplayModeOfWindow() const override { return mode; }
  bool IsMinimized() const override { return minimized; }
  // The offset is zero, so output coordinates equal client coordinates and only the size follows
  // the real client area.
  void GetOutputRect(int& w, int& h, int& x, int& y) const override {
    const ScreenRect r = system_.GetClientRect(hwnd_);
    w = r.Width();
    h = r.Height();
    x = y = 0;
  }
  // The call is recorded first and then acted on. Mode 1 leaves the window's place and size alone;
  // the other modes move it to the screen's origin at the given size. With minimizeOnChange set,
  // the window ends minimised just as the change completes, which lets a test see how the display
  // treats that state.
  void SetDisplayMode(int m, int w, int h) override {
    mode = m;
    modes.push_back({m, w, h});
    if (m != 1) {
      system_.SetWindowPos(hwnd_, ZOrder::Keep, 0, 0, w, h, 0);
    }
    if (minimizeOnChange) {
      minimized = true;
    }
  }
  void SaveWindowPosition() override { ++savedPositions; }
  void PresentRect(int x, int y, int w, int h, const CPixelBuffer&, int sx, int sy) override {
    presented.push_back({x, y, w, h, sx, sy});
  }
  // A null clip is stored as a default rectangle, so the list cannot tell it from a caller that
  // passed such a rectangle.
  void Present(const CRect* clip, const CPixelBuffer&) override { presentedClips.push_back(clip ? *clip : CRect{}); }

  struct Mode {
    int mode, width, height;
  };
  struct Rect6 {
    int x, y, w, h, sx, sy;
  };
  int mode = 1;
  bool minimized = false;
  bool minimizeOnChange = false;
  int savedPositions = 0;
  std::vector<bool> switches;
  std::vector<Mode> modes;
  std::vector<Rect6> presented;
  std::vector<CRect> presentedClips;

 private:
  // Held by reference: the window system has to outlive the window.
  WindowSystem& system_;
  WindowHandle hwnd_ = nullptr;
};

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.SetDesktop(1280, 1024, 24);
    // 640 x 480 is left out of the list on purpose of the refusal test, which needs a size that
    // the device does not offer.
    system.SetDisplayModes({{800, 600, 16, 60}, {800, 600, 32, 60}, {1280, 1024, 32, 60}});
  }
  // The order of these two members matters: the window is built from the system, and members are
  // destroyed in reverse, so the window goes first.
  ScopedHeadlessWindowSystem system;
  FakeWindow window{system};
};

// The first reading is 0, so the clock moves from 5000 to 6000 before the second reading, which is
// 0 as well and is returned. With depth 32 the first reading is good and the clock stays at 6000.
TEST_F(DisplayTest, ScreenDepthIsMeasuredAgainAfterASecondWhenZero) {
  ManualClock clock(5000);
  IClockSource* previous = SetClockSource(&clock);
  system.SetDesktop(1280, 1024, 0);
  EXPECT_EQ(DetectScreenDepth(), 0);
  EXPECT_EQ(clock.NowMs(), 6000u);
  system.SetDesktop(1280, 1024, 32);
  EXPECT_EQ(DetectScreenDepth(), 32);
  EXPECT_EQ(GetScreenDepth(), 32);
  EXPECT_EQ(clock.NowMs(), 6000u);
  // The clock is a local object, so the old source must be back before it goes out of scope. The
  // checks above are EXPECT, which carry on after a failure and still reach this line.
  SetClockSource(previous);
}

TEST_F(DisplayTest, ModesAreListedOnlyWhileADisplayExists) {
  std::vector<CDisplayModeInfo> modes;
  EXPECT_FALSE(IsDisplayModeSupported(800, 600, 32));
  // Without a display the listing returns 1; with one it returns 0 and fills the vector in the
  // order the modes were set up.
  EXPECT_EQ(EnumerateDisplayModes(modes), 1);
  CDisplay display(&window, 800, 600);
  EXPECT_TRUE(IsDisplayModeSupported(800, 600, 16));
  EXPECT_FALSE(IsDisplayModeSupported(800, 600, 24));
  ASSERT_EQ(EnumerateDisplayModes(modes), 0);
  ASSERT_EQ(modes.size(), 3u);
  // The 16-bit mode uses the 5-6-5 layout, where green takes bits 5 to 10; the 32-bit mode keeps
  // red in bits 16 to 23.
  EXPECT_EQ(modes[0].greenMask, 0x07E0u);
  EXPECT_EQ(modes[1].redMask, 0xFF0000u);
}

TEST_F(DisplayTest, ModeChangesRememberTheDesktopOnceAndRenewTheBackBuffer) {
  CDisplay display(&window, 800, 600);
  EXPECT_EQ(GetCurrentDisplay(), &display);
  EXPECT_EQ(display.GetBackBuffer(), nullptr);
  ASSERT_EQ(display.SetDisplayMode(CDisplay::kWindowed, 800, 600, 0), 0);
  ASSERT_NE(display.GetBackBuffer(), nullptr);
  EXPECT_EQ(display.GetBackBuffer()->GetWidth(), 800);
  EXPECT_TRUE(display.GetBackBuffer()->IsGdiBacked());
  // The window is told when a switch begins and again when it is over, so one mode change leaves
  // exactly one true and one false.
  EXPECT_EQ(window.switches, (std::vector<bool>{true, false}));

  ASSERT_EQ(display.SetDisplayMode(CDisplay::kFullScreen, 800, 600, 16), 0);
  EXPECT_TRUE(display.IsFullScreen());
  EXPECT_EQ(system.GetScreenSize(), (ScreenSize{800, 600}));
  EXPECT_EQ(display.GetDesktopWidth(), 1280);
  EXPECT_EQ(display.GetDesktopDepth(), 24);
  EXPECT_EQ(window.savedPositions, 2) << "the windowed position is remembered before leaving";

  // Kind 3 takes the desktop's mode whatever it is given; the desktop stays the first one remembered.
  window.mode = 2;
  ASSERT_EQ(display.SetDisplayMode(CDisplay::kDesktopFullScreen, 640, 480, 8), 0);
  EXPECT_EQ(display.GetDisplayWidth(), 1280);
  EXPECT_EQ(display.GetDisplayDepth(), 24);
  EXPECT_EQ(window.modes.back().width, 1280);
  // The count stays at 2 because this change began with window.mode at 2, where there is no
  // windowed position to remember.
  EXPECT_EQ(window.savedPositions, 2);
  EXPECT_EQ(display.GetBackBuffer()->GetWidth(), 800) << "the back buffer keeps the logical size";
}

TEST_F(DisplayTest, TheCursorKeepsItsPlaceUnlessTheWindowEndsMinimised) {
  CDisplay display(&window, 800, 600);
  // The cursor starts halfway across the window: 400 of 800 and 300 of 600. Keeping the same share
  // of a 1280 x 1024 screen gives (640, 512).
  system.SetCursorPos(100 + 400, 100 + 300);
  ASSERT_EQ(display.SetDisplayMode(CDisplay::kDesktopFullScreen, 0, 0, 0), 0);
  EXPECT_EQ(system.GetCursorPos(), (ScreenPoint{640, 512})) << "the middle stays the middle";

  window.minimizeOnChange = true;
  system.SetCursorPos(3, 4);
  ASSERT_EQ(display.SetDisplayMode(CDisplay::kFullScreen, 800, 600, 32), 0);
  EXPECT_EQ(system.GetCursorPos(), (ScreenPoint{3, 4}));
  // Cleared before the display goes out of scope, since its destructor may change the mode once
  // more.
  window.minimizeOnChange = false;
  window.minimized = false;
}

TEST_F(DisplayTest, AModeTheDeviceRefusesIsFatal) {
  ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CDisplay display(&window, 800, 600);
  EXPECT_THROW(display.SetDisplayMode(CDisplay::kFullScreen, 640, 480, 32), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "DirectDraw Error");
  // The report carries a source position, and these exact numbers are part of what is checked.
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10110);
  EXPECT_EQ(boxes.Boxes()[0].line, 258);
}

TEST_F(DisplayTest, PresentationGoesThroughTheWindowClippedToTheLogicalScreen) {
  CDisplay display(&window, 800, 600);
  display.PresentRect(nullptr);
  EXPECT_TRUE(window.presented.empty()) << "no back buffer yet";
  ASSERT_EQ(display.SetDisplayMode(CDisplay::kWindowed, 800, 600, 0), 0);
  display.PresentRect(nullptr);
  const CRect partly{700, 500, 900, 650};
  display.PresentRect(&partly);
  // A rectangle wholly off the logical screen still reaches the window, with width 0, so three
  // calls are recorded and not two.
  const CRect outside{900, 0, 950, 10};
  display.PresentRect(&outside);
  ASSERT_EQ(window.presented.size(), 3u);
  EXPECT_EQ(window.presented[0].w, 800);
  EXPECT_EQ(window.presented[0].h, 600);
  EXPECT_EQ(window.presented[1].x, 700);
  EXPECT_EQ(window.presented[1].w, 100);
  EXPECT_EQ(window.presented[1].sy, 500);
  EXPECT_EQ(window.presented[2].w, 0);
  // Present() hands the clip on as it is, unlike PresentRect(), which cut the same rectangle from
  // 200 to 100 columns.
  display.Present(&partly);
  ASSERT_EQ(window.presentedClips.size(), 1u);
  EXPECT_EQ(window.presentedClips[0], partly);
}

TEST_F(DisplayTest, LeavingReturnsToAWindow) {
  {
    CDisplay display(&window, 800, 600);
    // Marks the window as being in full screen before the change; leaving the block then runs the
    // destructor, which has to bring back the window, the desktop size and the empty
    // current-display pointer.
    window.mode = 2;
    display.SetDisplayMode(CDisplay::kFullScreen, 800, 600, 32);
  }
  EXPECT_EQ(window.modes.back().mode, CDisplay::kWindowed);
  EXPECT_EQ(GetCurrentDisplay(), nullptr);
  EXPECT_EQ(system.GetScreenSize(), (ScreenSize{1280, 1024}));
}

TEST(DDSurfaceTest, FillsConvertsAndHandsOutItsPixels) {
  ScopedHeadlessWindowSystem system;
  CDirectDrawHolder holder;
  CDDSurface surface;
  EXPECT_EQ(surface.Fill(nullptr, 0), 100);
  ASSERT_EQ(surface.Create(4, 3, true), 0);
  EXPECT_EQ(surface.ColorToSurfaceValue(0x00332211u), 0x112233u) << "COLORREF is 0x00BBGGRR";
  // The bottom of 9 lies below the three rows, so the fill has to be cut to columns 1 and 2 of
  // rows 1 and 2. The colour is red as a COLORREF and is stored as 0xFF0000.
  const CRect r{1, 1, 3, 9};
  EXPECT_EQ(surface.Fill(&r, 0x000000FFu), 0);
  CPixelBuffer* pixels = surface.GetDC();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->Row(2)[2], 0xFF0000u);
  EXPECT_EQ(pixels->Row(0)[0], 0u);
  pixels->Row(0)[0] = 0xAB123456u;
  surface.ReleaseDC();
  EXPECT_EQ(surface.ColorToSurfaceValue(0xFFFFFFFFu), 0x123456u) << "CLR_INVALID reads the first pixel";
  EXPECT_EQ(surface.GetDC()->Row(0)[0], 0xAB123456u) << "conversion leaves the pixel as it was";
  surface.ReleaseDC();

  CPixelBuffer target;
  ASSERT_EQ(target.Create(2, 2), 0);
  EXPECT_EQ(surface.CopyToBuffer(target), 1) << "only a GDI-backed buffer takes a copy";
  // The flag is set before the buffer is created again, and the copy is then accepted.
  target.SetGdiBacked(true);
  ASSERT_EQ(target.Create(2, 2), 0);
  EXPECT_EQ(surface.CopyToBuffer(target), 0);
  EXPECT_EQ(target.Row(1)[1], 0xFF0000u);
}

TEST(DDSurfaceTest, DeviceContextMisuseIsAnInternalError) {
  ScopedHeadlessWindowSystem system;
  ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CDirectDrawHolder holder;
  CDDSurface surface;
  surface.Create(2, 2, false);
  surface.GetDC();
  EXPECT_THROW(surface.GetDC(), CException_Abort);
  // The failed second GetDC() leaves the first one outstanding, so Release() is refused too and
  // the ReleaseDC() below still succeeds. Only the one after it has nothing to give back.
  EXPECT_THROW(surface.Release(), CException_Abort);
  surface.ReleaseDC();
  EXPECT_THROW(surface.ReleaseDC(), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_EQ(boxes.Boxes()[0].line, 241);
  EXPECT_EQ(boxes.Boxes()[1].line, 38);
  EXPECT_EQ(boxes.Boxes()[2].line, 249);
}

TEST(PresentScalerTest, NearestAndBilinearSampling) {
  CPixelBuffer src;
  ASSERT_EQ(src.Create(2, 2), 0);
  src.Row(0)[0] = 0xFF000000u;
  src.Row(0)[1] = 0xFF0000FFu;
  src.Row(1)[0] = 0xFF00FF00u;
  src.Row(1)[1] = 0xFFFF0000u;
  CPixelBuffer dst;
  ASSERT_EQ(dst.Create(8, 8), 0);
  const CRectF all{0, 0, 8, 8};
  const CRect clip{0, 0, 8, 8};
  // Each source pixel covers a 4 x 4 block, so the step from the first to the second pixel falls
  // between columns 3 and 4.
  StretchForPresentation(dst, all, src, clip, false);
  EXPECT_EQ(dst.Row(0)[3], 0xFF000000u);
  EXPECT_EQ(dst.Row(0)[4], 0xFF0000FFu);
  EXPECT_EQ(dst.Row(7)[7], 0xFFFF0000u);

  StretchForPresentation(dst, all, src, clip, true);
  EXPECT_EQ(dst.Row(0)[0], 0xFF000000u) << "left of and above the clamp range: the corner pixel unfiltered";
  EXPECT_EQ(dst.Row(7)[7], 0xFFFF0000u);
  // Row 0 lies above the clamp range, so column 2 (source x 0.125, weight 32) interpolates only horizontally:
  // blue (255 x 32) >> 8.
  EXPECT_EQ(dst.Row(0)[2], 0xFF00001Fu);
  // Column and row 3 map to source 0.375, so all four pixels contribute: blue, green and red each
  // come from a different one, and all three channels must be above zero.
  const std::uint32_t mid = dst.Row(3)[3];
  EXPECT_NE(mid & 0xFF, 0u);
  EXPECT_NE((mid >> 8) & 0xFF, 0u);
  EXPECT_NE((mid >> 16) & 0xFF, 0u);

  // Writes stay inside the clip.
  dst.Row(0)[0] = 1;
  const CRect corner{4, 4, 8, 8};
  StretchForPresentation(dst, all, src, corner, true);
  EXPECT_EQ(dst.Row(0)[0], 1u);
}

// The vector paths of the smooth scaler give the plain path's pixels exactly: shrinking and enlarging, fractional
// placements reaching past the destination, clips, and sources down to two pixels (one column keeps the plain path).
TEST(PresentScalerTest, EveryImplementationGivesThePlainPathsPixels) {
  const KernelImplementation chosen = GetKernelImplementation();
  // A fixed seed gives the same source pixels in every run, so a mismatch can be repeated.
  std::mt19937 random(20240611);
  struct Case {
    int srcWidth, srcHeight;
    CRectF placed;
    CRect clip;
  };
  const Case cases[] = {
      {400, 300, {0, 0, 960, 540}, {0, 0, 960, 540}}, {400, 300, {-3.25, 10.5, 700.75, 480.125}, {0, 0, 960, 540}},
      {400, 300, {0, 0, 123, 77}, {0, 0, 960, 540}},  {400, 300, {0, 0, 960, 540}, {101, 37, 517, 299}},
      {2, 2, {0, 0, 37, 19}, {0, 0, 960, 540}},       {1, 3, {0, 0, 35, 20}, {0, 0, 960, 540}},
      {5, 1, {2.5, 1.5, 60, 9}, {0, 0, 960, 540}},
  };
  for (const Case& c : cases) {
    CPixelBuffer src;
    ASSERT_EQ(src.Create(c.srcWidth, c.srcHeight), 0);
    for (int y = 0; y < c.srcHeight; ++y) {
      for (int x = 0; x < c.srcWidth; ++x) {
        src.Row(y)[x] = static_cast<std::uint32_t>(random());
      }
    }
    // Stays empty until the first available implementation has drawn. The plain one is listed
    // first, so its pixels become the reference for the others.
    std::vector<std::uint32_t> expected;
    for (const KernelImplementation implementation :
         {KernelImplementation::kScalar, KernelImplementation::kSse2, KernelImplementation::kAvx2}) {
      if (!IsKernelImplementationAvailable(implementation)) {
        continue;
      }
      SetKernelImplementation(implementation);
      CPixelBuffer dst;
      // The fill colour makes writes outside the placement or clip visible, because the whole 960
      // x 540 buffer is compared and not just the drawn part.
      ASSERT_EQ(dst.CreateFilled(960, 540, 0x12345678u), 0);
      StretchForPresentation(dst, c.placed, src, c.clip, true);
      const std::vector<std::uint32_t> got(dst.GetPixels(), dst.GetPixels() + 960 * 540);
      if (expected.empty()) {
        expected = got;
      } else {
        EXPECT_TRUE(got == expected) << GetKernelImplementationName(implementation) << " on " << c.srcWidth << "x"
                                     << c.srcHeight;
      }
    }
  }
  // The kernel choice is shared by the whole process, so later tests would otherwise run with the
  // last one tried here.
  SetKernelImplementation(chosen);
}

}  // namespace
