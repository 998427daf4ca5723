#pragma once

#include <cstdint>
#include <string_view>

class CFile;

// Reads the little-endian fields of an open raster font file; every read checks that the bytes are there.
class CRasterFileReader {
 public:
  explicit CRasterFileReader(CFile& file) : file_(file) {}

  bool Bytes(void* destination, std::size_t count);
  bool U8(std::uint8_t& value);
  bool U16(std::uint16_t& value);
  bool U32(std::uint32_t& value);
  bool I32(std::int32_t& value);
  bool F32(float& value);
  // Reads 8 bytes and compares them with the tag.
  bool Tag(std::string_view tag);

  // Position within the file; bytes from there to its end.
  std::int64_t Position() const;
  std::int64_t Remaining() const;
  // Moves to a position inside the file (its end included); false otherwise.
  bool SeekTo(std::int64_t position);
  bool Skip(std::int64_t count) { return SeekTo(Position() + count); }

 private:
  CFile& file_;
};
