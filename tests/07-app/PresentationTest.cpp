#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "01-platform/sdl/SdlWindowSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/config/SystemConfig.h"
#include "AppTestSupport.h"

namespace {

using namespace platform;

class PresentationTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    ASSERT_EQ(back.CreateFilled(800, 600, kBlue), 0);
  }
  std::uint32_t Client(int x, int y) const {
    const ScreenRect r = system.GetClientRect(window.GetHWND());
    return system.ClientPixels(window.GetHWND())[static_cast<std::size_t>(y) * r.Width() + x];
  }

  static constexpr std::uint32_t kBlue = 0xFF0000FFu;
  static constexpr std::uint32_t kRed = 0xFFFF0000u;
  static constexpr std::uint32_t kBlack = 0xFF000000u;
  CPixelBuffer back;
};

TEST_F(PresentationTest, AtTheLogicalSizeRectanglesAreCopiedAsTheyAre) {
  back.Row(10)[20] = kRed;
  const CRect clip{0, 0, 21, 11};
  window.Present(&clip, back);
  EXPECT_EQ(Client(20, 10), kRed);
  EXPECT_EQ(Client(0, 0), kBlue);
  EXPECT_EQ(Client(21, 10), kBlack) << "outside the clip nothing is copied";
  window.PresentRect(100, 50, 2, 2, back, 20, 10);
  EXPECT_EQ(Client(100, 50), kRed);
}

TEST_F(PresentationTest, AScaledWindowResamplesOnlyTheChangedArea) {
  system.SetDesktop(1920, 1200);  // room for a 1600x1200 client area
  ASSERT_EQ(window.SetClientSize(1600, 1200), 0);
  window.Present(nullptr, back);
  EXPECT_EQ(Client(0, 0), kBlue);
  EXPECT_EQ(Client(1599, 1199), kBlue);

  back.Row(100)[200] = kRed;
  back.Row(300)[400] = kRed;
  window.PresentRect(200, 100, 1, 1, back, 200, 100);
  // Half a source pixel of margin around the 2x2 destination block of the changed pixel.
  EXPECT_NE(Client(401, 201), kBlue);
  EXPECT_NE(Client(399, 199), kBlue) << "the interpolated margin";
  EXPECT_NE(Client(402, 202), kBlue);
  EXPECT_EQ(Client(398, 198), kBlue);
  EXPECT_EQ(Client(403, 203), kBlue);
  EXPECT_EQ(Client(800, 600), kBlue) << "the other changed pixel was not presented";
}

TEST_F(PresentationTest, WithoutSmoothScreenTheScaleIsNearestNeighbour) {
  GetSystemConfig().IsSmoothScreen = false;
  system.SetDesktop(1920, 1200);  // room for a 1600x1200 client area
  ASSERT_EQ(window.SetClientSize(1600, 1200), 0);
  back.Row(100)[200] = kRed;
  window.Present(nullptr, back);
  EXPECT_EQ(Client(400, 200), kRed);
  EXPECT_EQ(Client(401, 201), kRed);
  EXPECT_EQ(Client(399, 199), kBlue) << "no blending with the neighbours";
  EXPECT_EQ(Client(402, 202), kBlue);
  GetSystemConfig().Reset();
}

TEST_F(PresentationTest, VirtualFullScreenLetterboxesThePicture) {
  system.SetDesktop(1920, 1200);
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  window.Present(nullptr, back);
  EXPECT_EQ(Client(159, 600), kBlack);
  EXPECT_EQ(Client(160, 0), kBlue);
  EXPECT_EQ(Client(1759, 1199), kBlue);
  EXPECT_EQ(Client(1760, 600), kBlack);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

TEST_F(PresentationTest, FullScreenCopiesOneToOne) {
  window.SetDisplayMode(kDisplayModeFullScreen, 1024, 768);
  back.Row(0)[0] = kRed;
  window.Present(nullptr, back);
  EXPECT_EQ(Client(0, 0), kRed);
  EXPECT_EQ(Client(799, 599), kBlue);
  EXPECT_EQ(Client(800, 600), kBlack);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

// The desktop decides the window's size in the end (a window manager that imposes one, or none that would make a
// window full screen): the picture and the mouse follow the client area the window really has.
TEST_F(PresentationTest, ThePictureFollowsTheSizeTheWindowReallyHas) {
  GetSystemConfig().IsLockWindowSize = true;
  back.Row(599)[799] = kRed;
  // A locked window made 1024x768 by the desktop.
  system.SetWindowPos(Hwnd(), ZOrder::Keep, 0, 0, 1024, 768, SWP_NOMOVE);
  Pump();
  window.Present(nullptr, back);
  EXPECT_EQ(Client(1023, 767), kRed) << "scaled onto the whole client area";
  EXPECT_EQ(Client(0, 0), kBlue);
  EXPECT_DOUBLE_EQ(window.GetOutputTransform().scaleX, 1.28);

  // The virtual full screen in a window the desktop left at 800x600 on a 1920x1200 screen.
  system.SetDesktop(1920, 1200);
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  system.SetWindowPos(Hwnd(), ZOrder::Keep, 0, 0, 800, 600, 0);
  Pump();
  window.Present(nullptr, back);
  EXPECT_EQ(Client(799, 599), kRed) << "not zoomed and cropped";
  EXPECT_EQ(Client(0, 0), kBlue);
  int w = 0, h = 0, x = 0, y = 0;
  window.GetOutputRect(w, h, x, y);
  EXPECT_EQ((ScreenRect{x, y, x + w, y + h}), (ScreenRect{0, 0, 800, 600}));
  EXPECT_DOUBLE_EQ(window.GetOutputTransform().scaleX, 1.0);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
  GetSystemConfig().Reset();
}

// What a window of the given client size shows after presenting the picture, on the window system in use, and
// whether that system scaled the picture by itself.
PresentedFrame PresentOnce(WindowSystem& system, const CPixelBuffer& picture, int clientWidth, int clientHeight,
                           bool& scaledBySystem) {
  WindowSystem* previous = SetWindowSystem(&system);
  PresentedFrame frame;
  {
    CWindowParams params = GameLikeParams();
    params.className = "MQPRESENTCOMPARE";
    params.logicalWidth = picture.GetWidth();
    params.logicalHeight = picture.GetHeight();
    CWindow window;
    EXPECT_EQ(window.Create(params), 0);
    EXPECT_EQ(window.SetClientSize(clientWidth, clientHeight), 0);
    system.ShowWindow(window.GetHWND(), SW_SHOW);
    scaledBySystem = system.PresentPicture(window.GetHWND(), picture.GetWidth(), picture.GetHeight(), 0, 0,
                                           PixelBlock{}, ScreenRect{0, 0, clientWidth, clientHeight}, true);
    window.Present(nullptr, picture);
    system.FlushPresentation();
    EXPECT_TRUE(system.ReadClientPixels(window.GetHWND(), frame));
  }
  SetWindowSystem(previous);
  return frame;
}

// The renderer's scaling (SDL's own software renderer, on SDL's display-less driver) against the software scaler
// of runs without a display: the same picture within a small tolerance at 1:1, 2:1 and a fractional scale. The
// picture has detail a few pixels wide, so a sampling shift of half a pixel would show.
TEST(SdlPresentationTest, TheRendererShowsWhatTheSoftwareScalerShows) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::unique_ptr<WindowSystem> sdl = CreateSdlWindowSystem();
  ASSERT_NE(sdl, nullptr);
  CPixelBuffer picture;
  ASSERT_EQ(picture.Create(400, 300), 0);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      const auto wave = [](double v) { return static_cast<std::uint32_t>(std::lround(128 + 100 * std::sin(v))); };
      picture.Row(y)[x] = 0xFF000000u | wave(x * 0.4) << 16 | wave(y * 0.3) << 8 | wave((x + 2 * y) * 0.2);
    }
  }
  struct Case {
    int width;
    int height;
    bool smooth;
    int tolerance;  // per channel, inside a border of two pixels
  };
  for (const Case c : {Case{400, 300, true, 0}, Case{800, 600, true, 2}, Case{680, 510, true, 2},
                       Case{400, 300, false, 0}, Case{800, 600, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.smooth ? " smooth" : " nearest"));
    GetSystemConfig().IsSmoothScreen = c.smooth;
    ScopedHeadlessWindowSystem headless;
    headless.SetDesktop(1024, 768);
    bool softwareScaledBySystem = true;
    bool renderedBySystem = false;
    const PresentedFrame software = PresentOnce(headless, picture, c.width, c.height, softwareScaledBySystem);
    const PresentedFrame rendered = PresentOnce(*sdl, picture, c.width, c.height, renderedBySystem);
    EXPECT_FALSE(softwareScaledBySystem);
    EXPECT_TRUE(renderedBySystem);

    ASSERT_EQ(software.width, c.width);
    ASSERT_EQ(rendered.width, c.width);
    ASSERT_EQ(rendered.height, c.height);
    int worst = 0;
    for (int y = 2; y < c.height - 2; ++y) {
      for (int x = 2; x < c.width - 2; ++x) {
        for (int shift = 0; shift < 24; shift += 8) {
          const int a = static_cast<int>((software.At(x, y) >> shift) & 0xFF);
          const int b = static_cast<int>((rendered.At(x, y) >> shift) & 0xFF);
          worst = std::max(worst, std::abs(a - b));
        }
      }
    }
    EXPECT_LE(worst, c.tolerance);
  }
  GetSystemConfig().Reset();
}

}  // namespace
