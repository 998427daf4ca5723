#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/fs/FileContent.h"
#include "02-base/path/CPath.h"

// The one way the program reads its data files: as a stream read piecewise or whole into memory, from disk first
// when the caller asks for that and from the pack of the file's folder otherwise. Writing (text files) always goes
// to disk. One thread at a time.
class CFile {
 public:
  enum Source : std::int32_t { kSourceDisk = 0, kSourcePack = 5 };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Mode as for fopen. With "w" or "a" a disk stream for writing: 0 ok, 1 failed. Otherwise a reading stream
  // ("rb" whatever the mode): 0 ok, 1000 + n when the pack gave code n.
  int Open(std::string_view mode, const CPath& path, bool diskFirst);
  // The whole content into memory: 0 ok, 1000 + n when the pack gave code n. A disk file larger than largest is
  // not loaded (as one too large for memory), so that a reader of a small file never takes a huge one whole.
  int Load(const CPath& path, bool diskFirst, std::uint32_t largest = kLargestFileContent);
  // Stream mode: up to count bytes of the content at the current position; 0 at the end or on a failed read.
  std::size_t Read(std::size_t count, void* destination);
  // Origin 0 start, 1 current, 2 end (positions within the content); the C library's result. Another origin does
  // nothing and gives 0; a closed file gives -1.
  int Seek(std::int32_t offset, int origin);
  // Position within the content; -1 when no stream is open.
  std::int64_t Tell() const;
  // 0 ok; 2 the write failed; 100 no stream open.
  int WriteText(std::string_view text);
  // Memory mode: up to count bytes from the read pointer; 0 when nothing is loaded or all was read.
  std::size_t ReadBuffer(std::size_t count, void* destination);
  void Close();

  const CPath& GetPath() const { return path_; }
  std::uint32_t GetSize() const { return size_; }
  Source GetSource() const { return source_; }
  bool IsStreamOpen() const { return stream_ != nullptr; }
  bool IsLoaded() const { return !content_.IsEmpty(); }
  // Memory mode: the content (size bytes, then a 0 byte); null otherwise.
  const std::uint8_t* GetContent() const { return content_.Data(); }

 private:
  CPath path_;
  std::uint32_t size_ = 0;
  Source source_ = kSourceDisk;
  CFileContent content_;
  std::size_t readOffset_ = 0;
  CFileStream stream_;
  std::uint32_t start_ = 0;
  bool scrambled_ = false;
  std::unique_ptr<std::uint8_t[]> workArea_;
};

// The whole content into bytes (exactly the content on 0); CFile::Load's code, with its limit for a disk file.
int LoadFile(const CPath& path, std::vector<std::uint8_t>& bytes, bool diskFirst,
             std::uint32_t largest = kLargestFileContent);

// Replaces the file with the bytes through the atomic writer: the previous file stays intact on any failure. 0 ok;
// 1 cannot create or open (a missing folder, a read-only file) and 2 a failed write, each shown as the "Save Error"
// box; 3 the close failed.
int SaveFile(const CPath& path, const void* bytes, std::size_t count);
