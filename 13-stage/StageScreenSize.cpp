/*
 * The window's size counts only while a window and an application both exist; otherwise the last
 * size set for windowless runs is returned.
 */
#include "13-stage/StageScreenSize.h"

#include "07-app/Application.h"

namespace {
platform::ScreenSize windowless;
}  // namespace

platform::ScreenSize GetStageScreenSize() {
  if (const CWindow* window = GetCurrentWindow(); window != nullptr && GetCurrentApplication() != nullptr) {
    return {window->GetLogicalWidth(), window->GetLogicalHeight()};
  }
  return windowless;
}

void SetWindowlessScreenSize(int width, int height) { windowless = {width, height}; }
