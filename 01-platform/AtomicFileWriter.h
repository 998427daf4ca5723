#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The one way whole files (settings, key maps, saves) are written: the bytes go to a new file in the same folder,
// every write and the close are checked, the file is flushed to the disk and then renamed over the target, and the
// folder is flushed. Any failure leaves the previous file as it was, byte for byte. A replaced file keeps its
// permission bits; a new one gets the usual 0666 less the umask.
enum class AtomicWriteResult {
  kOk = 0,
  // The target cannot be written: no such folder, a folder of that name, or an existing read-only file.
  kCannotOpen = 1,
  // Writing, flushing or renaming failed: the previous file is untouched.
  kWriteFailed = 2,
  // Closing the new file failed: the previous file is untouched.
  kCloseFailed = 3,
};

struct AtomicWriteOutcome {
  AtomicWriteResult result = AtomicWriteResult::kOk;
  std::uint32_t systemError = 0;  // errno of the failing step
};

// Path in engine form (FileSystem.h).
AtomicWriteOutcome WriteFileAtomically(std::string_view enginePath, std::span<const std::byte> bytes);

// Tests: makes the writer's data writes fail with the given errno once `bytesBeforeFailure` bytes went through
// (a full disk midway); nothing turns it off.
void InjectAtomicWriteFailure(std::optional<std::size_t> bytesBeforeFailure, int error);

}  // namespace platform
