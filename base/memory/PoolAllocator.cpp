#include "base/memory/PoolAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/SystemMemory.h"

namespace {

// A free block's first bytes hold a full pointer to the next free block.
struct FreeBlock {
  FreeBlock* next;
};

// Plain state, constant-initialised so that it is valid before any constructor of the program runs.
struct PoolState {
  std::atomic<char*> base{nullptr};
  // Freed blocks, most recent first; then the blocks never handed out, from `untouched` up to the arena's end.
  FreeBlock* head = nullptr;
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

void ReturnBlock(FreeBlock* block) {
  --gPool.live;
  block->next = gPool.head;
  gPool.head = block;
  if (gPool.live == 0) {
    gPool.present = false;
    ReleasePoolArena();
  }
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
  gPool.head = nullptr;
  gPool.untouched = base;
  gPool.base.store(base, std::memory_order_release);
}

void ReleasePoolArena() {
  char* base = gPool.base.exchange(nullptr, std::memory_order_acq_rel);
  std::free(base);
  gPool.head = nullptr;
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
  void* block = gPool.head;
  if (block != nullptr) {
    gPool.head = gPool.head->next;
  } else if (gPool.untouched != nullptr && gPool.untouched < gPool.base.load(std::memory_order_relaxed) + kPoolArenaSize) {
    block = gPool.untouched;
    gPool.untouched += kPoolBlockSize;
  } else {
    return nullptr;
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
  ReturnBlock(static_cast<FreeBlock*>(p));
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
