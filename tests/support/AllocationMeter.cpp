// The counts behind AllocationMeter. Under AddressSanitizer its own allocator serves every block (operator new and
// the C library's malloc alike) and reports each one to hooks installed here, so its checks of new and delete stay
// in force. Otherwise the C library's allocation functions are replaced by ones that count each block and leave the
// work to the C library's own allocator: operator new comes through them too, and so do the blocks the decoding
// libraries take (libjpeg's whole-picture coefficients, zlib's windows), which are the reader's cost as much as its
// own.
#include "support/AllocationMeter.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (g++ ships no header of it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#else
// The C library's allocator under the names it keeps for programs that replace malloc.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}
#endif

namespace {

// Signed: blocks made before the counting began may be given back while it runs.
std::atomic<std::int64_t> gLiveBytes{0};
std::atomic<std::int64_t> gPeakBytes{0};
std::atomic<std::size_t> gAllocatedBytes{0};
std::atomic<std::size_t> gAllocations{0};

void CountBlock(std::size_t size) {
  const auto bytes = static_cast<std::int64_t>(size);
  const std::int64_t live = gLiveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::int64_t peak = gPeakBytes.load(std::memory_order_relaxed);
  while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void UncountBlock(std::size_t size) {
  gLiveBytes.fetch_sub(static_cast<std::int64_t>(size), std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__)

void OnMalloc(const volatile void* /*block*/, std::size_t size) { CountBlock(size); }

void OnFree(const volatile void* block) {
  // Called before the block goes back, while the allocator still knows its size.
  UncountBlock(__sanitizer_get_allocated_size(block));
}

[[maybe_unused]] const int gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);

#else

void* Counted(void* block) {
  if (block != nullptr) {
    CountBlock(malloc_usable_size(block));
  }
  return block;
}

std::size_t UsableSize(void* block) { return block != nullptr ? malloc_usable_size(block) : 0; }

#endif

}  // namespace

AllocationMeter::AllocationMeter()
    : liveAtStart_(gLiveBytes.load()), allocatedAtStart_(gAllocatedBytes.load()), allocationsAtStart_(gAllocations) {
  gPeakBytes.store(liveAtStart_);
}

std::size_t AllocationMeter::PeakBytes() const {
  const std::int64_t peak = gPeakBytes.load();
  return peak > liveAtStart_ ? static_cast<std::size_t>(peak - liveAtStart_) : 0;
}

std::int64_t AllocationMeter::LiveBytes() const { return gLiveBytes.load() - liveAtStart_; }

std::size_t AllocationMeter::AllocatedBytes() const { return gAllocatedBytes.load() - allocatedAtStart_; }

std::size_t AllocationMeter::Allocations() const { return gAllocations.load() - allocationsAtStart_; }

#if !defined(__SANITIZE_ADDRESS__)

// Every form the C library has, so that each block is counted as it comes and as it goes.
extern "C" {

void* malloc(std::size_t size) noexcept { return Counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) noexcept { return Counted(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) noexcept {
  const std::size_t before = UsableSize(block);
  void* moved = __libc_realloc(block, size);
  // A failed move leaves the block as it was; a size of 0 frees it.
  if (moved != nullptr || size == 0) {
    UncountBlock(before);
    Counted(moved);
  }
  return moved;
}

void free(void* block) noexcept {
  UncountBlock(UsableSize(block));
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return Counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
    return EINVAL;
  }
  void* made = Counted(__libc_memalign(alignment, size));
  if (made == nullptr) {
    return ENOMEM;
  }
  *block = made;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  return Counted(__libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size));
}

void* pvalloc(std::size_t size) noexcept {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return Counted(__libc_memalign(page, (std::max<std::size_t>(size, 1) + page - 1) / page * page));
}

}  // extern "C"

#endif
