// The program-wide operator new and delete: small requests from the pool, the rest from the heap. Linked only
// where it is asked for (today the script compiler's benchmark; the game and its tools still use the heap), never
// into sanitizer builds.
#include <cstddef>
#include <new>

#include "base/memory/PoolAllocator.h"

void* operator new(std::size_t size) { return PoolOrHeapAlloc(size); }
void* operator new[](std::size_t size) { return PoolOrHeapAlloc(size); }
void operator delete(void* p) noexcept { PoolOrHeapFree(p); }
void operator delete[](void* p) noexcept { PoolOrHeapFree(p); }
void operator delete(void* p, std::size_t) noexcept { PoolOrHeapFree(p); }
void operator delete[](void* p, std::size_t) noexcept { PoolOrHeapFree(p); }
