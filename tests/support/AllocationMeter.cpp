// The counts behind AllocationMeter. Under AddressSanitizer its own allocator serves every block (operator new and
// the C library's malloc alike) and reports each one to hooks installed here, so its checks of new and delete stay
// in force; otherwise the replaceable operators below count what passes through them.
#include "support/AllocationMeter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (g++ ships no header of it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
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

void* CountedBlock(void* block) {
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  CountBlock(malloc_usable_size(block));
  return block;
}

void* AllocateCounted(std::size_t size) { return CountedBlock(std::malloc(std::max<std::size_t>(size, 1))); }

void* AllocateAlignedCounted(std::size_t size, std::align_val_t alignment) {
  void* block = nullptr;
  const std::size_t to = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return CountedBlock(posix_memalign(&block, to, std::max<std::size_t>(size, 1)) == 0 ? block : nullptr);
}

void ReleaseCounted(void* block) noexcept {
  if (block != nullptr) {
    UncountBlock(malloc_usable_size(block));
    std::free(block);
  }
}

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

std::size_t AllocationMeter::AllocatedBytes() const { return gAllocatedBytes.load() - allocatedAtStart_; }

std::size_t AllocationMeter::Allocations() const { return gAllocations.load() - allocationsAtStart_; }

#if !defined(__SANITIZE_ADDRESS__)

// Every form, so that no block passes from one allocator to another.
void* operator new(std::size_t size) { return AllocateCounted(size); }
void* operator new[](std::size_t size) { return AllocateCounted(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAlignedCounted(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAlignedCounted(size, alignment); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateCounted(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAlignedCounted(size, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}

void operator delete(void* block) noexcept { ReleaseCounted(block); }
void operator delete[](void* block) noexcept { ReleaseCounted(block); }
void operator delete(void* block, std::size_t) noexcept { ReleaseCounted(block); }
void operator delete[](void* block, std::size_t) noexcept { ReleaseCounted(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { ReleaseCounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { ReleaseCounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { ReleaseCounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { ReleaseCounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { ReleaseCounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { ReleaseCounted(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { ReleaseCounted(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { ReleaseCounted(block); }

#endif
