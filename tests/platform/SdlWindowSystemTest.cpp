#include "platform/sdl/SdlWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace platform;

std::vector<WindowMessage>* gSeen = nullptr;
WindowSystem* gSystem = nullptr;

LRESULT Proc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gSeen != nullptr) {
    gSeen->push_back(WindowMessage{window, message, wParam, lParam});
  }
  return gSystem->DefWindowProc(window, message, wParam, lParam);
}

// SDL's own video subsystem on its display-less "dummy" driver: windows, events and the renderer are real.
TEST(SdlWindowSystemTest, WindowEventRoundTripAndPresentation) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<WindowSystem> system = CreateSdlWindowSystem();
  ASSERT_NE(system, nullptr);
  gSystem = system.get();
  std::vector<WindowMessage> seen;
  gSeen = &seen;

  ASSERT_TRUE(system->RegisterClass(WindowClass{"SDLTEST", &Proc}));
  const WindowHandle window = system->CreateWindow("SDLTEST", "Moonquill", WS_CAPTION | WS_SYSMENU);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(system->IsVisible(window));
  system->SetWindowPos(window, ZOrder::Keep, 0, 0, 64, 48, SWP_NOMOVE);
  system->ShowWindow(window, SW_SHOW);
  EXPECT_TRUE(system->IsVisible(window));
  EXPECT_EQ(system->GetClientRect(window), (ScreenRect{0, 0, 64, 48}));
  EXPECT_GT(system->GetScreenSize().width, 0);
  EXPECT_FALSE(system->ListDisplayModes().empty());

  // The size change travels through SDL's event queue and comes back as WM_SIZE.
  WindowMessage m;
  bool sized = false;
  while (system->PeekMessage(m)) {
    system->DispatchMessage(m);
  }
  for (const WindowMessage& s : seen) {
    if (s.message == WM_SIZE && XFromLParam(s.lParam) == 64 && YFromLParam(s.lParam) == 48) {
      sized = true;
    }
  }
  EXPECT_TRUE(sized);

  std::vector<std::uint32_t> pixels(8 * 4, 0xFF336699u);
  pixels[0] = 0xFFFF0000u;
  pixels[1] = 0x0000FF00u;
  system->PresentPixels(window, 10, 5, PixelBlock{pixels.data(), 8, 4, 8});
  system->FlushPresentation();
  PresentedFrame frame;
  ASSERT_TRUE(system->ReadClientPixels(window, frame));
  ASSERT_EQ(frame.width, 64);
  EXPECT_EQ(frame.At(10, 5), 0xFFFF0000u);
  EXPECT_EQ(frame.At(17, 8), 0xFF336699u);
  EXPECT_EQ(frame.At(11, 5), 0xFF00FF00u) << "the alpha byte does not blend: the colour shows as it is";
  EXPECT_EQ(frame.At(0, 0) & 0xFFFFFFu, 0u) << "the rest of the client area starts black";

  system->DestroyWindow(window);
  EXPECT_FALSE(system->IsWindow(window));
  gSeen = nullptr;
  gSystem = nullptr;
}

}  // namespace
