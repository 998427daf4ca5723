/*
 * Supplies the display, sound and media facts, either from the platform or from an installed
 * replacement. Callers go through GetEnvironmentSource, which prefers gSource; the platform's
 * source in turn gets its sound facts from the function held in gSoundCheck.
 */
#include "07-app/diagnosis/EnvironmentSource.h"

#include <utility>

#include "01-platform/MediaFacts.h"
#include "01-platform/WindowSystem.h"
#include "03-image/display/DisplayModes.h"

namespace {

SoundDeviceCheck gSoundCheck = nullptr;

class PlatformEnvironment : public IEnvironmentSource {
 public:
  std::string MediaVersionText() override { return platform::QueryMediaVersionText(); }

  // Fields not set here keep their defaults: 3D, color key and overlay read as false, and video
  // memory as 0, meaning unknown.
  DisplayFacts QueryDisplay() override {
    DisplayFacts facts;
    facts.available = IsDirectDrawAvailable();
    const platform::ScreenSize screen = platform::GetWindowSystem().GetScreenSize();
    facts.screenWidth = screen.width;
    facts.screenHeight = screen.height;
    facts.screenDepth = GetScreenDepth() >= 0 ? GetScreenDepth() : DetectScreenDepth();
    // Presentation scales and copies through the window system: every blit the report asks about is there.
    facts.capsRead = facts.available;
    facts.hardware = facts.available;
    facts.blt = facts.available;
    facts.bltColorFill = facts.available;
    facts.bltStretch = facts.available;
    std::vector<CDisplayModeInfo> modes;
    EnumerateDisplayModes(modes);
    for (const CDisplayModeInfo& listed : modes) {
      // The values follow the field order of DisplayModeFact, so the two must change together.
      // Depths up to 8 bits count as indexed.
      facts.modes.push_back({listed.width, listed.height, listed.bitCount, listed.refreshRate, listed.bitCount <= 8,
                             listed.redMask, listed.greenMask, listed.blueMask});
    }
    return facts;
  }

  SoundFacts QuerySound() override { return gSoundCheck != nullptr ? gSoundCheck() : SoundFacts{}; }
};

// Not owned: an installed source must outlive its use here.
IEnvironmentSource* gSource = nullptr;

}  // namespace

SoundDeviceCheck SetSoundDeviceCheck(SoundDeviceCheck check) { return std::exchange(gSoundCheck, check); }

IEnvironmentSource& GetEnvironmentSource() {
  static PlatformEnvironment platformSource;
  return gSource != nullptr ? *gSource : platformSource;
}

IEnvironmentSource* SetEnvironmentSource(IEnvironmentSource* source) {
  IEnvironmentSource* previous = gSource;
  gSource = source;
  return previous;
}
