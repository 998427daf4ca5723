#include "base/system/ShellServices.h"

#include "base/errors/ErrorReport.h"

namespace {

ShellServices gServices;

}  // namespace

bool IsUseMMX = true;
bool IsUseSSE = true;

void InstallShellServices(const ShellServices& services) { gServices = services; }

platform::WindowHandle GetMainWindowHandle() {
  return gServices.getMainWindowHandle != nullptr ? gServices.getMainWindowHandle() : nullptr;
}

void InvalidateMainWindow() {
  SetErrorShown();
  if (gServices.invalidateWindow != nullptr) {
    gServices.invalidateWindow(GetMainWindowHandle());
  }
}

std::string GetCurrentBuildTag() {
  const char* tag = gServices.getBuildTag != nullptr ? gServices.getBuildTag() : nullptr;
  return tag != nullptr ? std::string(tag) : std::string("?");
}
