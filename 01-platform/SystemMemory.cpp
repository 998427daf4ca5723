#include "01-platform/SystemMemory.h"

#include <malloc.h>
#include <sys/sysinfo.h>

#include <atomic>
#include <cstdio>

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

std::uint64_t AvailablePhysicalMemoryBytes() {
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, meminfo) != nullptr) {
      found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
    }
    std::fclose(meminfo);
    if (found) {
      return static_cast<std::uint64_t>(kb) * 1024u;
    }
  }
  struct sysinfo info {};
  if (sysinfo(&info) != 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

void KeepReleasedHeapMemory() {
  static std::atomic<bool> done{false};
  if (done.exchange(true, std::memory_order_relaxed)) {
    return;
  }
  constexpr int kTrimThreshold = 64 << 20;
  constexpr int kTopPad = 4 << 20;
  // Fixing the trim threshold stops the heap from raising its mapping threshold on its own, so that is fixed too,
  // at the highest value the heap would reach by itself: the pool's 16 MB arena and large pictures come from the
  // heap proper and, freed, stay ready for the next ones.
  constexpr int kMmapThreshold = 32 << 20;
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_TOP_PAD, kTopPad);
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

void OverrideTotalPhysicalMemory(std::optional<std::uint64_t> bytes) {
  gOverride.store(bytes ? *bytes : UINT64_MAX, std::memory_order_relaxed);
}

}  // namespace platform
