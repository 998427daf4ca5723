/*
 * Passes the version question on to the window back end, which a headless run leaves unasked;
 * without an answer the text is empty.
 */
#include "platform/MediaFacts.h"

#include "platform/HeadlessRun.h"
#include "platform/WindowBackEnd.h"

namespace platform {

std::string QueryMediaVersionText() {
  const WindowBackEnd* backEnd = GetWindowBackEnd();
  if (backEnd == nullptr || IsHeadlessRun()) {
    return {};
  }
  return backEnd->versionText();
}

}  // namespace platform
