/*
 * Wraps a byte buffer in a C stream through glibc's fopencookie. A heap-allocated MemoryFile is
 * the cookie that the read, seek and close callbacks share, and closing the stream deletes it
 * together with the bytes.
 */
#include "01-platform/MemoryStream.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace platform {

namespace {

struct MemoryFile {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::size_t position = 0;
};

ssize_t ReadMemory(void* cookie, char* out, std::size_t count) {
  MemoryFile& file = *static_cast<MemoryFile*>(cookie);
  // A seek may have left the position past the end, where the unsigned subtraction below would
  // wrap.
  if (file.position >= file.size) {
    return 0;
  }
  count = std::min(count, file.size - file.position);
  std::memcpy(out, file.bytes.get() + file.position, count);
  file.position += count;
  return static_cast<ssize_t>(count);
}

// As on a file: any position from 0 on, also past the end, where reads give nothing.
int SeekMemory(void* cookie, off64_t* offset, int whence) {
  MemoryFile& file = *static_cast<MemoryFile*>(cookie);
  off64_t base = 0;
  switch (whence) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      base = static_cast<off64_t>(file.position);
      break;
    case SEEK_END:
      base = static_cast<off64_t>(file.size);
      break;
    default:
      errno = EINVAL;
      return -1;
  }
  // Checked before adding, so the sum can neither go negative nor overflow: with 10 bytes,
  // SEEK_END accepts -10 and refuses -11. A refused seek leaves the position unchanged.
  if (*offset < -base || *offset > std::numeric_limits<off64_t>::max() - base) {
    errno = EINVAL;
    return -1;
  }
  file.position = static_cast<std::size_t>(base + *offset);
  *offset = static_cast<off64_t>(file.position);
  return 0;
}

int CloseMemory(void* cookie) {
  delete static_cast<MemoryFile*>(cookie);
  return 0;
}

}  // namespace

std::FILE* OpenMemoryStream(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size) {
  auto file = std::make_unique<MemoryFile>();
  file->bytes = std::move(bytes);
  file->size = size;
  const cookie_io_functions_t functions{ReadMemory, nullptr, SeekMemory, CloseMemory};
  // Ownership stays with the unique_ptr until the stream exists, so a failure here frees the
  // bytes.
  std::FILE* stream = fopencookie(file.get(), "rb", functions);
  if (stream != nullptr) {
    file.release();  // closing the stream deletes it
  }
  return stream;
}

}  // namespace platform
