#include "platform/SystemMemory.h"

#include <sys/sysinfo.h>

#include <atomic>

namespace platform {

namespace {

// UINT64_MAX marks "no override"; an atomic keeps the query safe from any thread.
std::atomic<std::uint64_t> gOverride{UINT64_MAX};

}  // namespace

std::uint64_t TotalPhysicalMemoryBytes() {
  const std::uint64_t forced = gOverride.load(std::memory_order_relaxed);
  if (forced != UINT64_MAX) {
    return forced;
  }
  struct sysinfo info {};
  if (sysinfo(&info) != 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

void OverrideTotalPhysicalMemory(std::optional<std::uint64_t> bytes) {
  gOverride.store(bytes ? *bytes : UINT64_MAX, std::memory_order_relaxed);
}

}  // namespace platform
