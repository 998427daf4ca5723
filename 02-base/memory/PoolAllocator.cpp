#include "02-base/memory/PoolAllocator.h"

#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "01-platform/SystemMemory.h"

namespace {

// A free block's first bytes hold a full pointer to the next free block (remote frees only).
struct FreeBlock {
  FreeBlock* next;
};

// Freed blocks of one arena. The most recently freed, still warm in the cache, are handed out again first (last in,
// first out); older ones are kept one bit each and handed out lowest address first, so that after a large
// structure is freed its blocks are reused in address order, which the processor streams, rather than scattered.
template <std::size_t BlockSize, std::size_t ArenaSize>
struct CPoolFreeSet {
  static constexpr std::size_t kMapWords = ArenaSize / BlockSize / 64;
  static constexpr std::size_t kSummaryWords = (kMapWords + 63) / 64;
  static constexpr std::int32_t kRecentCapacity = 256;

  void* recent[kRecentCapacity] = {};
  std::int32_t recentCount = 0;
  std::uint64_t freeMap[kMapWords] = {};
  // Bit w set when freeMap[w] may be non-zero; freeMap words below `mapLow` are all zero.
  std::uint64_t freeSummary[kSummaryWords] = {};
  std::size_t mapLow = kMapWords;

  void Clear() {
    recentCount = 0;
    for (std::size_t s = 0; s < kSummaryWords; ++s) {
      std::uint64_t summary = freeSummary[s];
      while (summary != 0) {
        freeMap[s * 64 + static_cast<std::size_t>(std::countr_zero(summary))] = 0;
        summary &= summary - 1;
      }
      freeSummary[s] = 0;
    }
    mapLow = kMapWords;
  }

  void Put(char* base, void* block) {
    if (recentCount == kRecentCapacity) {
      // Keep the newer half warm; the older half goes to the map.
      constexpr std::int32_t kSpill = kRecentCapacity / 2;
      for (std::int32_t i = 0; i < kSpill; ++i) {
        Map(base, recent[i]);
      }
      std::memmove(recent, recent + kSpill, sizeof(void*) * (kRecentCapacity - kSpill));
      recentCount -= kSpill;
    }
    recent[recentCount++] = block;
  }

  // A freed block, or null when there is none.
  void* Take(char* base) {
    if (recentCount > 0) {
      return recent[--recentCount];
    }
    if (mapLow < kMapWords) {
      return TakeMapped(base);
    }
    return nullptr;
  }

 private:
  void Map(char* base, void* block) {
    const auto index = static_cast<std::size_t>(static_cast<char*>(block) - base) / BlockSize;
    const std::size_t word = index / 64;
    freeMap[word] |= std::uint64_t{1} << (index % 64);
    freeSummary[word / 64] |= std::uint64_t{1} << (word % 64);
    if (word < mapLow) {
      mapLow = word;
    }
  }

  void* TakeMapped(char* base) {
    for (std::size_t s = mapLow / 64; s < kSummaryWords; ++s) {
      std::uint64_t summary = freeSummary[s];
      if (s == mapLow / 64) {
        summary &= ~std::uint64_t{0} << (mapLow % 64);
      }
      while (summary != 0) {
        const std::size_t word = s * 64 + static_cast<std::size_t>(std::countr_zero(summary));
        std::uint64_t& bits = freeMap[word];
        if (bits != 0) {
          const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
          bits &= bits - 1;
          mapLow = word;
          return base + (word * 64 + bit) * BlockSize;
        }
        freeSummary[s] &= ~(std::uint64_t{1} << (word % 64));
        summary &= summary - 1;
      }
    }
    mapLow = kMapWords;
    return nullptr;
  }
};

// Plain state, constant-initialised so that it is valid before any constructor of the program runs.
struct PoolState {
  std::atomic<char*> base{nullptr};
  CPoolFreeSet<kPoolBlockSize, kPoolArenaSize> freed;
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

void ReturnBlock(void* block) {
  --gPool.live;
  if (gPool.live == 0) {
    gPool.present = false;
    ReleasePoolArena();
    return;
  }
  gPool.freed.Put(gPool.base.load(std::memory_order_relaxed), block);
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

// Requests a little too large for the pool (most of the compilers' tree nodes and argument lists) come from arenas
// of their own with 128- to 1024-byte blocks, which the heap would otherwise serve slowly from fragmented bins,
// trimming and regrowing its top as modules are built and torn down. Like the pool they are the owner thread's;
// they sit behind PoolOrHeapAlloc only, so the pool's own figures never count them. An arena is reserved at its
// first use and kept: its pages are touched only as blocks are first handed out.
inline constexpr std::size_t kMidArenaSize = 0x4000000;

template <std::size_t BlockSize>
struct CMidArena {
  std::atomic<char*> base{nullptr};
  char* untouched = nullptr;
  CPoolFreeSet<BlockSize, kMidArenaSize> freed;
  // Blocks freed on other threads, returned at the owner's next call.
  std::atomic<FreeBlock*> remote{nullptr};
  // The reservation failed once: later requests go to the heap without asking for 64 MB again.
  bool unavailable = false;

  bool Contains(const void* p) const {
    const char* b = base.load(std::memory_order_acquire);
    const char* c = static_cast<const char*>(p);
    return b != nullptr && c >= b && c < b + kMidArenaSize;
  }

  // Owner thread only; null when the arena cannot be had or is full.
  void* Alloc() {
    char* b = base.load(std::memory_order_relaxed);
    if (b == nullptr) {
      if (unavailable) {
        return nullptr;
      }
      b = static_cast<char*>(std::malloc(kMidArenaSize));
      if (b == nullptr) {
        unavailable = true;
        return nullptr;
      }
      untouched = b;
      base.store(b, std::memory_order_release);
    }
    DrainRemote(b);
    if (void* block = freed.Take(b)) {
      return block;
    }
    if (untouched >= b + kMidArenaSize) {
      return nullptr;
    }
    void* block = untouched;
    untouched += BlockSize;
    return block;
  }

  // For a block that Contains() accepted.
  void Free(void* p) {
    if (!IsOwnerThread()) {
      auto* block = static_cast<FreeBlock*>(p);
      block->next = remote.load(std::memory_order_relaxed);
      while (!remote.compare_exchange_weak(block->next, block, std::memory_order_release, std::memory_order_relaxed)) {
      }
      return;
    }
    char* b = base.load(std::memory_order_relaxed);
    freed.Put(b, p);
    DrainRemote(b);
  }

 private:
  void DrainRemote(char* b) {
    if (remote.load(std::memory_order_relaxed) == nullptr) {
      return;
    }
    FreeBlock* block = remote.exchange(nullptr, std::memory_order_acquire);
    while (block != nullptr) {
      FreeBlock* next = block->next;
      freed.Put(b, block);
      block = next;
    }
  }
};

constinit CMidArena<128> gMidArena128;
constinit CMidArena<256> gMidArena256;
constinit CMidArena<512> gMidArena512;
constinit CMidArena<1024> gMidArena1024;
inline constexpr std::size_t kMidLargestRequest = 1024;

// Owner thread only: a block of the smallest class that fits, or null.
void* MidArenaAlloc(std::size_t size) {
  if (size <= 128) {
    return gMidArena128.Alloc();
  }
  if (size <= 256) {
    return gMidArena256.Alloc();
  }
  if (size <= 512) {
    return gMidArena512.Alloc();
  }
  return gMidArena1024.Alloc();
}

// True when the block was a mid arena's and went back to it.
bool MidArenaFree(void* p) {
  if (gMidArena128.Contains(p)) {
    gMidArena128.Free(p);
  } else if (gMidArena256.Contains(p)) {
    gMidArena256.Free(p);
  } else if (gMidArena512.Contains(p)) {
    gMidArena512.Free(p);
  } else if (gMidArena1024.Contains(p)) {
    gMidArena1024.Free(p);
  } else {
    return false;
  }
  return true;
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
  gPool.freed.Clear();
  gPool.untouched = base;
  gPool.base.store(base, std::memory_order_release);
}

void ReleasePoolArena() {
  char* base = gPool.base.exchange(nullptr, std::memory_order_acq_rel);
  std::free(base);
  gPool.freed.Clear();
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
  void* block = gPool.freed.Take(gPool.base.load(std::memory_order_relaxed));
  if (block == nullptr) {
    if (gPool.untouched == nullptr || gPool.untouched >= gPool.base.load(std::memory_order_relaxed) + kPoolArenaSize) {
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
    while (
        !gRemoteFrees.compare_exchange_weak(block->next, block, std::memory_order_release, std::memory_order_relaxed)) {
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
  // The pool's arena is present only on the owner thread of a machine large enough for it.
  if (size <= kMidLargestRequest && IsOwnerThread() && gPool.present) {
    if (void* p = MidArenaAlloc(size)) {
      return p;
    }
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
  if (PoolFree(p)) {
    return;
  }
  if (!MidArenaFree(p)) {
    std::free(p);
  }
}

PoolStats GetPoolStats() {
  return PoolStats{gPool.present, gPool.usable, gPool.checked, gPool.live, gPool.base.load(std::memory_order_acquire)};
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
