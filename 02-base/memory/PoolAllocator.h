#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The program-wide pool of 64-byte blocks in one 16 MB arena. Requests of up to 60 bytes are served from a LIFO
// free list; the arena exists only on machines with at least 128 MB of physical memory and is handed back to the
// heap whenever no block is live. The pool belongs to the thread that first uses it (the main thread): other
// threads never get pool blocks, and a pool block they free is handed back to the owner thread, which returns it
// at its next pool call.
//
// Behind PoolOrHeapAlloc (the program-wide operator new) requests of 61-1024 bytes come from four arenas of 128-,
// 256-, 512- and 1024-byte blocks, 64 MB each, reserved on first use by the owner thread; their freed blocks are
// reused and their pages kept, and the pool's figures never count them. Larger requests go to the heap.

inline constexpr std::size_t kPoolArenaSize = 0x1000000;
inline constexpr std::size_t kPoolBlockSize = 64;
inline constexpr std::size_t kPoolLargestRequest = 60;
inline constexpr std::uint64_t kPoolMinPhysicalMemory = 0x8000000;

// A 64-byte block, or null when the pool cannot serve the request.
void* PoolAlloc(std::size_t size);
// True when the pointer lay in the arena and was taken back.
bool PoolFree(void* p);
void CreatePoolArena();
void ReleasePoolArena();

// Heap fallback shared by the global operator new and direct callers: never null (throws std::bad_alloc).
void* PoolOrHeapAlloc(std::size_t size);
void PoolOrHeapFree(void* p);

// Inspection and reset for tests.
struct PoolStats {
  bool arenaPresent;
  bool usable;
  bool memoryChecked;
  std::int32_t liveCount;
  const void* arenaBase;
};
PoolStats GetPoolStats();
// Forgets the memory check so that the next request asks again. Only valid while no block is live.
void ResetPoolForTest();

// Deletes every element (through its virtual destructor), then frees the vector's storage.
template <typename T>
void DeleteAllAndFree(std::vector<T*>& items) {
  for (T* item : items) {
    delete item;
  }
  std::vector<T*>().swap(items);
}

// Raw blocks owned by the text and mesh loaders.
struct CBlockList {
  void** blocks = nullptr;
  std::int32_t count = 0;
  std::uint32_t marker = 0;
  std::int32_t nesting = 0;
};

// Returns every block of the list (last to first) and empties it.
void ReleasePooledBlocks(CBlockList& list);
