#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Total physical memory of the machine in bytes.
std::uint64_t TotalPhysicalMemoryBytes();

// Physical memory available to programs now (MemAvailable, else the free memory), in bytes.
std::uint64_t AvailablePhysicalMemoryBytes();

// Lets the C heap keep memory that the program frees (up to 64 MB at its top, grown in steps of 4 MB) instead of
// handing it back to the system at once. A program whose small objects live in the pool frees its larger ones at
// the heap's top in bulk (a compiled module torn down): returned there and then, every following module would pay
// to fault the same pages in again. Called once per run; later calls do nothing.
void KeepReleasedHeapMemory();

// Tests pretend to run on a machine of the given size; nullopt restores the real answer.
void OverrideTotalPhysicalMemory(std::optional<std::uint64_t> bytes);

}  // namespace platform
