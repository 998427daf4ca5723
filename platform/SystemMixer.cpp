#include "platform/SystemMixer.h"

namespace platform {

std::unique_ptr<SystemMixer> OpenSystemMixer(int /*device*/) { return nullptr; }

}  // namespace platform
