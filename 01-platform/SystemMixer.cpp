#include "01-platform/SystemMixer.h"

#include "01-platform/HeadlessRun.h"
#include "01-platform/WindowBackEnd.h"

namespace platform {

std::unique_ptr<SystemMixer> OpenSystemMixer(int device) {
  // A run without the desktop's sound plays on the null device; the machine's volumes say nothing about it.
  const WindowBackEnd* backEnd = GetWindowBackEnd();
  if (IsHeadlessRun() || backEnd == nullptr || backEnd->openSystemMixer == nullptr) {
    return nullptr;
  }
  return backEnd->openSystemMixer(device);
}

}  // namespace platform
