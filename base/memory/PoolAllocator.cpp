#include "base/memory/PoolAllocator.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <cstdlib>
#include <new>

#include "platform/SystemMemory.h"

namespace {

// A free block's first bytes hold a full pointer to the next free block (remote frees only).
struct FreeBlock {
  FreeBlock* next;
};

inline constexpr std::size_t kPoolBlockCount = kPoolArenaSize / kPoolBlockSize;
inline constexpr std::size_t kPoolMapWords = kPoolBlockCount / 64;
inline constexpr std::size_t kPoolSummaryWords = kPoolMapWords / 64;
// Recently freed blocks, still warm in the cache, are handed out again first (last in, first out).
inline constexpr std::int32_t kPoolRecentCapacity = 256;

// Plain state, constant-initialised so that it is valid before any constructor of the program runs.
struct PoolState {
  std::atomic<char*> base{nullptr};
  // The most recently freed blocks; the oldest of them spill into `freeMap` when it overflows.
  void* recent[kPoolRecentCapacity] = {};
  std::int32_t recentCount = 0;
  // The other freed blocks, one bit each, handed out lowest address first: after a large structure is freed its
  // blocks are reused in address order, which the processor streams, rather than scattered over the arena.
  std::uint64_t freeMap[kPoolMapWords] = {};
  // Bit w set when freeMap[w] may be non-zero; freeMap words below `mapLow` are all zero.
  std::uint64_t freeSummary[kPoolSummaryWords] = {};
  std::size_t mapLow = kPoolMapWords;
  // Then the blocks never handed out, from `untouched` up to the arena's end.
  char* untouched = nullptr;
  std::int32_t live = 0;
  bool present = false;
  bool usable = true;
  bool checked = false;
};

constinit PoolState gPool;

// The owner thread is the first one that calls into the pool; it is identified by the address of a thread-local.
constinit thread_local char tThreadMarker = 0;
constinit std::atomic<const char*> gOwner{nullptr};

// Pool blocks freed on other threads wait here until the owner thread returns them.
constinit std::atomic<FreeBlock*> gRemoteFrees{nullptr};

bool IsOwnerThread() {
  const char* owner = gOwner.load(std::memory_order_relaxed);
  if (owner == &tThreadMarker) {
    return true;
  }
  if (owner == nullptr) {
    const char* expected = nullptr;
    return gOwner.compare_exchange_strong(expected, &tThreadMarker, std::memory_order_acq_rel) ||
           expected == &tThreadMarker;
  }
  return false;
}

bool InArena(const void* p) {
  const char* base = gPool.base.load(std::memory_order_acquire);
  const char* c = static_cast<const char*>(p);
  return base != nullptr && c >= base && c < base + kPoolArenaSize;
}

void ClearFreeBlocks() {
  gPool.recentCount = 0;
  for (std::size_t s = 0; s < kPoolSummaryWords; ++s) {
    std::uint64_t summary = gPool.freeSummary[s];
    while (summary != 0) {
      gPool.freeMap[s * 64 + static_cast<std::size_t>(std::countr_zero(summary))] = 0;
      summary &= summary - 1;
    }
    gPool.freeSummary[s] = 0;
  }
  gPool.mapLow = kPoolMapWords;
}

void MapFreeBlock(void* block) {
  const auto index = static_cast<std::size_t>(static_cast<char*>(block) - gPool.base.load(std::memory_order_relaxed)) /
                     kPoolBlockSize;
  const std::size_t word = index / 64;
  gPool.freeMap[word] |= std::uint64_t{1} << (index % 64);
  gPool.freeSummary[word / 64] |= std::uint64_t{1} << (word % 64);
  if (word < gPool.mapLow) {
    gPool.mapLow = word;
  }
}

// The lowest mapped free block, or null when the map is empty.
void* TakeMappedBlock() {
  for (std::size_t s = gPool.mapLow / 64; s < kPoolSummaryWords; ++s) {
    std::uint64_t summary = gPool.freeSummary[s];
    if (s == gPool.mapLow / 64) {
      summary &= ~std::uint64_t{0} << (gPool.mapLow % 64);
    }
    while (summary != 0) {
      const std::size_t word = s * 64 + static_cast<std::size_t>(std::countr_zero(summary));
      std::uint64_t& bits = gPool.freeMap[word];
      if (bits != 0) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
        bits &= bits - 1;
        gPool.mapLow = word;
        return gPool.base.load(std::memory_order_relaxed) + (word * 64 + bit) * kPoolBlockSize;
      }
      gPool.freeSummary[s] &= ~(std::uint64_t{1} << (word % 64));
      summary &= summary - 1;
    }
  }
  gPool.mapLow = kPoolMapWords;
  return nullptr;
}

void ReturnBlock(void* block) {
  --gPool.live;
  if (gPool.live == 0) {
    gPool.present = false;
    ReleasePoolArena();
    return;
  }
  if (gPool.recentCount == kPoolRecentCapacity) {
    // Keep the newer half warm; the older half goes to the map.
    constexpr std::int32_t kSpill = kPoolRecentCapacity / 2;
    for (std::int32_t i = 0; i < kSpill; ++i) {
      MapFreeBlock(gPool.recent[i]);
    }
    std::memmove(gPool.recent, gPool.recent + kSpill, sizeof(void*) * (kPoolRecentCapacity - kSpill));
    gPool.recentCount -= kSpill;
  }
  gPool.recent[gPool.recentCount++] = block;
}

void DrainRemoteFrees() {
  if (gRemoteFrees.load(std::memory_order_relaxed) == nullptr) {
    return;
  }
  FreeBlock* block = gRemoteFrees.exchange(nullptr, std::memory_order_acquire);
  while (block != nullptr) {
    FreeBlock* next = block->next;
    ReturnBlock(block);
    block = next;
  }
}

}  // namespace

void CreatePoolArena() {
  char* base = static_cast<char*>(std::malloc(kPoolArenaSize));
  if (base == nullptr) {
    // No room for the arena: serve everything from the heap from now on.
    gPool.present = false;
    gPool.usable = false;
    return;
  }
  // The blocks are handed out in address order as first needed, not linked up front: an arena made and released
  // as its last block comes back (a compile that frees all it built) then costs no pass over 16 MB.
  ClearFreeBlocks();
  gPool.untouched = base;
  gPool.base.store(base, std::memory_order_release);
}

void ReleasePoolArena() {
  char* base = gPool.base.exchange(nullptr, std::memory_order_acq_rel);
  std::free(base);
  ClearFreeBlocks();
  gPool.untouched = nullptr;
}

void* PoolAlloc(std::size_t size) {
  if (!IsOwnerThread()) {
    return nullptr;
  }
  DrainRemoteFrees();
  if (!gPool.present) {
    if (!gPool.usable) {
      return nullptr;
    }
    if (!gPool.checked) {
      gPool.checked = true;
      gPool.usable = platform::TotalPhysicalMemoryBytes() >= kPoolMinPhysicalMemory;
      if (!gPool.usable) {
        return nullptr;
      }
      // With the small objects in the pool, the heap holds the larger ones and sees them freed in bulk.
      platform::KeepReleasedHeapMemory();
    }
    gPool.present = true;
    CreatePoolArena();
    if (!gPool.present) {
      return nullptr;
    }
  }
  if (size > kPoolLargestRequest) {
    return nullptr;
  }
  void* block = nullptr;
  if (gPool.recentCount > 0) {
    block = gPool.recent[--gPool.recentCount];
  } else if (gPool.mapLow < kPoolMapWords) {
    block = TakeMappedBlock();
  }
  if (block == nullptr) {
    if (gPool.untouched == nullptr ||
        gPool.untouched >= gPool.base.load(std::memory_order_relaxed) + kPoolArenaSize) {
      return nullptr;
    }
    block = gPool.untouched;
    gPool.untouched += kPoolBlockSize;
  }
  ++gPool.live;
  return block;
}

bool PoolFree(void* p) {
  if (!InArena(p)) {
    return false;
  }
  if (!IsOwnerThread()) {
    auto* block = static_cast<FreeBlock*>(p);
    block->next = gRemoteFrees.load(std::memory_order_relaxed);
    while (!gRemoteFrees.compare_exchange_weak(block->next, block, std::memory_order_release,
                                               std::memory_order_relaxed)) {
    }
    return true;
  }
  if (!gPool.present) {
    return false;
  }
  ReturnBlock(p);
  DrainRemoteFrees();
  return true;
}

void* PoolOrHeapAlloc(std::size_t size) {
  if (void* p = PoolAlloc(size)) {
    return p;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}

void PoolOrHeapFree(void* p) {
  if (p == nullptr) {
    return;
  }
  if (!PoolFree(p)) {
    std::free(p);
  }
}

PoolStats GetPoolStats() {
  return PoolStats{gPool.present, gPool.usable, gPool.checked, gPool.live,
                   gPool.base.load(std::memory_order_acquire)};
}

void ResetPoolForTest() {
  if (gPool.live != 0) {
    return;
  }
  gPool.checked = false;
  gPool.usable = true;
}

void ReleasePooledBlocks(CBlockList& list) {
  while (list.nesting > 0) {
    --list.nesting;
    if (list.nesting == 0) {
      list.marker = 0;
    }
  }
  for (std::int32_t i = list.count - 1; i >= 0; --i) {
    if (list.blocks[i] != nullptr) {
      ::operator delete(list.blocks[i]);
    }
  }
  ::operator delete(list.blocks);
  list.blocks = nullptr;
  list.count = 0;
}
