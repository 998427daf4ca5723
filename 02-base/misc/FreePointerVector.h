#pragma once

#include <vector>

// Returns every non-null block of the vector to the program-wide allocator (PoolOrHeapAlloc), then frees the
// vector's own storage, leaving it empty.
void FreePointerVector(std::vector<void*>& blocks);
