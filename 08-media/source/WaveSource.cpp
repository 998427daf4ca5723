#include "08-media/source/WaveSource.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::uint32_t FourCc(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

std::uint32_t LittleEndian32(const std::uint8_t* b) {
  return b[0] | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
         static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t LittleEndian16(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }

bool ReadWord(CFile& file, std::uint32_t& word) {
  std::uint8_t bytes[4];
  if (file.Read(sizeof bytes, bytes) != sizeof bytes) {
    return false;
  }
  word = LittleEndian32(bytes);
  return true;
}

// Positions the stream at a byte of the file (at its end for anything beyond), in steps the stream's 32-bit seek
// can take.
void SeekTo(CFile& file, std::uint64_t position) {
  std::uint64_t left = std::min<std::uint64_t>(position, file.GetSize());
  file.Seek(0, 0);
  while (left > 0) {
    const std::int32_t step = static_cast<std::int32_t>(std::min<std::uint64_t>(left, INT32_MAX));
    file.Seek(step, 1);
    left -= static_cast<std::uint64_t>(step);
  }
}

// Skips a chunk's body and its pad byte.
void SkipChunk(CFile& file, std::uint32_t size) {
  SeekTo(file, static_cast<std::uint64_t>(file.Tell()) + size + (size & 1u));
}

// Walks the chunks from the stream's position to the one with the id, leaving the stream at its body: 0 with its
// size, or the code for a missing id or size word.
int FindChunk(CFile& file, std::uint32_t wanted, int noIdCode, int noSizeCode, std::uint32_t& size) {
  for (;;) {
    std::uint32_t id = 0;
    if (!ReadWord(file, id)) {
      return noIdCode;
    }
    if (!ReadWord(file, size)) {
      return noSizeCode;
    }
    if (id == wanted) {
      return 0;
    }
    SkipChunk(file, size);
  }
}

}  // namespace

int CWaveSource::Open(const CPath& path) {
  path_ = path;
  file_.Close();
  if (file_.Open("rb", CPath(path.GetFullPath()), true) != 0) {
    return kCannotOpen;
  }
  std::uint32_t id = 0;
  std::uint32_t size = 0;
  if (!ReadWord(file_, id)) {
    return kNoRiffId;
  }
  if (id != FourCc("RIFF")) {
    return kNotRiff;
  }
  if (!ReadWord(file_, size)) {
    return kNoRiffSize;
  }
  if (!ReadWord(file_, id)) {
    return kNoFormType;
  }
  if (id != FourCc("WAVE")) {
    return kNotWave;
  }
  if (const int code = FindChunk(file_, FourCc("fmt "), kNoFormatChunk, kNoFormatSize, size); code != 0) {
    return code;
  }
  // The record's 18 bytes; what a shorter chunk lacks is 0 (the extra size included), what a longer one holds
  // beyond them is skipped.
  std::uint8_t record[18] = {};
  const std::size_t taken = std::min<std::size_t>(size, sizeof record);
  file_.Read(taken, record);
  if (size < sizeof record) {
    record[16] = record[17] = 0;
  }
  SeekTo(file_, static_cast<std::uint64_t>(file_.Tell()) + (size - taken) + (size & 1u));
  platform::WaveFormat format;
  format.formatTag = LittleEndian16(record);
  format.channels = LittleEndian16(record + 2);
  format.samplesPerSec = LittleEndian32(record + 4);
  format.avgBytesPerSec = LittleEndian32(record + 8);
  format.blockAlign = LittleEndian16(record + 12);
  format.bitsPerSample = LittleEndian16(record + 14);
  format.extraSize = LittleEndian16(record + 16);
  if (const int code = FindChunk(file_, FourCc("data"), kNoDataChunk, kNoDataSize, size); code != 0) {
    return code;
  }
  dataOffset_ = static_cast<std::uint64_t>(file_.Tell());
  Rewind();
  const std::uint64_t held = file_.GetSize() - std::min<std::uint64_t>(dataOffset_, file_.GetSize());
  SetFormat(format, std::min<std::uint64_t>(size, held));
  return 0;
}

bool CWaveSource::Rewind() {
  SeekTo(file_, dataOffset_);
  position_ = 0;
  return true;
}

std::size_t CWaveSource::Read(std::span<std::uint8_t> destination) {
  const std::uint64_t left = GetTotalBytes() - std::min(position_, GetTotalBytes());
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), left));
  const std::size_t read = wanted > 0 ? file_.Read(wanted, destination.data()) : 0;
  position_ += read;
  return read;
}

void CWaveSource::Seek(std::uint64_t position) {
  SeekTo(file_, dataOffset_ + std::min(position, GetTotalBytes()));
  position_ = position;
}
