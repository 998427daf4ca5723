/*
 * Chooses the font system anew on each call, an installed override first, and builds each of the
 * two backends on its first request.
 */
#include "01-platform/FontSystem.h"

#include <atomic>

#include "01-platform/HeadlessRun.h"
#include "01-platform/freetype/FreeTypeFontSystem.h"
#include "01-platform/headless/BoxFontSystem.h"

namespace platform {

namespace {

// Held without ownership: nothing here deletes it, so an installed object must live until it is
// replaced.
std::atomic<IFontSystem*> gInstalled{nullptr};

}  // namespace

IFontSystem& GetDesktopFontSystem() {
  static CFreeTypeFontSystem fonts;
  return fonts;
}

IFontSystem& GetBoxFontSystem() {
  static CBoxFontSystem fonts;
  return fonts;
}

IFontSystem& GetFontSystem() {
  if (IFontSystem* installed = gInstalled.load()) {
    return *installed;
  }
  return IsHeadlessRun() ? GetBoxFontSystem() : GetDesktopFontSystem();
}

IFontSystem* SetFontSystem(IFontSystem* fonts) { return gInstalled.exchange(fonts); }

}  // namespace platform
