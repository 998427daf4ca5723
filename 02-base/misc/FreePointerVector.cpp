/*
 * Hands back pool blocks, then swaps in a temporary to release capacity that clear() would keep.
 */
#include "02-base/misc/FreePointerVector.h"

#include "02-base/memory/PoolAllocator.h"

void FreePointerVector(std::vector<void*>& blocks) {
  for (void* block : blocks) {
    if (block != nullptr) {
      PoolOrHeapFree(block);
    }
  }
  std::vector<void*>().swap(blocks);
}
