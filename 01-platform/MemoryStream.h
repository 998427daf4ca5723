#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

// A read-only C stream over bytes in memory, which it owns until it is closed: reads, seeks and tells behave as
// they do on a file of that content. Null (with the bytes freed) when the stream cannot be made.
std::FILE* OpenMemoryStream(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);

}  // namespace platform
