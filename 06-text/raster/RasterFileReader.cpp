/*
 * Builds typed reads on Bytes, which succeeds only when the full count arrives. Integers are put
 * together byte by byte, so the result does not depend on the byte order of the host. Failure is
 * reported as false, and the file position is not put back.
 */
#include "06-text/raster/RasterFileReader.h"

#include <climits>
#include <cstring>

#include "02-base/fs/CFile.h"

bool CRasterFileReader::Bytes(void* destination, std::size_t count) {
  return count == 0 || file_.Read(count, destination) == count;
}

bool CRasterFileReader::U8(std::uint8_t& value) { return Bytes(&value, 1); }

bool CRasterFileReader::U16(std::uint16_t& value) {
  std::uint8_t b[2];
  if (!Bytes(b, 2)) {
    return false;
  }
  value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool CRasterFileReader::U32(std::uint32_t& value) {
  std::uint8_t b[4];
  if (!Bytes(b, 4)) {
    return false;
  }
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
  // fit after moving up 24 bits.
  value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
          static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

bool CRasterFileReader::I32(std::int32_t& value) {
  std::uint32_t bits = 0;
  if (!U32(bits)) {
    return false;
  }
  value = static_cast<std::int32_t>(bits);
  return true;
}

bool CRasterFileReader::F32(float& value) {
  std::uint32_t bits = 0;
  if (!U32(bits)) {
    return false;
  }
  // Copies the bit pattern; a cast would convert the number instead. 0x3F800000 becomes 1.0.
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

bool CRasterFileReader::Tag(std::string_view tag) {
  char bytes[8];
  // A tag of another length fails before anything is read, while a mismatch has already used up
  // its 8 bytes.
  return tag.size() == sizeof bytes && Bytes(bytes, sizeof bytes) && std::memcmp(bytes, tag.data(), sizeof bytes) == 0;
}

std::int64_t CRasterFileReader::Position() const { return file_.Tell(); }

std::int64_t CRasterFileReader::Remaining() const {
  const std::int64_t position = Position();
  return position < 0 ? 0 : static_cast<std::int64_t>(file_.GetSize()) - position;
}

bool CRasterFileReader::SeekTo(std::int64_t position) {
  // The upper limit keeps the cast below from cutting the position, as Seek gets a 32-bit offset.
  if (position < 0 || position > static_cast<std::int64_t>(file_.GetSize()) || position > INT32_MAX) {
    return false;
  }
  return file_.Seek(static_cast<std::int32_t>(position), 0) == 0;
}
