#include "02-base/system/CSingleInstance.h"

#include <cstring>

#include "01-platform/InstanceChannel.h"
#include "01-platform/InstanceLock.h"
#include "02-base/path/PathText.h"
#include "02-base/text/SjisString.h"

namespace {

// Room of the name buffer, its terminating zero included.
constexpr std::size_t kNameBuffer = 512;
// How long a second start waits for the running instance to answer. It answers between two frames, or within a
// dialog's loop; one that is busy longer (still starting up) is taken for one that cannot answer.
constexpr int kAnswerWaitMs = 2000;

}  // namespace

CSingleInstance::CSingleInstance()
    : lock_(std::make_unique<platform::InstanceLock>()), listener_(std::make_unique<platform::InstanceListener>()) {}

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
  listener_->Close();
  const std::string lockName = MakeInstanceLockName(name);
  const std::string programTitle = programPath != nullptr ? GetFileTitle(programPath) : std::string();
  switch (lock_->Acquire(lockName)) {
    case platform::InstanceLock::Result::kHeldElsewhere:
      // Another process's window cannot be reached from here; its owner shows it when asked.
      activatedOther_ = platform::AskRunningInstanceToRaise(
          lockName, platform::RaiseRequest{programTitle, windowClass != nullptr ? windowClass : ""}, kAnswerWaitMs);
      return;
    case platform::InstanceLock::Result::kAcquired:
      listener_->Listen(lockName, programTitle);
      acquired_ = true;
      return;
    case platform::InstanceLock::Result::kFailed:
      // A lock that cannot be made at all (no folder for it) must not keep the program from starting, just as a
      // mutex that cannot be created is no sign of another instance.
      acquired_ = true;
      return;
  }
}
