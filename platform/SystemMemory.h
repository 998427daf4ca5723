#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Total physical memory of the machine in bytes.
std::uint64_t TotalPhysicalMemoryBytes();

// Physical memory available to programs now (MemAvailable, else the free memory), in bytes.
std::uint64_t AvailablePhysicalMemoryBytes();

// Tests pretend to run on a machine of the given size; nullopt restores the real answer.
void OverrideTotalPhysicalMemory(std::optional<std::uint64_t> bytes);

}  // namespace platform
