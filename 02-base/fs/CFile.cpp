/*
 * Reads a file from the disk or from a pack behind one interface, in one of two ways. Open gives a
 * stream for Read, Seek, Tell and WriteText; Load takes the whole content into memory for
 * ReadBuffer. A stream's file is the stretch of size_ bytes from start_, since a packed file can
 * lie inside a larger one, and positions are counted from start_. SaveFile stands apart: it writes
 * through the atomic writer and reports failures to the player.
 */
#include "02-base/fs/CFile.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "01-platform/AtomicFileWriter.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/DiskFile.h"
#include "02-base/fs/FileCompat.h"
#include "02-base/fs/PackLookup.h"

namespace {

constexpr int kFileFileId = 10157;

}  // namespace

CFile::~CFile() { Close(); }

int CFile::Open(std::string_view mode, const CPath& path, bool diskFirst) {
  Close();
  path_ = path;
  scrambled_ = false;
  // Writing and appending go to the disk whatever diskFirst says. The size stays 0 here, so Read
  // on such a stream returns nothing.
  if (mode.find_first_of("wa") != std::string_view::npos) {
    stream_.reset(OpenFileCompat(mode, path));
    if (stream_ == nullptr) {
      return 1;
    }
    start_ = 0;
    size_ = 0;
    source_ = kSourceDisk;
    return 0;
  }
  if (diskFirst && OpenDiskFile(path, stream_, start_, size_) == 0) {
    source_ = kSourceDisk;
    return 0;
  }
  const int code = GetPackLookup().OpenPackedFile(path, stream_, start_, size_);
  if (code != 0) {
    stream_.reset();
    start_ = 0;
    size_ = 0;
    // The offset keeps pack codes apart from the 1 of a failed open for writing: pack code 3 comes
    // back as 1003.
    return 1000 + code;
  }
  source_ = kSourcePack;
  scrambled_ = true;
  workArea_ = std::make_unique<std::uint8_t[]>(IPackLookup::kStreamWorkAreaSize);
  return 0;
}

int CFile::Load(const CPath& path, bool diskFirst, std::uint32_t largest) {
  Close();
  path_ = path;
  scrambled_ = false;
  if (diskFirst && LoadDiskFile(path, content_, largest) == 0) {
    source_ = kSourceDisk;
  } else {
    // Reached when the disk was not asked or could not deliver; the limit in largest was given to
    // the disk load alone.
    const int code = GetPackLookup().LoadPackedFile(path, content_);
    if (code != 0) {
      content_.Reset();
      return 1000 + code;
    }
    source_ = kSourcePack;
  }
  size_ = content_.Size();
  readOffset_ = 0;
  return 0;
}

std::size_t CFile::Read(std::size_t count, void* destination) {
  if (stream_ == nullptr) {
    return 0;
  }
  const long at = std::ftell(stream_.get());
  // Seek can move before the file's start; without this check the unsigned subtraction below would
  // wrap to a huge position.
  if (at < 0 || static_cast<std::uint64_t>(at) < start_) {
    return 0;
  }
  const std::uint64_t position = static_cast<std::uint64_t>(at) - start_;
  if (position >= size_) {
    return 0;
  }
  // Clips the request at the file's end, which matters in a pack where other bytes may follow.
  // With start_ 1000, size_ 50 and the stream at 1040, a request for 20 bytes gives position 40
  // and reads 10. A read that then falls short counts as failed and returns 0.
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position));
  if (count == 0 || std::fread(destination, 1, count, stream_.get()) != count) {
    return 0;
  }
  if (scrambled_ && source_ == kSourcePack) {
    // Takes the position within the file, not within the pack, as a read may begin anywhere after
    // a Seek.
    GetPackLookup().UnscrambleStreamBlock(path_, static_cast<std::uint32_t>(position),
                                          std::span(static_cast<std::uint8_t*>(destination), count),
                                          std::span(workArea_.get(), IPackLookup::kStreamWorkAreaSize));
  }
  return count;
}

int CFile::Seek(std::int32_t offset, int origin) {
  if (stream_ == nullptr) {
    return -1;
  }
  // Origins 0 and 2 are turned into absolute stream positions: with start_ 1000 and size_ 50,
  // offset -10 from the end goes to 1040, which Tell gives as 40.
  switch (origin) {
    case 0:
      return std::fseek(stream_.get(), static_cast<long>(start_) + offset, SEEK_SET);
    case 1:
      return std::fseek(stream_.get(), offset, SEEK_CUR);
    case 2:
      return std::fseek(stream_.get(), static_cast<long>(start_) + static_cast<long>(size_) + offset, SEEK_SET);
    default:
      return 0;
  }
}

std::int64_t CFile::Tell() const {
  if (stream_ == nullptr) {
    return -1;
  }
  const long at = std::ftell(stream_.get());
  return at < 0 ? -1 : static_cast<std::int64_t>(at) - start_;
}

int CFile::WriteText(std::string_view text) {
  if (stream_ == nullptr) {
    return 100;
  }
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream_.get()) != text.size()) {
    return 2;
  }
  return 0;
}

// Works on loaded content with its own offset: with 10 bytes loaded and 8 taken, a request for 5
// returns 2, and the next returns 0.
std::size_t CFile::ReadBuffer(std::size_t count, void* destination) {
  if (content_.IsEmpty() || readOffset_ >= size_) {
    return 0;
  }
  count = std::min<std::size_t>(count, size_ - readOffset_);
  std::memcpy(destination, content_.Data() + readOffset_, count);
  readOffset_ += count;
  return count;
}

void CFile::Close() {
  workArea_.reset();
  if (stream_ != nullptr) {
    stream_.reset();
  } else if (!content_.IsEmpty()) {
    content_.Reset();
    size_ = 0;
    readOffset_ = 0;
  }
  source_ = kSourceDisk;
}

int LoadFile(const CPath& path, std::vector<std::uint8_t>& bytes, bool diskFirst, std::uint32_t largest) {
  CFile file;
  const int code = file.Load(path, diskFirst, largest);
  if (code == 0) {
    // Reached only on success, so a failed load leaves the caller's bytes as they were.
    bytes.assign(file.GetContent(), file.GetContent() + file.GetSize());
  }
  return code;
}

int SaveFile(const CPath& path, const void* bytes, std::size_t count) {
  const platform::AtomicWriteOutcome outcome =
      platform::WriteFileAtomically(path.GetFullPath(), std::span(static_cast<const std::byte*>(bytes), count));
  switch (outcome.result) {
    case platform::AtomicWriteResult::kOk:
      return 0;
    case platform::AtomicWriteResult::kCannotOpen:
      // The 72 here and the 84 below are fixed numbers for the support code and do not follow the
      // line of the call; a living CSaveErrorSite replaces them.
      ReportSaveError(kFileFileId, 72, outcome.systemError, path);
      return 1;
    case platform::AtomicWriteResult::kWriteFailed:
      ReportSaveError(kFileFileId, 84, outcome.systemError, path);
      return 2;
    case platform::AtomicWriteResult::kCloseFailed:
      return 3;
  }
  return 3;
}
