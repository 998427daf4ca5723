// The program-wide operator new and delete: small requests from the pool, the rest from the heap. Linked into the
// game, the settings tool, demowalk and the benchmarks that measure what they run (mq_global_new), never into
// sanitizer builds.
#include <cstddef>
#include <new>

#include "02-base/memory/PoolAllocator.h"

void* operator new(std::size_t size) { return PoolOrHeapAlloc(size); }
void* operator new[](std::size_t size) { return PoolOrHeapAlloc(size); }
void operator delete(void* p) noexcept { PoolOrHeapFree(p); }
void operator delete[](void* p) noexcept { PoolOrHeapFree(p); }
void operator delete(void* p, std::size_t) noexcept { PoolOrHeapFree(p); }
void operator delete[](void* p, std::size_t) noexcept { PoolOrHeapFree(p); }
