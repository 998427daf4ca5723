/*
 * Reaches files on disk in two ways, as an open C stream or whole in a content buffer. Both
 * functions clear their outputs first, then take the length from a system handle and turn the step
 * that failed into a return code.
 */
#include "02-base/fs/DiskFile.h"

#include <algorithm>

#include "02-base/fs/FileCompat.h"
#include "02-base/path/CPath.h"

int OpenDiskFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) {
  stream.reset();
  start = 0;
  size = 0;
  const platform::FileHandle file = CreateFileCompat(path, platform::GENERIC_READ, platform::FILE_SHARE_READ,
                                                     platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL);
  // A failed open of any kind counts as no such file, while later failures give 1.
  if (file == platform::kInvalidFile) {
    return 2;
  }
  const std::optional<std::uint64_t> length = platform::GetFileSize(file);
  platform::CloseFile(file);
  if (!length || *length > kLargestFileContent) {
    return 1;
  }
  stream.reset(OpenFileCompat("rb", path));
  if (stream == nullptr) {
    return 1;
  }
  // Set last, so a failure leaves 0. The limit above keeps the cast from truncating.
  size = static_cast<std::uint32_t>(*length);
  return 0;
}

int LoadDiskFile(const CPath& path, CFileContent& content, std::uint32_t largest) {
  content.Reset();
  const platform::FileHandle file =
      CreateFileCompat(path, platform::GENERIC_READ, platform::FILE_SHARE_READ, platform::OPEN_EXISTING,
                       platform::FILE_ATTRIBUTE_NORMAL | platform::FILE_FLAG_SEQUENTIAL_SCAN);
  if (file == platform::kInvalidFile) {
    return 1;
  }
  const std::optional<std::uint64_t> length = platform::GetFileSize(file);
  int code = 0;
  if (!length) {
    code = 2;
  } else if (*length > std::min(kLargestFileContent, largest) ||
             !content.Allocate(static_cast<std::uint32_t>(*length))) {
    code = 3;
  } else {
    std::size_t read = 0;
    // A short read is a failure too.
    if (!platform::ReadFile(file, content.Data(), content.Size(), read) || read != content.Size()) {
      code = 4;
    }
  }
  // The close comes first in the condition so that it runs on every path; an earlier code is kept.
  if (!platform::CloseFile(file) && code == 0) {
    code = 5;
  }
  if (code != 0) {
    content.Reset();
  }
  return code;
}
