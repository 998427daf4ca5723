#include "base/system/CSingleInstance.h"

#include <cstring>

#include "base/text/SjisString.h"
#include "platform/InstanceLock.h"

namespace {

// Room of the name buffer, its terminating zero included.
constexpr std::size_t kNameBuffer = 512;

}  // namespace

CSingleInstance::CSingleInstance() : lock_(std::make_unique<platform::InstanceLock>()) {}

CSingleInstance::~CSingleInstance() = default;

std::string MakeInstanceLockName(const char* name) {
  std::string text = name != nullptr ? std::string(name, strnlen(name, kNameBuffer - 1)) : std::string();
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (text[pos] == '\\') {
      text[pos] = '+';
    }
  }
  return text;
}

void CSingleInstance::Acquire(const char* name, const char* programPath, const char* windowClass) {
  acquired_ = false;
  activatedOther_ = false;
  switch (lock_->Acquire(MakeInstanceLockName(name))) {
    case platform::InstanceLock::Result::kHeldElsewhere: {
      // A visible window would be shown and raised here; none can be found on this platform.
      const platform::WindowHandle other =
          FindRunningInstance(programPath, windowClass != nullptr ? std::string(windowClass) : std::string());
      activatedOther_ = other != nullptr;
      return;
    }
    case platform::InstanceLock::Result::kAcquired:
    case platform::InstanceLock::Result::kFailed:
      // A lock that cannot be made at all (no folder for it) must not keep the program from starting, just as a
      // mutex that cannot be created is no sign of another instance.
      acquired_ = true;
      return;
  }
}

platform::WindowHandle FindRunningInstance(const char* /*programPath*/, const std::string& /*windowClass*/) {
  return nullptr;
}
