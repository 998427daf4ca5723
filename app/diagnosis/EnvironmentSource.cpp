/*
 * Answers questions about the display, sound device and media version through a replaceable
 * source. Callers get the source from GetEnvironmentSource, which hands out the platform-backed
 * one unless another has been set. The display answer combines the window system's screen size,
 * depth and mode list with colour masks worked out from each depth.
 */
#include "app/diagnosis/EnvironmentSource.h"

#include "platform/MediaFacts.h"
#include "platform/WindowSystem.h"

namespace {

// The usual pixel layout of each depth; the window system names depths only.
void SetPixelFormat(DisplayModeFact& mode) {
  // At 15 bits each colour has 5 bits; at 16 bits green has 6 (0x7E0) and the others 5. Every
  // depth not listed, such as 24 or 32, gets 8 bits per colour. An 8-bit mode is marked as indexed
  // and its masks are not set.
  switch (mode.bitsPerPixel) {
    case 8:
      mode.indexed = true;
      break;
    case 15:
      mode.redMask = 0x7C00;
      mode.greenMask = 0x3E0;
      mode.blueMask = 0x1F;
      break;
    case 16:
      mode.redMask = 0xF800;
      mode.greenMask = 0x7E0;
      mode.blueMask = 0x1F;
      break;
    default:
      mode.redMask = 0xFF0000;
      mode.greenMask = 0xFF00;
      mode.blueMask = 0xFF;
      break;
  }
}

class PlatformEnvironment : public IEnvironmentSource {
 public:
  std::string MediaVersionText() override { return platform::QueryMediaVersionText(); }

  DisplayFacts QueryDisplay() override {
    DisplayFacts facts;
    const platform::WindowSystem& windows = platform::GetWindowSystem();
    const platform::ScreenSize screen = windows.GetScreenSize();
    // A screen without width or height counts as no display, which also turns off the capability
    // flags below. The mode list is still filled.
    facts.available = screen.width > 0 && screen.height > 0;
    facts.screenWidth = screen.width;
    facts.screenHeight = screen.height;
    facts.screenDepth = windows.GetScreenDepth();
    // Presentation scales and copies through the renderer: every blit the report asks about is there.
    facts.capsRead = facts.available;
    facts.hardware = facts.available;
    facts.blt = facts.available;
    facts.bltColorFill = facts.available;
    facts.bltStretch = facts.available;
    for (const platform::DisplayMode& listed : windows.ListDisplayModes()) {
      DisplayModeFact mode{listed.width, listed.height, listed.bitsPerPixel, listed.refreshRate};
      SetPixelFormat(mode);
      facts.modes.push_back(mode);
    }
    return facts;
  }

  SoundFacts QuerySound() override {
    SoundFacts facts;
    facts.deviceAvailable = platform::QuerySoundDevice().available;
    return facts;
  }
};

// Not owned: null means the platform source is used.
IEnvironmentSource* gSource = nullptr;

}  // namespace

IEnvironmentSource& GetEnvironmentSource() {
  static PlatformEnvironment platformSource;
  return gSource != nullptr ? *gSource : platformSource;
}

// Returns the previous source so that the caller can put it back. The new one must outlive its use
// here, and null restores the platform source.
IEnvironmentSource* SetEnvironmentSource(IEnvironmentSource* source) {
  IEnvironmentSource* previous = gSource;
  gSource = source;
  return previous;
}
