#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reading position over a LightWave object file held in memory: big-endian values and IFF chunk framing.
//
// Reads never pass the end of the data: a value cut by the end keeps only the bytes that remain (the rest 0) and
// the position stops at the end. A chunk never reaches beyond the chunk around it (or the data): a size that says
// otherwise is cut there. Either case marks the data damaged, with the first problem kept for the tools.
class CLightWaveCursor {
 public:
  // Strings keep at most this many characters; the rest up to the terminator is passed over.
  static constexpr std::size_t kMaxStringLength = 127;

  explicit CLightWaveCursor(std::span<const std::uint8_t> data);

  std::size_t GetPosition() const { return position_; }
  // True while the position lies before the end of the chunk being read.
  bool InChunk() const { return position_ < chunkEnd_; }
  // Bytes from the position to the end of the chunk being read.
  std::size_t GetChunkRemaining() const { return chunkEnd_ > position_ ? chunkEnd_ - position_ : 0; }

  // ID4 tag and U4 size; the chunk becomes the one being read, inside the one that was.
  std::uint32_t ReadChunkHeader(std::uint32_t& size);
  // ID4 tag and U2 size, otherwise as ReadChunkHeader.
  std::uint32_t ReadSubChunkHeader(std::uint32_t& size);
  // Moves to the end of the chunk being read, skips its pad byte when its size is odd, and returns to the enclosing
  // chunk.
  void EndChunk(std::uint32_t size);

  std::uint32_t ReadId4() { return ReadBigEndian(4); }
  std::uint32_t ReadU2() { return ReadBigEndian(2); }
  std::uint32_t ReadU4() { return ReadBigEndian(4); }
  std::int32_t ReadI2() { return static_cast<std::int16_t>(ReadBigEndian(2)); }
  // IEEE single precision, widened.
  double ReadF4();
  // Bytes up to and including the terminating NUL, then a pad byte when the count is odd.
  std::string ReadS0();
  // A variable index: two bytes below 0xFF00, else four bytes whose low 24 bits are the index.
  std::uint32_t ReadVariableIndex();
  // Red, green, blue and a pad byte, as 0x00RRGGBB.
  std::uint32_t ReadColorBytes();
  void Skip(std::size_t count);

  bool IsDamaged() const { return !problem_.empty(); }
  // The first problem met, with its offset; empty when there was none.
  const std::string& GetProblem() const { return problem_; }
  void ReportProblem(const std::string& text);

 private:
  std::uint32_t ReadBigEndian(std::size_t count);
  std::uint32_t OpenChunk(std::size_t sizeBytes, std::uint32_t& size);

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  std::size_t chunkEnd_ = 0;
  std::vector<std::size_t> enclosingEnds_;
  std::string problem_;
};

// The four characters of a tag as one big-endian number.
constexpr std::uint32_t LightWaveTag(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3]));
}

// The tag's four characters (unprintable bytes as '?').
std::string LightWaveTagText(std::uint32_t tag);
