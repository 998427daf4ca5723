/*
 * Passes on the window back end's version text, or an empty one without a back end or when
 * headless.
 */
#include "01-platform/MediaFacts.h"

#include "01-platform/HeadlessRun.h"
#include "01-platform/WindowBackEnd.h"

namespace platform {

std::string QueryMediaVersionText() {
  const WindowBackEnd* backEnd = GetWindowBackEnd();
  if (backEnd == nullptr || IsHeadlessRun()) {
    return {};
  }
  return backEnd->versionText();
}

}  // namespace platform
