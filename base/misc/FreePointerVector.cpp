/*
 * Frees the blocks through PoolOrHeapFree, then swaps with an empty vector so the capacity goes
 * too.
 */
#include "base/misc/FreePointerVector.h"

#include "base/memory/PoolAllocator.h"

void FreePointerVector(std::vector<void*>& blocks) {
  for (void* block : blocks) {
    if (block != nullptr) {
      PoolOrHeapFree(block);
    }
  }
  std::vector<void*>().swap(blocks);
}
