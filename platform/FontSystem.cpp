/*
 * Hands out the font system in use: the installed one first, else the box fonts in a headless run
 * and the FreeType fonts otherwise.
 */
#include "platform/FontSystem.h"

#include <atomic>

#include "platform/HeadlessRun.h"
#include "platform/freetype/FreeTypeFontSystem.h"
#include "platform/headless/BoxFontSystem.h"

namespace platform {

namespace {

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
  // Only the system chosen here is constructed, on its first use, so a headless run does not set
  // up FreeType through this call.
  return IsHeadlessRun() ? GetBoxFontSystem() : GetDesktopFontSystem();
}

IFontSystem* SetFontSystem(IFontSystem* fonts) { return gInstalled.exchange(fonts); }

}  // namespace platform
