/*
 * Checks which client pixels change when an 800x600 back buffer is presented to the headless
 * window, in windowed, scaled, letterboxed and full-screen display. The fixture fills the buffer
 * with blue, a test marks single pixels red, presents all or part of it, and reads the result back
 * through Client(). Black stands for client pixels the picture did not reach.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/config/SystemConfig.h"
#include "image/core/PixelBuffer.h"

namespace {

using namespace platform;

class PresentationTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    // The base fixture goes first: the tests need its window and system as well as the buffer.
    HeadlessWindowTest::SetUp();
    ASSERT_EQ(back.CreateFilled(800, 600, kBlue), 0);
  }
  std::uint32_t Client(int x, int y) const {
    // The rectangle is asked for on each call because its width is the row stride, and tests
    // resize the window. The point must lie inside the client area, as nothing checks it.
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
  // Right and bottom are exclusive, so (20, 10) is the last pixel copied.
  const CRect clip{0, 0, 21, 11};
  window.Present(&clip, back);
  EXPECT_EQ(Client(20, 10), kRed);
  EXPECT_EQ(Client(0, 0), kBlue);
  EXPECT_EQ(Client(21, 10), kBlack) << "outside the clip nothing is copied";
  // Destination position and size come first, then the source position: source (20, 10) lands on
  // (100, 50).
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
  // The rectangle is in logical pixels; at scale 2, (200, 100) covers 400 to 401 by 200 to 201,
  // and the margin widens that to 399 to 402 by 199 to 202.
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
  // The configuration is shared by the whole process, so the change must not reach later tests.
  GetSystemConfig().Reset();
}

TEST_F(PresentationTest, VirtualFullScreenLetterboxesThePicture) {
  system.SetDesktop(1920, 1200);
  window.SetDisplayMode(kDisplayModeVirtualFullScreen, 0, 0);
  window.Present(nullptr, back);
  // Scale 2 makes the picture 1600 wide on a 1920 desktop: columns 0 to 159 and 1760 to 1919 stay
  // black, and 160 to 1759 show it.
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
  // The picture sits unscaled in the top-left corner of the 1024x768 screen, so its first pixel
  // outside is (800, 600).
  EXPECT_EQ(Client(800, 600), kBlack);
  window.SetDisplayMode(kDisplayModeWindow, 0, 0);
}

}  // namespace
